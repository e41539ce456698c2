// The status bar: the money count (its steps per 0.025 s, several in one long frame, its sound at
// most every 0.05 s), the point bar's width and right end, the points label and the month.
#include "engine/nodes/Scene.h"
#include "game/main/StatusBarNode.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Where the room places the bar: (160, 24) from the top.
const engine::Point kBarPos(160, 456);

// The bar sits in a running scene so that its actions advance with frames, while the money count
// advances only through tick. A test can therefore move one without the other.
class StatusBarTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        bar = StatusBarNode::create();
        ASSERT_NE(bar, nullptr);
        // Needed for the point tests: the right end of the point bar is reported with the bar's
        // own position added.
        bar->setPosition(kBarPos);
        runScene()->addChild(bar);
    }
    // Ticks the bar as its owner does; true when the count sound was asked for in this tick.
    bool tickPlays(float dt) {
        // Drops the calls of earlier ticks, so that a sound found below belongs to this tick
        // alone.
        host.Clear();
        bar->tick(dt);
        for (const HostCall& call : host.CallsTo("PlayEffectAsync"))
            if (call.args.size() == 2 && call.args[1].text == "se10.ogg") return true;
        return false;
    }
    StatusBarNode* bar = nullptr;
};

// --- money count ---

struct CountTick {
    float dt;
    int shown;
    // Whether the count sound was asked for in this tick, not whether one is still playing.
    bool sound;
};

struct CountCase {
    const char* name;
    int from;
    int to;
    // The first tick's time is not counted. In ShortFramesGatherIntoAStep the ticks after it
    // gather 0.01, 0.02 and 0.03 s, and only the last passes 0.025 s and gives one step of 10. A
    // frame of 0.1 s holds four steps, hence 400 at once for steps of 100.
    std::vector<CountTick> ticks;
    bool idleAtEnd;
};

class StatusBarCount : public StatusBarTest, public ::testing::WithParamInterface<CountCase> {};

// The step is 100 when the two amounts lie 1000 or more apart and 10 below that, in both
// directions. A count never runs past its target: from 9950 to 10000 the first long frame makes
// four steps to 9990, the second needs one more and drops the rest.
TEST_P(StatusBarCount, StepsAndSoundPerTick) {
    const CountCase& c = GetParam();
    // Sets the starting amount without a count; the animated call after it then counts from the
    // amount shown.
    bar->SetMoney(c.from, false);
    bar->SetMoney(c.to, true);
    for (size_t i = 0; i < c.ticks.size(); ++i) {
        const CountTick& t = c.ticks[i];
        bool played = tickPlays(t.dt);
        EXPECT_EQ(bar->GetMoneyShown(), t.shown) << "tick " << i;
        EXPECT_EQ(played, t.sound) << "tick " << i;
    }
    EXPECT_EQ(bar->IsStateIdle(), c.idleAtEnd);
    if (c.idleAtEnd) {
        // Both ends of the count go back to 0 when it finishes, so a nonzero pair means that a
        // count is under way.
        EXPECT_EQ(bar->GetCountFrom(), 0);
        EXPECT_EQ(bar->GetCountTo(), 0);
    }
}

