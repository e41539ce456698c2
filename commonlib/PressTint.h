// The tint of a sprite while a finger holds it down (buttons, rows, icons, entries), and of what
// stands disabled beside them.
#pragma once

#include "engine/base/Color.h"

inline constexpr engine::Color3B kPressTint{128, 128, 128};
