// What the album must refuse: an entry not yet obtained, a touch outside the list on a slot
// scrolled under the top bar, a release outside the list, and a press that slid off the detail
// pop-up's close button; and the pop-up's picture half way through its growth and at rest.
#include "game/menu/MenuNode.h"
#include "tests/game/album/AlbumFixture.h"
#include "tests/support/SceneSnapshot.h"

namespace {

// The list shows world y 120 to 442; the top bar covers it from 432 up.
constexpr float kListTop = 442;

class AlbumGatesTest : public AlbumTest {
protected:
    // Scrolls the list so that the slot's centre stands at world height `y`.
    void SlotAt(int kind, int index, float y) {
        view()->StopScroll();
        view()->setContentOffset(
            engine::Vec2(0, y - 120 - Entry(kind, index)->m_slotSprite->getPosition().y));
        frames(1);
    }
    // April's free play with every item looked at, and the album open over it.
    void OpenWithEveryItem() {
        for (int i = 0; i < kItems; ++i)
            record()->SetGetItemState(i, 2);
        ResumeAt(4);
        OpenAlbum();
    }
    engine::Color3B SlotColour(int kind, int index) const {
        return Entry(kind, index)->m_slotSprite->getColor();
    }
};

TEST_F(AlbumGatesTest, AnEntryNotYetObtainedCannotBePressedOrOpened) {
    record()->SetGetItemState(4, 2);
    record()->SetGetCharState(2, 1);
    ResumeAt(4);
    OpenAlbum();
    struct Case {
        int kind, index;
    } const unobtained[] = {{0, 3}, {0, 5}, {1, 1}, {1, 3}};
    for (const Case& c : unobtained) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        ShowSlot(c.kind, c.index);
        const int sounds = SoundsOf("se05");
        Press(SlotOnScreen(c.kind, c.index));
        EXPECT_EQ(SlotColour(c.kind, c.index), kWhite) << "not pressed";
        Release(SlotOnScreen(c.kind, c.index));
        frames(2);
        EXPECT_EQ(content()->GetPopup(), nullptr);
        EXPECT_EQ(content()->GetState(), AlbumNodeChild::kStateIdle);
        EXPECT_EQ(SoundsOf("se05"), sounds);
    }
    // Beside them, the obtained ones open.
    OpenEntry(1, 2);
    EXPECT_EQ(content()->GetPopupIndex(), 2);
}

TEST_F(AlbumGatesTest, ASlotScrolledUnderTheTopBarTakesNoTouch) {
    OpenWithEveryItem();
    // Half of the slot is under the bar, above the list: a tap there is on the bar.
    SlotAt(0, 6, kListTop + 14);
    const engine::Vec2 onBar(SlotOnScreen(0, 6).x, kListTop + 10);
    Press(onBar);
    EXPECT_EQ(SlotColour(0, 6), kWhite) << "outside the list nothing is pressed";
    Release(onBar);
    frames(2);
    EXPECT_EQ(content()->GetPopup(), nullptr);

    // Pressed inside the list and released just above it (less than a scroll's 16 points away).
    SlotAt(0, 6, kListTop - 6);
    const engine::Vec2 inside(SlotOnScreen(0, 6).x, kListTop - 4);
    Press(inside);
    ASSERT_EQ(SlotColour(0, 6), kDim) << "inside the list it is pressed";
    Release(inside + engine::Vec2(0, 10));
    frames(2);
    EXPECT_EQ(content()->GetPopup(), nullptr) << "a release outside the list opens nothing";
    EXPECT_EQ(SlotColour(0, 6), kWhite);

    // The same slot lower down opens.
    OpenEntry(0, 6);
    EXPECT_EQ(content()->GetPopupIndex(), 6);
}

TEST_F(AlbumGatesTest, ThePopUpClosesOnlyOnAReleaseOfAPressThatStayedOnItsCloseButton) {
    OpenWithEveryItem();
    OpenEntry(0, 2);
    const engine::Vec2 close = CloseButtonOnScreen();
    const engine::Vec2 away(160, 200);
    // Slid off and back on: the press was given up when it left.
    Press(close);
    Move(away);
    EXPECT_EQ(content()->GetPopup()->GetCloseButton()->getColor(), kWhite) << "released as it leaves";
    Move(close);
    Release(close);
    ASSERT_NE(content()->GetPopup(), nullptr) << "slid off and back does not close";
    // Released off it without a move in between.
    Press(close);
    Release(away);
    ASSERT_NE(content()->GetPopup(), nullptr) << "a release off the button does not close";
    EXPECT_EQ(content()->GetPopup()->GetCloseButton()->getColor(), kWhite);
    // A press that moves a little but stays on the button closes.
    Press(close);
    Move(close + engine::Vec2(3, 2));
    Release(close + engine::Vec2(3, 2));
    EXPECT_EQ(content()->GetPopup(), nullptr);
}

TEST_F(AlbumGatesTest, ThePopUpGrowingAndAtRest) {
    OpenWithEveryItem();
    ShowSlot(0, 9);
    Tap(SlotOnScreen(0, 9));
    ASSERT_NE(content()->GetPopup(), nullptr);
    frames(4); // of 0.15 s
    ExpectSnapshot("album-popup-growing", DumpScene(content()));
    frames(15);
    ExpectSnapshot("album-popup", DumpScene(content()));
}

// While the menu opens over it the album takes no touch, until it is removed.
TEST_F(AlbumGatesTest, TheAlbumUnderTheOpeningMenuTakesNoPress) {
    OpenWithEveryItem();
    ShowSlot(0, 4);
    const engine::Vec2 slot = SlotOnScreen(0, 4);
    Tap(kMenuButton);
    ASSERT_NE(room->GetMenu(), nullptr);
    ASSERT_NE(album(), nullptr) << "still there while the menu opens";
    Press(slot);
    EXPECT_EQ(SlotColour(0, 4), kWhite) << "not pressed";
    Release(slot);
    EXPECT_EQ(content()->GetPopup(), nullptr);
}

} // namespace
