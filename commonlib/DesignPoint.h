// Positions written as (x, y from the top) of the 320 x 480 design screen, turned into the
// engine's design coordinates (origin bottom left, y up).
#pragma once

#include "engine/base/Geometry.h"

inline constexpr float kDesignHeight = 480;

inline engine::Vec2 FromTop(engine::Vec2 p) {
    return {p.x, kDesignHeight - p.y};
}
inline engine::Vec2 FromTop(float x, float yTop) {
    return {x, kDesignHeight - yTop};
}
