// The character picture table: each character's atlas rectangle in "main_char.png" as drawn in
// the room, and its square in the album's pop-up, in character order.
#pragma once

#include "engine/base/Geometry.h"

class CharInfoDefine {
public:
    static int GetCharTypeCount();
    // (x, y from the top, width, height) in texture pixels; `character` must lie within the table.
    static engine::Rect GetTextureRectMainChar(int character);
    static engine::Rect GetTextureRectMenuPopup(int character);
};
