/*
 * Runs a table of pause and resume sequences against TimeCountUtil under a simulated clock, then
 * compares the counted time and the stored pause time. Each case ticks a new counter, puts the
 * restored pause time in by hand, and sets the clock before every step. Pausing stores the clock;
 * resuming from a positive pause time adds the difference and clears it.
 */
#include "commonlib/TimeCountUtil.h"
#include "commonlib/GameClock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Step {
    int64_t clock;
    bool pause;
};

struct PauseCase {
    const char* name;
    int32_t restoredPause; // put back by hand before the steps, as a load does
    std::vector<Step> steps;
    float time;
    int32_t pauseTime;
};

// The sum of the test's two ticks, 2.0 and 0.5.
constexpr float kStart = 2.5f;

// In SecondPauseWins the pause at 1300 replaces the one at 1000, so resuming at 1600 adds 300, not
// 600.
const PauseCase kCases[] = {
    {"ResumeNeverPausedChangesNothing", 0, {{1600, false}}, kStart, 0},
    {"PauseRecordsTheClock", 0, {{1000, true}}, kStart, 1000},
    {"ResumeAddsTheTimeAway", 0, {{1000, true}, {1600, false}}, kStart + 600, 0},
    {"ClockSetBackLowersTheTime", 0, {{1600, true}, {1000, false}}, kStart - 600, 0},
    {"SecondPauseWins", 0, {{1000, true}, {1300, true}, {1600, false}}, kStart + 300, 0},
    {"ResumeTwiceAddsOnce", 0, {{1000, true}, {1600, false}, {2000, false}}, kStart + 600, 0},
    {"RestoredPauseTimeIsResumed", 1000, {{1600, false}}, kStart + 600, 0},
    {"NegativePauseTimeMeansNotPaused", -5, {{1600, false}}, kStart, -5},
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class TimeCountUtilPause : public ::testing::TestWithParam<PauseCase> {
protected:
    // Later tests must not inherit the simulated clock.
    void TearDown() override { GameClock::UseSystem(); }
};

TEST_P(TimeCountUtilPause, AddsWallClockTimeAway) {
    const PauseCase& c = GetParam();
    TimeCountUtil counter;
    counter.tick(2.0f);
    counter.tick(0.5f);
    counter.m_timePause = c.restoredPause;
    for (const Step& s : c.steps) {
        GameClock::SetSimulated(s.clock);
        counter.Pause(s.pause);
    }
    EXPECT_FLOAT_EQ(counter.m_time, c.time);
    EXPECT_EQ(counter.m_timePause, c.pauseTime);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeCountUtilPause, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
