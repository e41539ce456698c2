// The one warm, soft palette every picture draws from.
#pragma once

#include "Canvas.h"

namespace pennow::art::pal {

// inline gives the sources that include this header one shared definition of each colour instead
// of a copy apiece.
inline constexpr Colour kOutline = Hex(0x40282a); // every outline; also dark text
inline constexpr Colour kWhite = Hex(0xffffff);
inline constexpr Colour kCream = Hex(0xfff6e6);
inline constexpr Colour kPaper = Hex(0xfcecd2);
inline constexpr Colour kPaperLine = Hex(0xeed2b0);
// Partly transparent, so it lightens what is already painted; it has to go on last.
inline constexpr Colour kHighlight = Hex(0xffffff, 0.55);
// The outline colour at low opacity. DrawItem and DrawClosedBox write the same value out for their
// shadows, so a change here does not reach them.
inline constexpr Colour kShade = Hex(0x40282a, 0.16);

// DrawRoom papers its wall with this colour and uses kWallDark for the dots.
inline constexpr Colour kWall = Hex(0xf7dcbc);
inline constexpr Colour kWallDark = Hex(0xecc7a0);
// Planks fills the floor with this and draws the seams in kWoodDark.
inline constexpr Colour kWood = Hex(0xd9a273);
inline constexpr Colour kWoodDark = Hex(0xc18656);
inline constexpr Colour kWoodLight = Hex(0xe7b98a);

inline constexpr Colour kRed = Hex(0xe2605a);
inline constexpr Colour kRedDark = Hex(0xb8443f);
inline constexpr Colour kCoral = Hex(0xec685c); // the band and the point bar
inline constexpr Colour kOrange = Hex(0xf39a4c);
inline constexpr Colour kYellow = Hex(0xf8d060);
inline constexpr Colour kGold = Hex(0xe9b23e);
// Cactus shows how the pairs work: this for the surface, kGreenDark for the lines on it.
inline constexpr Colour kGreen = Hex(0x8fc67a);
inline constexpr Colour kGreenDark = Hex(0x5e9c58);
inline constexpr Colour kTeal = Hex(0x6cc2b2);
inline constexpr Colour kSky = Hex(0xa8d8f0);
inline constexpr Colour kBlue = Hex(0x78aee2);
inline constexpr Colour kBlueDark = Hex(0x557fc0);
inline constexpr Colour kNavy = Hex(0x44507e);
inline constexpr Colour kPurple = Hex(0xa98ad2);
inline constexpr Colour kPink = Hex(0xf5a8b8);
inline constexpr Colour kPinkLight = Hex(0xfbd3da);
inline constexpr Colour kBrown = Hex(0x9a6a4a);
inline constexpr Colour kBrownDark = Hex(0x6e4a36);
inline constexpr Colour kGrey = Hex(0xb9ada6);
inline constexpr Colour kGreyLight = Hex(0xddd4cd);
inline constexpr Colour kSkin = Hex(0xffe1c6);
inline constexpr Colour kBlush = Hex(0xf59a9a, 0.6);

} // namespace pennow::art::pal
