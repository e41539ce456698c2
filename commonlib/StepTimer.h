// The wait of a sequence step: the timer counts down by the frame's delta, never below 0.
#pragma once

#include <algorithm>

// True once the timer has reached 0 (the step's wait is over).
inline bool CountDown(float& timer, float dt) {
    timer = std::max(timer - dt, 0.0f);
    return timer <= 0;
}
