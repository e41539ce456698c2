// One slot of the album: which entry it shows (an item type or a character), its collection state
// and the sprites drawn for it. The sprites belong to the album's batches; the record only points
// at them and forgets one when it is removed.
#pragma once

#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"

#include <cstdint>

class ItemInfo : public engine::Ref {
public:
    enum Kind : int { kKindItem = 0, kKindChar = 1 };

    // Autoreleased, like every engine object.
    static ItemInfo* create(int kind, int index, int32_t state);

    int m_kind = kKindItem;
    int m_index = 0;
    // 0 not obtained, 1 obtained and not looked at yet, 2 looked at.
    int32_t m_state = 0;
    engine::Sprite* m_slotSprite = nullptr;
    engine::Sprite* m_iconSprite = nullptr;
    engine::Sprite* m_markSprite = nullptr;

private:
    ItemInfo(int kind, int index, int32_t state) : m_kind(kind), m_index(index), m_state(state) {}
};
