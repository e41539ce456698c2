// A weighted table of values: the same draws as a table holding each value once per unit of
// weight (a draw r picks element int(r x total)), kept as runs with cumulative weights so that a
// large weight costs no memory. When the weights add up to more than the single-precision draw
// can reach exactly, they are scaled down together, so that their proportions stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class WeightedTable {
public:
    // Totals up to this are drawn exactly as given; a larger one is scaled down to it.
    static constexpr int64_t kMaxTotal = int64_t(1) << 20;
    // A value's weight beyond this counts as it (no real rate comes near), so sums cannot overflow.
    static constexpr int64_t kMaxWeight = int64_t(1) << 40;
    // Runs past this are ignored: every run keeps at least one unit of kMaxTotal.
    static constexpr size_t kMaxRuns = 4096;

    // Appends `value` `weight` times. A weight of 0 or less adds nothing.
    void Add(int32_t value, int64_t weight);
    void Clear();
    bool IsEmpty() const { return m_runs.empty(); }
    // The table's length after any scaling.
    int64_t Total() const;
    // The element int(r x total), r in [0, 1]; r == 1 gives the last element. Empty: 0.
    int32_t Pick(float r) const;
    // The table one element per unit of weight.
    std::vector<int32_t> Expanded() const;

private:
    // The cumulative weights as drawn, worked out once after the adds.
    const std::vector<int64_t>& Ends() const;

    struct Run {
        int32_t value;
        int64_t weight; // as given, summed over adjacent adds of the same value
    };
    std::vector<Run> m_runs;
    int64_t m_total = 0;                 // of the weights as given
    mutable std::vector<int64_t> m_ends; // one per run
    mutable bool m_endsValid = true;
};
