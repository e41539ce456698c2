// The character picture table.
#include "game/common/CharInfoDefine.h"

#include <gtest/gtest.h>

namespace {

// Checks the number of characters and, for four of the nine, both picture rectangles. In these
// rows the pop-up picture's x is the character number times 128, so character 5 starts at 640.
TEST(CharInfoDefine, RectanglesInCharacterOrder) {
    EXPECT_EQ(CharInfoDefine::GetCharTypeCount(), 9);
    struct Row {
        int character;
        engine::Rect main, popup;
    } rows[] = {
        {0, {272, 164, 60, 85}, {0, 864, 128, 128}},
        {5, {272, 252, 120, 112}, {640, 864, 128, 128}},
        {7, {647, 132, 194, 150}, {896, 864, 128, 128}},
        {8, {392, 252, 120, 112}, {1024, 864, 128, 128}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CharInfoDefine::GetTextureRectMainChar(r.character), r.main) << r.character;
        EXPECT_EQ(CharInfoDefine::GetTextureRectMenuPopup(r.character), r.popup) << r.character;
    }
}

} // namespace
