// The pop-ups' change of screen behind their cover: the cover fades in over `seconds`, the
// screen is built or removed while it hides everything, and the cover fades out again.
#pragma once

#include "commonlib/StepTimer.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"

#include <functional>

// Steps 0 to 4 of the owner's sequence; true from step 5 on, once the cover has faded out.
inline bool TickCoverSwap(engine::Sprite* cover, int& step, float& timer, float dt, float seconds,
                          const std::function<void()>& underCover) {
    switch (step) {
    case 0:
        cover->runAction(engine::FadeTo::create(seconds, 255));
        timer = seconds;
        step = 1;
        return false;
    case 1:
        if (CountDown(timer, dt)) step = 2;
        return false;
    case 2:
        underCover();
        step = 3;
        return false;
    case 3:
        cover->runAction(engine::FadeTo::create(seconds, 0));
        timer = seconds;
        step = 4;
        return false;
    case 4:
        if (CountDown(timer, dt)) step = 5;
        return false;
    default:
        return true;
    }
}
