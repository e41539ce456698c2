// The one source of wall-clock time for the game's own logic. Headless runs and tests replace the
// system clock with a simulated one so that time spent away is exact and repeatable.
#pragma once

#include <cstdint>

class GameClock {
public:
    // Whole seconds since the epoch (1970-01-01 UTC).
    static int64_t Now();
    // From now on the clock reads epoch and moves only by Advance.
    static void SetSimulated(int64_t epoch);
    // Moves the simulated clock; fractions add up across calls (a frame's delta at a time). Does
    // nothing while the system clock is in use: real time cannot be moved.
    static void Advance(double seconds);
    static void UseSystem();
    static bool IsSimulated();
};
