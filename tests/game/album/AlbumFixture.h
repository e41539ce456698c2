// The album over the room, opened through the room's real input path: its entries, where the
// player sees a slot, scrolling a slot into view, opening an entry and dragging the list.
#pragma once

#include "game/album/AlbumNode.h"
#include "game/album/AlbumNodeChild.h"
#include "game/album/AlbumNodePopup.h"
#include "game/album/ItemInfo.h"
#include "game/album/ScrollViewLocal.h"
#include "tests/game/RoomFixture.h"

inline const engine::Color3B kDim(128, 128, 128), kWhite(255, 255, 255);
// A column of the grid with no slot in it (slots span x 20 to 84, 92 to 156, ...).
inline constexpr float kBlankX = 88;
inline constexpr engine::Rect kFrame(0, 588, 64, 64), kFrameEmpty(72, 588, 64, 64), kMark(143, 587, 30, 30);
inline constexpr int kItems = 20;

class AlbumTest : public PopupRoomTest {
protected:
    AlbumNode* album() const { return room->GetAlbum(); }
    AlbumNodeChild* content() const { return album() ? album()->GetContent() : nullptr; }
    ScrollViewLocal* view() const { return album() ? album()->GetScrollView() : nullptr; }
    // Items first, then the characters.
    const ItemInfo* Entry(int kind, int index) const {
        return content()->GetEntries()[size_t(kind == ItemInfo::kKindItem ? index : kItems + index)].get();
    }
    // Where the player sees a slot (or any point of the content).
    engine::Vec2 OnScreen(engine::Vec2 inContent) const { return content()->convertToWorldSpace(inContent); }
    engine::Vec2 SlotOnScreen(int kind, int index) const {
        return OnScreen(Entry(kind, index)->m_slotSprite->getPosition());
    }
    float Offset() const { return view()->getContentOffset().y; }

    void OpenAlbum() {
        Tap(kAlbumButton);
        ASSERT_NE(album(), nullptr);
        ASSERT_GE(Until([&] { return album()->IsStateIdle() && ButtonOpacities()[1] == 255; }), 0);
    }
    void CloseAlbum() {
        Tap(kCloseButton);
        ASSERT_GE(Until([&] { return room->GetAlbum() == nullptr; }), 0);
    }
    // Scrolls the list (as far as it goes) to bring the slot to the middle of the view.
    void ShowSlot(int kind, int index) {
        view()->StopScroll();
        view()->setContentOffset(
            engine::Vec2(0, 281 - 120 - Entry(kind, index)->m_slotSprite->getPosition().y));
    }
    // Opens the entry's pop-up with a tap and lets it grow.
    void OpenEntry(int kind, int index) {
        ShowSlot(kind, index);
        Tap(SlotOnScreen(kind, index));
        ASSERT_EQ(content()->GetState(), AlbumNodeChild::kStateShowPopup);
        frames(15);
    }
    engine::Vec2 CloseButtonOnScreen() const {
        const engine::Sprite* close = content()->GetPopup()->GetCloseButton();
        return close->getParent()->convertToWorldSpace(close->getPosition());
    }
    // A finger put down at `from` and moved in `steps` equal moves by `dy`, then lifted; how far
    // the list moved before the finger left (it may coast on after).
    float Drag(engine::Vec2 from, float dy, int steps) {
        const float before = Offset();
        Press(from);
        for (int s = 1; s <= steps; ++s)
            Move(from + engine::Vec2(0, dy * float(s) / float(steps)));
        const float moved = Offset() - before;
        Release(from + engine::Vec2(0, dy));
        return moved;
    }
};
