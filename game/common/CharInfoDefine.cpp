/*
 * Answers how many characters there are and where their pictures lie: the room's rectangles come
 * from a table, the pop-up's squares are computed from the character number.
 */
#include "game/common/CharInfoDefine.h"

namespace {

// Row number = character number; a negative x ends the table.
constexpr engine::Rect kTextureRectMainChar[] = {
    {272, 164, 60, 85},   // 0
    {332, 188, 76, 64},   // 1
    {408, 196, 32, 56},   // 2
    {440, 188, 56, 64},   // 3
    {496, 184, 56, 68},   // 4
    {272, 252, 120, 112}, // 5
    {552, 128, 92, 124},  // 6
    {647, 132, 194, 150}, // 7
    {392, 252, 120, 112}, // 8
    {-1, -1, 0, 0},       // end
};

} // namespace

int CharInfoDefine::GetCharTypeCount() {
    int count = 0;
    while (kTextureRectMainChar[count].origin.x >= 0)
        ++count;
    return count;
}

engine::Rect CharInfoDefine::GetTextureRectMainChar(int character) {
    return kTextureRectMainChar[character];
}

// Squares of 128 stand side by side in one row, so character 3 starts at x 384.
engine::Rect CharInfoDefine::GetTextureRectMenuPopup(int character) {
    return engine::Rect(float(character) * 128, 864, 128, 128);
}
