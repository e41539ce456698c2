#include "game/main/FloorDepthOrder.h"

#include "commonlib/DesignPoint.h"
#include "engine/nodes/Sprite.h"
#include "game/main/EventCharInfo.h"
#include "game/main/ItemInfoBase.h"

#include <algorithm>

namespace {
// Above every key a figure on the floor can have: an item that is not idle is drawn over them all.
constexpr float kNotIdleKey = 999;
} // namespace

const engine::Node* FloorDepthOrder::Entry::Sprite() const {
    return item ? static_cast<const engine::Node*>(item->GetSprite()) : visitor->GetSprite();
}

bool FloorDepthOrder::Entry::IsLeftOut() const {
    return item && item->GetState() == ItemInfoBase::kStateDestroy;
}

// True when re-giving every entry z 100 and then z 0 in order would leave each parent's children in
// the order they already have: the entries of that parent are the last children of z 0, in order.
bool FloorDepthOrder::IsCurrent(const std::vector<Entry>& sorted) {
    std::vector<const engine::Node*> parents;
    for (const Entry& e : sorted) {
        if (e.IsLeftOut()) continue;
        const engine::Node* parent = e.Sprite()->getParent();
        if (!parent) continue;
        if (std::find(parents.begin(), parents.end(), parent) == parents.end()) parents.push_back(parent);
    }
    for (const engine::Node* parent : parents) {
        const std::vector<engine::Node*>& children = parent->getChildren();
        auto end = std::find_if(children.begin(), children.end(),
                                [](const engine::Node* c) { return c->getZOrder() > 0; });
        size_t count = 0;
        for (const Entry& e : sorted)
            if (e.Sprite()->getParent() == parent && !e.IsLeftOut()) ++count;
        if (size_t(end - children.begin()) < count) return false;
        auto it = end - std::ptrdiff_t(count);
        for (const Entry& e : sorted) {
            if (e.Sprite()->getParent() != parent || e.IsLeftOut()) continue;
            if (*it != e.Sprite() || (*it)->getZOrder() != 0) return false;
            ++it;
        }
    }
    return true;
}

void FloorDepthOrder::Update(const std::vector<engine::RefPtr<ItemInfoBase>>& items,
                             const std::vector<engine::RefPtr<EventCharInfo>>& visitors) {
    m_entries.clear();
    for (auto& item : items) {
        float key = kNotIdleKey;
        if (item->IsStateIdle())
            key = (kDesignHeight - item->GetPosition().y) + item->GetTextureSize().height / 2;
        m_entries.push_back({key, m_entries.size(), item.get(), nullptr});
    }
    for (auto& visitor : visitors)
        m_entries.push_back(
            {kDesignHeight - visitor->GetPosition().y, m_entries.size(), nullptr, visitor.get()});
    // The index makes the order total, so any sort gives what a stable sort by key would. Starting
    // from last tick's order, which has seldom changed, an insertion sort is a single pass.
    if (m_order.size() != m_entries.size()) {
        m_order.resize(m_entries.size());
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = uint32_t(i);
    }
    auto before = [](const Entry& a, const Entry& b) {
        return a.key < b.key || (a.key == b.key && a.index < b.index);
    };
    for (size_t i = 1; i < m_order.size(); ++i) {
        uint32_t moving = m_order[i];
        size_t j = i;
        for (; j > 0 && before(m_entries[moving], m_entries[m_order[j - 1]]); --j)
            m_order[j] = m_order[j - 1];
        m_order[j] = moving;
    }
    m_sorted.clear();
    for (uint32_t i : m_order)
        m_sorted.push_back(m_entries[i]);
    // Checking the order needs the batches' lists, so a check that found it current is remembered
    // with what it saw: the same entries under unchanged lists are current.
    m_seenNow.clear();
    for (const Entry& e : m_sorted) {
        const engine::Node* sprite = e.Sprite();
        const engine::Node* parent = sprite->getParent();
        m_seenNow.push_back({sprite, e.IsLeftOut(), parent, parent ? parent->getChildrenVersion() : 0});
    }
    if (m_seenNow == m_seen) return;
    if (IsCurrent(m_sorted)) {
        m_seen.swap(m_seenNow);
        return;
    }
    m_seen.clear();
    for (const Entry& e : m_sorted) {
        if (e.item)
            e.item->SetZOrder(100);
        else
            e.visitor->SetZOrder(100);
    }
    for (const Entry& e : m_sorted) {
        if (e.item)
            e.item->SetZOrder(0);
        else
            e.visitor->SetZOrder(0);
    }
}