// The first tick only starts the count; the sound lock runs out exactly after two steps of 0.025 s.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusBarCount,
    ::testing::Values(
        CountCase{"HundredsFromZero",
                  0,
                  10000,
                  {{0.025f, 0, false},
                   {0.025f, 100, true},
                   {0.025f, 200, false},
                   {0.025f, 300, true},
                   {0.025f, 400, false}},
                  false},
        CountCase{"FourStepsInOneLongFrame",
                  0,
                  10000,
                  {{0.1f, 0, false}, {0.1f, 400, true}, {0.1f, 800, true}},
                  false},
        CountCase{"TensBelowAThousandApart",
                  9000,
                  9500,
                  {{0.025f, 9000, false}, {0.025f, 9010, true}, {0.025f, 9020, false}},
                  false},
        CountCase{
            "HundredsAtExactlyAThousandApart", 0, 1000, {{0.025f, 0, false}, {0.025f, 100, true}}, false},
        CountCase{"TensJustBelowAThousand", 0, 999, {{0.025f, 0, false}, {0.025f, 10, true}}, false},
        CountCase{"ShortFramesGatherIntoAStep",
                  0,
                  500,
                  {{0.01f, 0, false}, {0.01f, 0, false}, {0.01f, 0, false}, {0.01f, 10, true}},
                  false},
        CountCase{"DownwardInTens",
                  10000,
                  9900,
                  {{0.025f, 10000, false}, {0.025f, 9990, true}, {0.025f, 9980, false}},
                  false},
        CountCase{"StopsAtTheTargetUpward",
                  9950,
                  10000,
                  {{0.025f, 9950, false}, {0.1f, 9990, true}, {0.1f, 10000, true}},
                  true},
        CountCase{"StopsAtTheTargetDownward", 30, 0, {{0.025f, 30, false}, {0.1f, 0, true}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct CountStateCase {
    const char* name;
    int from;
    int to;
    // False for a purchase, where the bar counts downward: it is then neither idle nor counting
    // up.
    bool countUp;
};

class StatusBarCountState : public StatusBarTest, public ::testing::WithParamInterface<CountStateCase> {};

TEST_P(StatusBarCountState, CountingUpOnlyTowardsMore) {
    const CountStateCase& c = GetParam();
    bar->SetMoney(c.from, false);
    bar->SetMoney(c.to, true);
    bar->tick(0.025f);
    // The first tick only starts the count, the second makes the first step.
    bar->tick(0.025f);
    EXPECT_EQ(bar->IsStateCountUp(), c.countUp);
    EXPECT_FALSE(bar->IsStateIdle());
    // The starting amount stays as it was while the shown one moves on, here by a step already.
    EXPECT_EQ(bar->GetCountFrom(), c.from);
    EXPECT_EQ(bar->GetCountTo(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusBarCountState,
                         ::testing::Values(CountStateCase{"Remittance", 0, 10000, true},
                                           CountStateCase{"Bonus", 9900, 19900, true},
                                           CountStateCase{"Purchase", 10000, 9900, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusBarTest, AnimatedMoneyEqualToTheShownValueDoesNotCount) {
    bar->SetMoney(500, false);
    bar->SetMoney(500, true);
    EXPECT_FALSE(tickPlays(0.1f));
    // A second tick is needed, because the first one of a real count would be silent too.
    EXPECT_FALSE(tickPlays(0.1f));
    EXPECT_EQ(bar->GetMoneyShown(), 500);
    EXPECT_TRUE(bar->IsStateIdle());
    EXPECT_FALSE(bar->IsStateCountUp());
}

// The two ways of setting money do not know of each other. The plain call overwrites the number on
// display, but the running count keeps its own value: it stood at 100, so its next step writes 200
// over the 5000.
TEST_F(StatusBarTest, MoneyWithoutAnimationShowsAtOnceAndLeavesACountRunning) {
    bar->SetMoney(10000, true);
    bar->tick(0.025f);
    bar->tick(0.025f);
    ASSERT_EQ(bar->GetMoneyShown(), 100);
    bar->SetMoney(5000, false);
    EXPECT_EQ(bar->GetMoneyShown(), 5000);
    bar->tick(0.025f);
    EXPECT_EQ(bar->GetMoneyShown(), 200);
    EXPECT_TRUE(bar->IsStateCountUp());
}

TEST_F(StatusBarTest, NewAnimatedMoneyRestartsFromTheValueShown) {
    bar->SetMoney(10000, true);
    // One tick to start and three steps of 100.
    for (int i = 0; i < 4; ++i)
        bar->tick(0.025f);
    ASSERT_EQ(bar->GetMoneyShown(), 300);
    // 200 apart: steps of ten now.
    bar->SetMoney(500, true);
    EXPECT_EQ(bar->GetCountFrom(), 300);
    // A restarted count spends its first tick on starting again, so the amount stays at 300 until
    // the tick after.
    bar->tick(0.025f);
    EXPECT_EQ(bar->GetMoneyShown(), 300);
    bar->tick(0.025f);
    EXPECT_EQ(bar->GetMoneyShown(), 310);
}

// --- point bar and label ---

struct PointCase {
    int point;
    int max;
    // The bar's x scale, which is also its width in points: 160 when full, so 15 of 30 gives 160 *
    // 15 / 30 = 80.
    float width;
    // The bar's left end lies 104 to the left of the status bar's centre at x 160. With 20 of 30
    // the width is 106.67, the end int(-104 + 106.67) = 2, and so x 162.
    float rightX;
    const char* label;
};

class StatusBarPoint : public StatusBarTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(StatusBarPoint, WidthRightEndAndLabel) {
    const PointCase& c = GetParam();
    bar->SetPoint(c.point, c.max, false);
    EXPECT_FLOAT_EQ(bar->GetPointBar()->getScaleX(), c.width);
    EXPECT_FLOAT_EQ(bar->GetPointBar()->getScaleY(), 1);
    // The right end is at the status bar's own height, whatever the points are.
    EXPECT_EQ(bar->GetPointBarRightPos(), engine::Point(c.rightX, kBarPos.y));
    EXPECT_EQ(bar->GetPointLabel()->getString(), c.label);
    EXPECT_TRUE(bar->IsStateIdle());
}

// The right end's x is cut toward zero before the bar's own x is added: 10 of 30 ends at
// int(-104 + 53.3) = -50, not -51.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusBarPoint,
    ::testing::Values(PointCase{15, 30, 80, 136, "15/30"}, PointCase{0, 30, 0, 56, "0/30"},
                      PointCase{30, 30, 160, 216, "30/30"}, PointCase{10, 30, 160.0f / 3, 110, "10/30"},
                      PointCase{20, 30, 320.0f / 3, 162, "20/30"}, PointCase{350, 700, 80, 136, "350/700"}));

// Before any points are set the bar is empty, so its right end falls on its left one: 160 - 104 =
// 56.
TEST_F(StatusBarTest, LabelStartsAsItsMeasureText) {
    EXPECT_EQ(bar->GetPointLabel()->getString(), "999/999");
    EXPECT_FLOAT_EQ(bar->GetPointBar()->getScaleX(), 0);
    EXPECT_EQ(bar->GetPointBarRightPos(), engine::Point(56, kBarPos.y));
}

TEST_F(StatusBarTest, AnimatedPointBarGrowsOverATenthAndIsBusyMeanwhile) {
    bar->SetPoint(15, 30, true);
    // The label takes the new points at once; only the bar's width is animated.
    EXPECT_EQ(bar->GetPointLabel()->getString(), "15/30");
    EXPECT_FALSE(bar->IsStateIdle());
    // The action's first frame is a zero step; two frames of 0.05 s follow.
    frames(2, 0.05f);
    // Of the two frames only the second moves the bar: 0.05 s of 0.1 s, half of 80.
    EXPECT_FLOAT_EQ(bar->GetPointBar()->getScaleX(), 40);
    EXPECT_FALSE(bar->IsStateIdle());
    frames(1, 0.05f);
    EXPECT_FLOAT_EQ(bar->GetPointBar()->getScaleX(), 80);
    // One more frame after the full width is reached, and the growth no longer counts as running.
    frames(1, 0.05f);
    EXPECT_TRUE(bar->IsStateIdle());
}

TEST_F(StatusBarTest, SettingPointsStopsTheBarsRunningGrowth) {
    bar->SetPoint(15, 30, true);
    frames(2, 0.05f);
    // If the old growth went on, it would pull the bar back to the 80 it was heading for, so it
    // has to be stopped before the new width is set.
    bar->SetPoint(30, 30, false);
    EXPECT_TRUE(bar->IsStateIdle());
    frames(3, 0.05f);
    EXPECT_FLOAT_EQ(bar->GetPointBar()->getScaleX(), 160);
}

// --- month ---

struct MonthCase {
    int month;
    // Differs from the month set only above twelve, where 13 is shown as 12.
    int shown;
};

class StatusBarMonth : public StatusBarTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(StatusBarMonth, ShowsTheMonthUpToTwelve) {
    // A new bar shows April, so the row with month 4 alone would not prove that SetMonth does
    // anything.
    EXPECT_EQ(bar->GetMonthShown(), 4);
    bar->SetMonth(GetParam().month);
    EXPECT_EQ(bar->GetMonthShown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusBarMonth,
                         ::testing::Values(MonthCase{4, 4}, MonthCase{9, 9}, MonthCase{12, 12},
                                           MonthCase{1, 1}, MonthCase{3, 3}, MonthCase{13, 12}));

} // namespace
