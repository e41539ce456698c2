#include "commonlib/GameClock.h"

#include <cmath>
#include <ctime>

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;

bool s_simulated = false;
// Nanoseconds, so that many small advances do not drift as a float sum would.
int64_t s_simulatedNanos = 0;

} // namespace

int64_t GameClock::Now() {
    if (!s_simulated) return int64_t(std::time(nullptr));
    int64_t seconds = s_simulatedNanos / kNanosPerSecond;
    // Round toward minus infinity so that times before the epoch stay whole seconds earlier.
    if (s_simulatedNanos % kNanosPerSecond < 0) --seconds;
    return seconds;
}

void GameClock::SetSimulated(int64_t epoch) {
    s_simulated = true;
    s_simulatedNanos = epoch * kNanosPerSecond;
}

void GameClock::Advance(double seconds) {
    if (s_simulated) s_simulatedNanos += std::llround(seconds * double(kNanosPerSecond));
}

void GameClock::UseSystem() {
    s_simulated = false;
}

bool GameClock::IsSimulated() {
    return s_simulated;
}
