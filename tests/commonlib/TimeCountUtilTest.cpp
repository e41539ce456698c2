/*
 * Drives a counter's Pause() with a simulated clock and checks how much wall-clock time a pause
 * and its resume add to it. Each case ticks the counter to a common start, writes a pause time
 * straight into m_timePause, then replays its steps, setting the clock before each Pause() call.
 * Only afterwards are m_time and m_timePause compared with the case, so intermediate states go
 * unchecked. The simulated clock outlives a test body, so the fixture hands it back to the system.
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

// The sum of the two ticks in the test body; each expected time is written as an offset from it,
// so the two must change together.
constexpr float kStart = 2.5f;
constexpr int64_t kY2038 = int64_t(1) << 31; // 2038-01-19 03:14:08 UTC

// Worked example across the wrap: 2147483000 is 648 s before kY2038 and the resume comes 352 s
// after it, so 1000 s are added.
const PauseCase kCases[] = {
    {"ResumeNeverPausedChangesNothing", 0, {{1600, false}}, kStart, 0},
    {"PauseRecordsTheClock", 0, {{1000, true}}, kStart, 1000},
    {"ResumeAddsTheTimeAway", 0, {{1000, true}, {1600, false}}, kStart + 600, 0},
    {"ClockSetBackLowersTheTime", 0, {{1600, true}, {1000, false}}, kStart - 600, 0},
    {"SecondPauseWins", 0, {{1000, true}, {1300, true}, {1600, false}}, kStart + 300, 0},
    {"ResumeTwiceAddsOnce", 0, {{1000, true}, {1600, false}, {2000, false}}, kStart + 600, 0},
    {"RestoredPauseTimeIsResumed", 1000, {{1600, false}}, kStart + 600, 0},
    {"NegativePauseTimeMeansNotPaused", -5, {{1600, false}}, kStart, -5},
    // After 2038 the clock no longer fits the saved 32-bit number: the pause time stays positive
    // and the time away still counts, across the wrap too.
    {"PauseAfter2038IsPositive", 0, {{kY2038 + 1000, true}}, kStart, 1000},
    {"TimeAwayAfter2038Counts", 0, {{kY2038 + 1000, true}, {kY2038 + 1600, false}}, kStart + 600, 0},
    {"TimeAwayAcross2038Counts", 0, {{kY2038 - 100, true}, {kY2038 + 500, false}}, kStart + 600, 0},
    {"PauseSavedIn2037ResumedIn2038", 2147483000, {{kY2038 + 352, false}}, kStart + 1000, 0},
    {"ClockSetBackAfter2038LowersTheTime",
     0,
     {{kY2038 + 1600, true}, {kY2038 + 1000, false}},
     kStart - 600,
     0},
    {"AnHourAwayIn2100", 0, {{4102444800, true}, {4102448400, false}}, kStart + 3600, 0},
    {"AYearAwayIn2100", 0, {{4102444800, true}, {4102444800 + 31536000, false}}, kStart + 31536000, 0},
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class TimeCountUtilPause : public ::testing::TestWithParam<PauseCase> {
protected:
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
    // At a year's size a float steps by 2, so this compares within a few float steps, not to the
    // half second.
    EXPECT_FLOAT_EQ(counter.m_time, c.time);
    EXPECT_EQ(counter.m_timePause, c.pauseTime);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeCountUtilPause, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
