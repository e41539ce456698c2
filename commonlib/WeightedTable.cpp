/*
 * Keeps equal neighbouring values as one run ending at a cumulative weight, so Add() only touches
 * the back and Pick() can find its run by binary search.
 */
#include "commonlib/WeightedTable.h"

#include "commonlib/GameRandom.h"

#include <algorithm>

void WeightedTable::Add(int32_t value, int64_t weight) {
    if (weight <= 0) return;
    weight = std::min(weight, kMaxWeight);
    int64_t total = Total();
    weight = std::min(weight, kMaxTotal - total);
    if (weight <= 0) return;
    if (!m_runs.empty() && m_runs.back().value == value)
        m_runs.back().end += weight;
    else
        m_runs.push_back({value, total + weight});
}

int32_t WeightedTable::Pick(float r) const {
    if (m_runs.empty()) return 0;
    int64_t at = GameRandom::ChoiceOf(r, int(Total()));
    // The first run whose end exceeds the index owns it: with ends 3 and 5, index 2 falls in the
    // first run and index 3 in the second.
    auto run = std::upper_bound(m_runs.begin(), m_runs.end(), at,
                                [](int64_t x, const Run& run) { return x < run.end; });
    return run == m_runs.end() ? m_runs.back().value : run->value;
}

std::vector<int32_t> WeightedTable::Expanded() const {
    std::vector<int32_t> out;
    int64_t from = 0;
    for (const Run& run : m_runs) {
        out.insert(out.end(), size_t(run.end - from), run.value);
        from = run.end;
    }
    return out;
}
