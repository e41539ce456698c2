// The weighted table behind the banner and pop-up draws: the draw int(r x total) in single
// precision, and weights too large for it scaled down together so that their ratios stay.
#include "commonlib/WeightedTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// How many of the table's elements are `value`.
int64_t CountOf(const WeightedTable& t, int32_t value) {
    std::vector<int32_t> all = t.Expanded();
    return std::count(all.begin(), all.end(), value);
}

TEST(WeightedTableTest, DrawsPickTheElementAtIntOfRTimesTotal) {
    WeightedTable t;
    t.Add(5, 1);
    t.Add(8, 0);
    t.Add(9, 3);
    ASSERT_EQ(t.Total(), 4);
    struct Case {
        float r;
        int32_t value;
    } cases[] = {{0.0f, 5}, {0.2499f, 5}, {0.25f, 9}, {0.9999f, 9}, {1.0f, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(t.Pick(c.r), c.value) << c.r;
}

TEST(WeightedTableTest, LargeWeightsKeepTheirRatio) {
    struct Case {
        int64_t a, b;
        double shareOfA; // of the draws
        int64_t total;   // the table's length when the ratio is kept exactly, else 0
    } cases[] = {
        {30000, 10000, 0.75, 40000},      // small enough: as given
        {3000000, 1000000, 0.75, 4},      // too large, with a common factor: exact
        {3000001, 1000000, 0.75, 0},      // too large, no common factor: within a unit or two
        {2000000000, 2000000000, 0.5, 2}, // a rate near the 32-bit limit
        {int64_t(1) << 50, 1, 1.0, 0},    // beyond any real rate: the other keeps a unit
    };
    for (const Case& c : cases) {
        WeightedTable t;
        t.Add(0, c.a);
        t.Add(1, c.b);
        ASSERT_LE(t.Total(), WeightedTable::kMaxTotal) << c.a;
        if (c.total) EXPECT_EQ(t.Total(), c.total) << c.a << ":" << c.b;
        const double share = double(CountOf(t, 0)) / double(t.Total());
        EXPECT_NEAR(share, c.shareOfA, 2.0 / double(WeightedTable::kMaxTotal)) << c.a << ":" << c.b;
        EXPECT_GE(CountOf(t, 1), 1) << c.a << ":" << c.b;
        // The draw on either side of the share lands on either value.
        EXPECT_EQ(t.Pick(0), 0) << c.a;
        EXPECT_EQ(t.Pick(1), 1) << c.a;
    }
    WeightedTable small;
    small.Add(0, 30000);
    small.Add(1, 10000);
    EXPECT_EQ(small.Total(), 40000);
    EXPECT_EQ(small.Pick(0.7499f), 0);
    EXPECT_EQ(small.Pick(0.75f), 1);
}

TEST(WeightedTableTest, ManyHugeWeightsStayBoundedAndEveryValueStaysReachable) {
    WeightedTable t;
    const int n = int(WeightedTable::kMaxRuns) + 10;
    for (int i = 0; i < n; ++i)
        t.Add(i, (int64_t(1) << 40) - i); // no common factor, every one far past the bound
    EXPECT_LE(t.Total(), WeightedTable::kMaxTotal);
    std::vector<int32_t> all = t.Expanded();
    ASSERT_EQ(int64_t(all.size()), t.Total());
    // The first kMaxRuns values, each with (nearly) the same share; the rest were not taken.
    EXPECT_EQ(all.back(), int32_t(WeightedTable::kMaxRuns) - 1);
    for (int32_t v : {0, 1, 1000, int32_t(WeightedTable::kMaxRuns) - 1}) {
        int64_t count = CountOf(t, v);
        EXPECT_NEAR(double(count), double(t.Total()) / double(WeightedTable::kMaxRuns), 1.0) << v;
        const float r = (float(std::find(all.begin(), all.end(), v) - all.begin()) + 0.5f) / float(t.Total());
        EXPECT_EQ(t.Pick(r), v) << v;
    }
}

TEST(WeightedTableTest, AddsOfTheSameValueSumAndClearEmpties) {
    WeightedTable t;
    t.Add(4, 2);
    t.Add(4, 3);
    t.Add(6, 5);
    EXPECT_EQ(t.Expanded(), (std::vector<int32_t>{4, 4, 4, 4, 4, 6, 6, 6, 6, 6}));
    t.Clear();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.Total(), 0);
    EXPECT_EQ(t.Pick(0.5f), 0);
}

} // namespace
