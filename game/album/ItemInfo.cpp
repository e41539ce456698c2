/*
 * Allocates a slot record through its private constructor and returns it autoreleased, so whoever
 * keeps it must retain it.
 */
#include "game/album/ItemInfo.h"

ItemInfo* ItemInfo::create(int kind, int index, int32_t state) {
    auto* info = new ItemInfo(kind, index, state);
    info->autorelease();
    return info;
}
