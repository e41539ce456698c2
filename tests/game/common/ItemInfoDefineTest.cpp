// The item table: every row as the game must hold it (price, points, picture, box, on the floor).
#include "game/common/ItemInfoDefine.h"

#include <gtest/gtest.h>

namespace {

// Compares the item table with a full copy of its 20 rows, one getter at a time, and then tries
// type numbers outside it. A change to the table has to be made here as well.
struct ItemRow {
    int type;
    int32_t price, point, textureIndex;
    bool box, floor;
};

TEST(ItemInfoDefine, EveryRowAsTheDesignGivesIt) {
    EXPECT_EQ(ItemInfoDefine::GetItemTypeCount(), 20);
    const ItemRow rows[] = {
        {0, 0, 1, 0, false, true},     {1, 0, 1, 1, false, true},     {2, 0, 1, 14, false, true},
        {3, 0, 1, 17, false, true},    {4, 0, 1, 15, false, true},    {5, 0, 1, 10, false, true},
        {6, 0, 1, 11, false, true},    {7, 0, 1, 12, false, true},    {8, 100, 2, 2, false, true},
        {9, 100, 3, 3, false, true},   {10, 150, 3, 16, false, true}, {11, 200, 4, 4, false, true},
        {12, 350, 7, 13, false, true}, {13, 500, 9, 5, false, true},  {14, 1000, 16, 6, true, true},
        {15, 2000, 25, 7, true, true}, {16, 3000, 35, 8, true, true}, {17, 5000, 50, 9, true, true},
        {18, 0, 0, 18, false, false},  {19, 0, 0, -1, false, false},
    };
    for (const ItemRow& r : rows) {
        // Names the row in any failure, as the expectations themselves do not say which type they
        // were checking.
        SCOPED_TRACE("type " + std::to_string(r.type));
        EXPECT_EQ(ItemInfoDefine::GetPrice(r.type), r.price);
        EXPECT_EQ(ItemInfoDefine::GetPoint(r.type), r.point);
        EXPECT_EQ(ItemInfoDefine::GetTextureIndex(r.type), r.textureIndex);
        EXPECT_EQ(ItemInfoDefine::IsInitStateBox(r.type), r.box);
        EXPECT_EQ(ItemInfoDefine::IsFloorType(r.type), r.floor);
    }
    // Type 20 is one past the last item and answers with a negative price, which no real row has.
    EXPECT_LT(ItemInfoDefine::GetPrice(20), 0) << "the end row";
    // Below the first type, just past the last and far beyond: each must give false.
    for (int type : {-1, 20, 1000})
        EXPECT_FALSE(ItemInfoDefine::IsFloorType(type)) << type;
}

} // namespace
