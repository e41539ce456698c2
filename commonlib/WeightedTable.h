// A weighted table of values: the same draws as a table holding each value once per unit of
// weight (a draw r picks element int(r x total)), kept as runs with cumulative weights so that a
// large weight costs no memory. Weights are capped and summed in 64 bits, and the total stays
// small enough that the single-precision draw reaches every element exactly.
#pragma once

#include <cstdint>
#include <vector>

class WeightedTable {
public:
    static constexpr int64_t kMaxWeight = 10000;
    static constexpr int64_t kMaxTotal = int64_t(1) << 20;

    // Appends `value` `weight` times. A weight of 0 or less adds nothing; a larger one than
    // kMaxWeight counts as kMaxWeight, and nothing is added past kMaxTotal.
    void Add(int32_t value, int64_t weight);
    void Clear() { m_runs.clear(); }
    bool IsEmpty() const { return m_runs.empty(); }
    int64_t Total() const { return m_runs.empty() ? 0 : m_runs.back().end; }
    // The element int(r x total), r in [0, 1]; r == 1 gives the last element. Empty: 0.
    int32_t Pick(float r) const;
    // The table one element per unit of weight.
    std::vector<int32_t> Expanded() const;

private:
    struct Run {
        int32_t value;
        int64_t end; // cumulative weight up to and including this run
    };
    std::vector<Run> m_runs;
};
