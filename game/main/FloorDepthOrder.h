// The floor's figures drawn back to front: every item and visitor of the room ordered by how far
// down the screen it stands (an idle item by its centre plus half its picture, one that is not idle
// on top of them all, a visitor by its feet), ties in the order the floor lists them.
//
// The room asks every tick. Moving a sprite through its batch's list is the costly part and the
// order seldom changes, so sprites are re-given their z only when the order in the batches is not
// already the wanted one.
#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
}
class ItemInfoBase;
class EventCharInfo;

class FloorDepthOrder {
public:
    void Update(const std::vector<engine::RefPtr<ItemInfoBase>>& items,
                const std::vector<engine::RefPtr<EventCharInfo>>& visitors);

private:
    struct Entry {
        float key;
        size_t index; // in the order the floor lists them: ties keep it
        ItemInfoBase* item;
        EventCharInfo* visitor;
        const engine::Node* Sprite() const;
        bool IsLeftOut() const; // an item being destroyed keeps its own z
    };
    // What a check that found the order current saw: each entry's sprite, whether it was left out,
    // and its parent with the parent's children version.
    struct Seen {
        const engine::Node* sprite;
        bool leftOut;
        const engine::Node* parent;
        uint64_t parentVersion;
        bool operator==(const Seen&) const = default;
    };
    static bool IsCurrent(const std::vector<Entry>& sorted);

    // Kept between calls so that a tick allocates nothing.
    std::vector<Entry> m_entries;
    std::vector<Entry> m_sorted;
    std::vector<Seen> m_seenNow;
    // The last order, as indices into the items, then the visitors.
    std::vector<uint32_t> m_order;
    std::vector<Seen> m_seen;
};
