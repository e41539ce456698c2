// The item definition table: price, points and atlas texture index of each item type, in type
// order. Types 0-7 are free, priced types are bought when they appear, boxes are the priced types
// above 999, and the last two types are album entries that never lie on the floor.
#pragma once

#include <cstdint>

class ItemInfoDefine {
public:
    static int GetItemTypeCount();
    // The row's columns; `type` must lie within the table.
    static int32_t GetPrice(int type);
    static int32_t GetPoint(int type);
    static int32_t GetTextureIndex(int type);
    // Spawned as a closed box.
    static bool IsInitStateBox(int type);
    // Can lie on the floor: a type of the table that gives points (the album-only entries give
    // none). Any `type` may be asked.
    static bool IsFloorType(int type);
};
