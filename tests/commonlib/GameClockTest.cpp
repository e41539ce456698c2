/*
 * Pins how GameClock keeps time in its two modes. In simulated mode SetSimulated gives the start
 * and only Advance moves it, with fractions of a second carried over and Now rounding down. In
 * system mode Now follows the wall clock and Advance has no effect.
 */
#include "commonlib/GameClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

class GameClockTest : public ::testing::Test {
protected:
    // The clock is shared by the whole process, so a simulated time left set would leak into later
    // tests.
    void TearDown() override { GameClock::UseSystem(); }
};

TEST_F(GameClockTest, SimulatedClockMovesOnlyByAdvance) {
    GameClock::SetSimulated(1700000000);
    EXPECT_TRUE(GameClock::IsSimulated());
    EXPECT_EQ(GameClock::Now(), 1700000000);
    GameClock::Advance(90);
    EXPECT_EQ(GameClock::Now(), 1700000090);
}

TEST_F(GameClockTest, FrameSizedAdvancesAddUpToWholeSeconds) {
    GameClock::SetSimulated(1000);
    for (int i = 0; i < 59; ++i)
        GameClock::Advance(1.0 / 60);
    EXPECT_EQ(GameClock::Now(), 1000);
    GameClock::Advance(1.0 / 60);
    EXPECT_EQ(GameClock::Now(), 1001);
}

TEST_F(GameClockTest, TimesBeforeTheEpochRoundDown) {
    GameClock::SetSimulated(-10);
    // -9.5 must round down to -10; cutting toward zero would give -9.
    GameClock::Advance(0.5);
    EXPECT_EQ(GameClock::Now(), -10);
}

TEST_F(GameClockTest, SystemClockIsTheWallClockAndCannotBeAdvanced) {
    GameClock::SetSimulated(5);
    GameClock::UseSystem();
    EXPECT_FALSE(GameClock::IsSimulated());
    int64_t before = std::time(nullptr);
    GameClock::Advance(100000);
    int64_t now = GameClock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, int64_t(std::time(nullptr)));
}

} // namespace
