#include "game/common/ItemInfoDefine.h"

namespace {

struct ItemInfoRow {
    int32_t price;
    int32_t point;
    int32_t textureIndex;
};

// Row number = item type number; a negative price ends the table.
constexpr ItemInfoRow kItemInfoTable[] = {
    {0, 1, 0},     // 0 free
    {0, 1, 1},     // 1 free
    {0, 1, 14},    // 2 free
    {0, 1, 17},    // 3 free
    {0, 1, 15},    // 4 free
    {0, 1, 10},    // 5 free
    {0, 1, 11},    // 6 free
    {0, 1, 12},    // 7 free
    {100, 2, 2},   // 8 bought
    {100, 3, 3},   // 9 bought
    {150, 3, 16},  // 10 bought
    {200, 4, 4},   // 11 bought
    {350, 7, 13},  // 12 bought
    {500, 9, 5},   // 13 bought
    {1000, 16, 6}, // 14 bought, box
    {2000, 25, 7}, // 15 bought, box
    {3000, 35, 8}, // 16 bought, box
    {5000, 50, 9}, // 17 bought, box
    {0, 0, 18},    // 18 album entry of the monthly bonus
    {0, 0, -1},    // 19 album entry of the first opened box
    {-1, -1, -1},  // end of table
};

} // namespace

int ItemInfoDefine::GetItemTypeCount() {
    int count = 1;
    while (kItemInfoTable[count].price >= 0)
        ++count;
    return count;
}

int32_t ItemInfoDefine::GetPrice(int type) {
    return kItemInfoTable[type].price;
}

int32_t ItemInfoDefine::GetPoint(int type) {
    return kItemInfoTable[type].point;
}

int32_t ItemInfoDefine::GetTextureIndex(int type) {
    return kItemInfoTable[type].textureIndex;
}

bool ItemInfoDefine::IsInitStateBox(int type) {
    return GetPrice(type) > 999;
}

bool ItemInfoDefine::IsFloorType(int type) {
    return type >= 0 && type < GetItemTypeCount() && GetPoint(type) > 0;
}
