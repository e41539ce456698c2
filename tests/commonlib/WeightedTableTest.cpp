// The weighted table behind the banner and pop-up draws: the draw int(r x total) in single
// precision, weights capped, the total bounded.
#include "commonlib/WeightedTable.h"

#include <gtest/gtest.h>

namespace {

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

TEST(WeightedTableTest, TheTotalIsBoundedAndEveryEndStaysReachable) {
    WeightedTable t;
    for (int i = 0; i < 1000; ++i)
        t.Add(i, int64_t(1) << 40); // absurd weights are capped, the total stops at its bound
    EXPECT_EQ(t.Total(), WeightedTable::kMaxTotal);
    const int64_t last = (WeightedTable::kMaxTotal - 1) / WeightedTable::kMaxWeight;
    EXPECT_EQ(t.Pick(0), 0);
    EXPECT_EQ(t.Pick(float(WeightedTable::kMaxWeight) / float(WeightedTable::kMaxTotal)), 1);
    EXPECT_EQ(t.Pick(float(WeightedTable::kMaxTotal - 1) / float(WeightedTable::kMaxTotal)), int32_t(last));
}

} // namespace
