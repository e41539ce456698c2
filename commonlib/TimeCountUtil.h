// A seconds counter that also counts the wall-clock time the game spent away (in the background
// or closed): pause it when leaving, resume it when back, and the time away is added at once.
#pragma once

#include <cstdint>

class TimeCountUtil {
public:
    TimeCountUtil() = default;
    virtual ~TimeCountUtil() = default;

    void tick(float dt) { m_time += dt; }
    // true: remember the wall-clock time (a second pause overwrites the first). false: if paused,
    // add the wall-clock seconds since the pause, even when negative (the clock was set back);
    // a time away of more than 34 years cannot be told from a clock set back.
    void Pause(bool pause);

    // Public: the owner saves and restores both directly.
    float m_time = 0;
    // Whole seconds since the epoch modulo 2^31 (so it stays a positive 32-bit number after
    // 2038); 0 or less when not paused.
    int32_t m_timePause = 0;
};
