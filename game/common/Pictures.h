// The game's two picture sheets, and the texels of the screen elements' sheet that the screens
// stretch over the whole screen: the cover they fade behind (or a dim), and the letters' dim.
#pragma once

#include "engine/base/Geometry.h"

// Screen elements: backgrounds, buttons, panels, letters.
inline constexpr const char* kMainPicture = "main.png";
// Characters, items and their icons.
inline constexpr const char* kCharPicture = "main_char.png";
// In kMainPicture; scaled 320 x 480.
inline constexpr engine::Rect kCoverTexel{60, 16, 1, 1};
// In kMainPicture, behind the remittance letter and the bonus banner; scaled 320 x 480.
inline constexpr engine::Rect kLetterDimTexel{64, 16, 1, 1};
