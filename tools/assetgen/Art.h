// The drawing of each kind of rectangle. Each function draws in the rectangle's own space:
// (0, 0) is its top-left corner, (w, h) its size in points; the caller clips to it.
#pragma once

#include "AtlasTable.h"
#include "Canvas.h"

namespace pennow::art {

// Dispatches on the rectangle's art kind.
void DrawRect(Canvas& c, const atlas::Rect& r);

// Colour of a stretched texel, from the table.
Colour TexelColour(atlas::Art art);

// Screen furniture of "main.png": status bar, digits, buttons, marks, plates, rows, letter.
void DrawStatusBar(Canvas& c, double w, double h);
void DrawDigit(Canvas& c, int glyph, double w, double h);
void DrawMonthTitle(Canvas& c, int month, double w, double h);
void DrawEndWord(Canvas& c, double w, double h);
void DrawLetter(Canvas& c, double w, double h);
void DrawBonusBanner(Canvas& c, double w, double h);
void DrawShareButton(Canvas& c, double w, double h);
void DrawMainButton(Canvas& c, atlas::Art which, double w, double h);
void DrawBonusMark(Canvas& c, double w, double h);
void DrawTapButton(Canvas& c, double w, double h);
void DrawMenuRow(Canvas& c, atlas::Art which, double w, double h);
void DrawTitlePlate(Canvas& c, atlas::Art which, double w, double h);
void DrawToggle(Canvas& c, atlas::Art which, double w, double h);
void DrawBubbleTail(Canvas& c, double w, double h);
void DrawContinueButton(Canvas& c, double w, double h);
void DrawHeader(Canvas& c, atlas::Art which, double w, double h);
void DrawSlotFrame(Canvas& c, bool obtained, double w, double h);
void DrawNewMark(Canvas& c, double w, double h);
void DrawAlbumTopBar(Canvas& c, double w, double h);
void DrawPopupWindow(Canvas& c, double w, double h);
void DrawPopupClose(Canvas& c, double w, double h);

// Whole scenes: the room, backdrops, opening and ending pictures, splash, loading, bubble.
void DrawRoom(Canvas& c, double w, double h);
void DrawTalkBackdrop(Canvas& c, double w, double h);
void DrawOpeningPicture(Canvas& c, double w, double h);
void DrawEndingPicture1(Canvas& c, double w, double h);
void DrawEndingPicture2(Canvas& c, double w, double h);
void DrawSplash(Canvas& c, double w, double h);
void DrawLoading(Canvas& c, double w, double h);
void DrawBubbleWindow(Canvas& c, double w, double h);
void DrawEndingIcon(Canvas& c, int index, double w, double h);
void DrawEndingPhoto(Canvas& c, double w, double h);
void DrawEndTitle(Canvas& c, double w, double h);
void DrawGameIcon(Canvas& c, double w, double h);
// The letterbox tile: a quiet wallpaper of the room's colours whose edges are its flat ground.
void DrawBorderTile(Canvas& c, double w, double h);
Colour BorderTileGround();

// Items: one drawing per texture index, at any size (u = -1 is the opened box).
void DrawItem(Canvas& c, int textureIndex, double size);
// An item as it lies on the floor (the free ones smaller in their cells).
void DrawFloorIcon(Canvas& c, int textureIndex, double size);
void DrawClosedBox(Canvas& c, double size);
void DrawStar(Canvas& c, double w, double h);
void DrawBonusFigure(Canvas& c, double w, double h);
void DrawAlbumPicture(Canvas& c, int u, double w, double h);

// People: the main character, the visitors, the talk figures, the TV.
void DrawBody(Canvas& c, bool eyesClosed, double w, double h);
void DrawShadow(Canvas& c, double w, double h);
void DrawScreenLight(Canvas& c, double w, double h);
void DrawTV(Canvas& c, double w, double h);
void DrawRoomChar(Canvas& c, int character, double w, double h);
// A visitor as the room shows it: standing on its contact shadow at the rectangle's bottom.
void DrawRoomCharOnFloor(Canvas& c, int character, double w, double h);
void DrawCharPortrait(Canvas& c, int character, double w, double h);
void DrawTalkFace(Canvas& c, int face, double w, double h);
void DrawTalkFigure(Canvas& c, int id, double w, double h);

// The game's title word, shared by the splash, the last screen and the icon.
void DrawTitleWord(Canvas& c, double cx, double cy, double size);

} // namespace pennow::art
