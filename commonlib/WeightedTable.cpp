/*
 * Keeps values with their weights as runs and turns a draw into a value by binary search over
 * cumulative weights. Changes to the runs leave the cached cumulative weights to be rebuilt at the
 * next read. Total, Pick and Expanded read them through Ends, so they agree on one scaled table.
 */
#include "commonlib/WeightedTable.h"

#include "commonlib/GameRandom.h"

#include <algorithm>
#include <numeric>

// Only the last run is compared, so a value added again after a different one gets a run of its
// own.
void WeightedTable::Add(int32_t value, int64_t weight) {
    if (weight <= 0) return;
    weight = std::min(weight, kMaxWeight);
    if (!m_runs.empty() && m_runs.back().value == value) {
        Run& run = m_runs.back();
        const int64_t before = run.weight;
        run.weight = std::min(before + weight, kMaxWeight);
        // Adds just what the cap let through, so m_total stays the sum of the stored weights.
        m_total += run.weight - before;
    } else if (m_runs.size() < kMaxRuns) {
        m_runs.push_back({value, weight});
        m_total += weight;
    } else {
        return;
    }
    m_endsValid = false;
}

void WeightedTable::Clear() {
    m_runs.clear();
    m_ends.clear();
    m_endsValid = true;
    m_total = 0;
}

int64_t WeightedTable::Total() const {
    return m_runs.empty() ? 0 : Ends().back();
}

const std::vector<int64_t>& WeightedTable::Ends() const {
    if (m_endsValid) return m_ends;
    m_endsValid = true;
    // Dividing by the common factor keeps the proportions exact (3000000:1000000 draws as 3:1);
    // only what is still too large is scaled, each run rounded down but kept at one unit at
    // least, within a budget that leaves room for those units.
    int64_t divisor = 1, total = m_total;
    if (total > kMaxTotal) {
        divisor = 0;
        for (const Run& run : m_runs)
            divisor = std::gcd(divisor, run.weight);
        total /= divisor;
    }
    const int64_t budget = kMaxTotal - int64_t(m_runs.size());
    m_ends.clear();
    int64_t end = 0;
    for (const Run& run : m_runs) {
        int64_t weight = run.weight / divisor;
        // Weights 3000001 and 1 share no factor: with a budget of 1048574 they become 1048573 and
        // 1. The product stays below 2^60, so it fits.
        if (total > kMaxTotal) weight = std::max<int64_t>(1, weight * budget / total);
        end += weight;
        m_ends.push_back(end);
    }
    return m_ends;
}

int32_t WeightedTable::Pick(float r) const {
    if (m_runs.empty()) return 0;
    int64_t at = GameRandom::ChoiceOf(r, int(Total()));
    const std::vector<int64_t>& ends = Ends();
    // The first end above the index marks its run: with ends 3 and 4, indices 0 to 2 give the
    // first run, 3 the second.
    auto end = std::upper_bound(ends.begin(), ends.end(), at);
    return end == ends.end() ? m_runs.back().value : m_runs[size_t(end - ends.begin())].value;
}

std::vector<int32_t> WeightedTable::Expanded() const {
    std::vector<int32_t> out;
    const std::vector<int64_t>& ends = Ends();
    int64_t from = 0;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        out.insert(out.end(), size_t(ends[i] - from), m_runs[i].value);
        from = ends[i];
    }
    return out;
}
