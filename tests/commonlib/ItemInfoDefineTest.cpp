// The item table: its rows as the game and the save read them.
#include "game/main/ItemInfoDefine.h"

#include <gtest/gtest.h>

namespace {

// Expected values for one item type. A textureIndex of -1 is a legal entry, as type 19 shows.
struct ItemRow {
    int type;
    int32_t price, point, textureIndex;
    bool box, floor;
};

// Checks ten of the twenty types. The texture index is not the type number (type 2 has 14), so
// reordering or inserting rows would show up here.
TEST(ItemInfoDefine, RowsInTypeOrder) {
    EXPECT_EQ(ItemInfoDefine::GetItemTypeCount(), 20);
    const ItemRow rows[] = {
        {0, 0, 1, 0, false, true},     {2, 0, 1, 14, false, true},    {7, 0, 1, 12, false, true},
        {8, 100, 2, 2, false, true},   {10, 150, 3, 16, false, true}, {13, 500, 9, 5, false, true},
        {14, 1000, 16, 6, true, true}, {17, 5000, 50, 9, true, true}, {18, 0, 0, 18, false, false},
        {19, 0, 0, -1, false, false},
    };
    for (const ItemRow& r : rows) {
        EXPECT_EQ(ItemInfoDefine::GetPrice(r.type), r.price) << r.type;
        EXPECT_EQ(ItemInfoDefine::GetPoint(r.type), r.point) << r.type;
        EXPECT_EQ(ItemInfoDefine::GetTextureIndex(r.type), r.textureIndex) << r.type;
        EXPECT_EQ(ItemInfoDefine::IsInitStateBox(r.type), r.box) << r.type;
        EXPECT_EQ(ItemInfoDefine::IsFloorType(r.type), r.floor) << r.type;
    }
    // The neighbours just outside 0 to 19 and one far value: an unknown type must answer false.
    for (int type : {-1, 20, 1000})
        EXPECT_FALSE(ItemInfoDefine::IsFloorType(type)) << type;
}

} // namespace
