// The album over the room: its grid with and without the bonus, frames, icons and new marks by
// collection state, the press that a scroll cancels, the detail pop-up, the bonus figure, the
// album under the menu and the reverse, and the touches it must not act on. Everything goes
// through the room's real input path, so the scroll view takes the same touches as the album.
#include "game/album/AlbumNode.h"

#include "engine/nodes/Label.h"
#include "game/album/AlbumNodeChild.h"
#include "game/album/AlbumNodePopup.h"
#include "game/album/ScrollViewLocal.h"
#include "game/common/BonusGetNode.h"
#include "game/menu/MenuNode.h"
#include "game/story/TextDrawNode.h"
#include "tests/game/album/AlbumFixture.h"

#include <cmath>

namespace {

// Each case starts from a fresh record and checks the layout twice over: once by fixed positions,
// once by the height e that every position is shifted by. Only bonus type 1 makes room for the
// figure. Slots stand in columns of four, 72 apart both ways, so item 5 is column 1 of row 1 at
// (52 + 72, 516 - 72) = (124, 444).
TEST_F(AlbumTest, TheGridIsSixHundredAndSixtyFourHighWithTheBonusAnd592Without) {
    struct Case {
        int bonusType;
        // The extra height at the bottom of the content, which lifts everything laid out above it.
        float e;
    } const cases[] = {{0, 0}, {2, 0}, {1, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonusType);
        Close();
        ResetRecord();
        ResumeAt(9);
        // Set once the room is resumed but before the album opens, as the content takes its height
        // from the value it finds then.
        record()->m_bonusType = c.bonusType;
        OpenAlbum();
        EXPECT_EQ(content()->getContentSize(), engine::Size(320, 592 + c.e));
        EXPECT_EQ(view()->getPosition(), engine::Vec2(0, 120));
        EXPECT_EQ(view()->getViewSize(), engine::Size(320, 322));
        // The view is 322 high, so the starting offset is 322 - 592 = -270 without the bonus and
        // 322 - 664 = -342 with it. Offset 0 is the other end, with the bottom of the content in
        // view.
        EXPECT_FLOAT_EQ(Offset(), 322 - (592 + c.e)) << "the top of the list first";
        EXPECT_EQ(view()->getDirection(), engine::ScrollView::Direction::Vertical);
        EXPECT_FALSE(view()->isBounceable());

        struct Placed {
            int kind, index;
            engine::Vec2 pos;
        } const slots[] = {
            {0, 0, {52, 516 + c.e}},   {0, 3, {268, 516 + c.e}}, {0, 5, {124, 444 + c.e}},
            {0, 19, {268, 228 + c.e}}, {1, 0, {52, 120 + c.e}},  {1, 5, {124, 48 + c.e}},
            {1, 7, {268, 48 + c.e}},
        };
        for (const Placed& p : slots)
            EXPECT_EQ(Entry(p.kind, p.index)->m_slotSprite->getPosition(), p.pos) << p.kind << " " << p.index;
        EXPECT_EQ(content()->GetEntries().size(), 28u) << "twenty items, characters 0 to 7";

        // The background, the two headers, in the slot batch with the frames.
        const engine::Node* slotBatch = Entry(0, 0)->m_slotSprite->getParent();
        // The background has to be the batch's first child, so that the headers and frames are
        // drawn over it.
        const auto* background = dynamic_cast<const engine::Sprite*>(slotBatch->getChildren().at(0));
        ASSERT_NE(background, nullptr);
        // A single texel is stretched over the whole area, so the scale factors below are also the
        // size in points.
        EXPECT_EQ(background->getTextureRect(), engine::Rect(16, 16, 1, 1));
        EXPECT_EQ(background->getColor(), engine::Color3B(66, 66, 66));
        EXPECT_FLOAT_EQ(background->getScaleX(), 320);
        EXPECT_FLOAT_EQ(background->getScaleY(), 704 + 2 * c.e);
        // With its centre at 256 + e and a height of 704 + 2e, it runs from y -96 to 608 + 2e. It
        // so reaches past both ends of the content, whose top is 592 + e.
        EXPECT_EQ(background->getPosition(), engine::Vec2(160, 256 + c.e));
        // The positions are checked only for sprites whose cut matches, so the count is what fails
        // if a header is absent or there twice.
        int headers = 0;
        for (const engine::Node* n : slotBatch->getChildren()) {
            const auto* s = dynamic_cast<const engine::Sprite*>(n);
            if (s->getTextureRect() == engine::Rect(84, 536, 280, 20)) {
                EXPECT_EQ(s->getPosition(), engine::Vec2(160, 568 + c.e));
                ++headers;
            }
            if (s->getTextureRect() == engine::Rect(84, 560, 280, 20)) {
                EXPECT_EQ(s->getPosition(), engine::Vec2(160, 170 + c.e));
                ++headers;
            }
        }
        EXPECT_EQ(headers, 2);

        if (c.e > 0) {
            ASSERT_NE(content()->GetBonusFigure(), nullptr);
            EXPECT_EQ(content()->GetBonusFigure()->getTextureRect(), engine::Rect(0, 256, 80, 80));
            EXPECT_NEAR(content()->GetBonusFigure()->getPosition().x, 160, 0.01f);
            // The height may be up to 4 points off 44, while the column is held to a hundredth.
            EXPECT_NEAR(content()->GetBonusFigure()->getPosition().y, 44, 4.01f);
        } else {
            EXPECT_EQ(content()->GetBonusFigure(), nullptr);
        }
        EXPECT_EQ(album()->GetTitle()->getTextureRect(), engine::Rect(268, 456, 96, 48));
        EXPECT_EQ(album()->GetTitle()->getPosition(), engine::Vec2(64, 456));
        CloseAlbum();
    }
}

// State 0 is not obtained, 1 is obtained but not looked at, and 2 is looked at. The frame and icon
// depend on 0 against the rest, the mark on 1 alone. The states are set before the album opens,
// because the entries are built from them.
TEST_F(AlbumTest, FramesIconsAndMarksFollowTheCollectionState) {
    record()->SetGetItemState(1, 1);
    record()->SetGetItemState(2, 2);
    record()->SetGetItemState(18, 2);
    record()->SetGetItemState(19, 1);
    record()->SetGetCharState(1, 1);
    record()->SetGetCharState(2, 2);
    record()->SetGetCharState(7, 1);
    record()->SetGetCharState(8, 1); // not in the album
    ResumeAt(5);
    // Month 5 brings character 0: the room marks it obtained as it arrives.
    ASSERT_EQ(record()->GetCharState(0), 1);
    // Taken back after the room has granted it and before the album reads it, so that the checks
    // at the end have a character that is not obtained.
    record()->SetGetCharState(0, 0);
    OpenAlbum();
    // One entry and what it must show. The icon's cut is checked even where the icon is hidden, as
    // for item 0. A character's icon is cut at x 48 times its index, without the shift by one that
    // items have: character 7 is at 336.
    struct Expect {
        int kind, index;
        engine::Rect frame;
        bool icon;
        engine::Rect iconRect;
        bool mark;
    } const cases[] = {
        // Item icons: picture number t + 1 in rows of 22 from y 760; item 19 has none of its own.
        {0, 0, kFrameEmpty, false, {48, 760, 48, 48}, false},
        {0, 1, kFrame, true, {96, 760, 48, 48}, true},
        {0, 2, kFrame, true, {720, 760, 48, 48}, false},
        {0, 18, kFrame, true, {912, 760, 48, 48}, false},
        {0, 19, kFrame, true, {0, 760, 48, 48}, true},
        {1, 1, kFrame, true, {48, 808, 48, 48}, true},
        {1, 2, kFrame, true, {96, 808, 48, 48}, false},
        {1, 7, kFrame, true, {336, 808, 48, 48}, true},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
        const ItemInfo* e = Entry(c.kind, c.index);
        EXPECT_EQ(e->m_slotSprite->getTextureRect(), c.frame);
        ASSERT_NE(e->m_iconSprite, nullptr);
        EXPECT_EQ(e->m_iconSprite->getTextureRect(), c.iconRect);
        EXPECT_EQ(e->m_iconSprite->isVisible(), c.icon);
        EXPECT_EQ(e->m_iconSprite->getPosition(), e->m_slotSprite->getPosition());
        if (c.kind == 1) {
            // Character icons are cut 48 wide but drawn 58 wide.
            EXPECT_FLOAT_EQ(e->m_iconSprite->getScaleX(), 58.0f / 48.0f);
        } else {
            // An item keeps its mark sprite in every state and merely hides it. A character
            // without a new mark has no such sprite, so code that touches a mark must allow for
            // null.
            ASSERT_NE(e->m_markSprite, nullptr) << "every item has its mark";
        }
        if (c.mark) {
            ASSERT_NE(e->m_markSprite, nullptr);
            EXPECT_EQ(e->m_markSprite->getTextureRect(), kMark);
            // The mark sits on the slot's upper right corner: 22 from the centre with a half width
            // of 15 gives 7 to 37, which is 5 points beyond the frame's edge at 32.
            EXPECT_EQ(e->m_markSprite->getPosition(), e->m_slotSprite->getPosition() + engine::Vec2(22, 22));
        }
        if (e->m_markSprite) {
            EXPECT_EQ(e->m_markSprite->isVisible(), c.mark);
        }
    }
    // A character not obtained has neither icon nor mark.
    EXPECT_EQ(Entry(1, 0)->m_slotSprite->getTextureRect(), kFrameEmpty);
    // Unlike item 0, whose icon exists but is hidden, a character not obtained has no icon sprite
    // at all.
    EXPECT_EQ(Entry(1, 0)->m_iconSprite, nullptr);
    EXPECT_EQ(Entry(1, 0)->m_markSprite, nullptr);
    EXPECT_EQ(Entry(1, 2)->m_markSprite, nullptr);
}

// Opening an entry writes state 2 to the record and to the entry at once, but the save waits until
// the album is removed, and happens only if a state really changed. The restart at the end of each
// case shows that the stored value outlives the running game.
TEST_F(AlbumTest, OpeningANewEntryClearsItsMarkStoresTwoAndSavesOnCloseAndASeenOneSavesNothing) {
    struct Case {
        const char* name;
        int kind, index, state;
        // Saves expected from the album's removal: one if the entry was new, none if it had been
        // looked at.
        size_t saves;
    } const cases[] = {
        {"NewItem", 0, 1, 1, 1},
        {"SeenItem", 0, 1, 2, 0},
        {"NewCharacter", 1, 3, 1, 1},
        {"SeenCharacter", 1, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        ResetRecord();
        if (c.kind == 0)
            record()->SetGetItemState(c.index, c.state);
        else
            record()->SetGetCharState(c.index, c.state);
        ResumeAt(4);
        OpenAlbum();
        // Counted after the album is open, because the room saves on opening it and that save must
        // not be mixed up with the album's own.
        const size_t saves = Saves();
        OpenEntry(c.kind, c.index);
        const int stored = c.kind == 0 ? record()->GetItemState(c.index) : record()->GetCharState(c.index);
        EXPECT_EQ(stored, 2);
        EXPECT_EQ(Entry(c.kind, c.index)->m_state, 2);
        const engine::Sprite* mark = Entry(c.kind, c.index)->m_markSprite;
        EXPECT_TRUE(mark == nullptr || !mark->isVisible()) << "the mark is gone at once";
        // This flag carries the change from the moment the entry is opened to the moment the album
        // goes, when it decides whether to save.
        EXPECT_EQ(content()->IsChanged(), c.state == 1);
        Tap(CloseButtonOnScreen());
        EXPECT_EQ(content()->GetPopup(), nullptr);
        EXPECT_EQ(Saves(), saves) << "not before the album goes";
        CloseAlbum();
        EXPECT_EQ(Saves(), saves + c.saves);
        KillAndRestart();
        const int kept = c.kind == 0 ? record()->GetItemState(c.index) : record()->GetCharState(c.index);
        EXPECT_EQ(kept, 2);
    }
}

// The limit is on how far the finger travels from where it was put down, not on whether the list
// moved: at 15 points the list has scrolled 15 and the entry still opens, at 16 the press is
// dropped. A single long move counts like several short ones.
TEST_F(AlbumTest, ADragOfSixteenPointsCancelsThePressAndASmallerOneStillOpens) {
    struct Case {
        const char* name;
        float dy;
        // Zero steps means that the finger is lifted without a move; the loop in Drag then never
        // runs, so nothing is divided by zero.
        int steps;
        bool opens;
    } const cases[] = {
        {"Tap", 0, 0, true},
        {"FifteenPoints", 15, 3, true},
        {"SixteenPoints", 16, 4, false},
        {"SixteenDown", -16, 4, false},
        {"OneMoveFlick", 30, 1, false},
        {"SmallOneMoveFlick", 12, 1, true},
    };
    for (int i = 0; i < kItems; ++i)
        record()->SetGetItemState(i, 2);
    ResumeAt(4);
    OpenAlbum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The middle of the list, so that it can move either way.
        view()->StopScroll();
        // Without the bonus the offset runs from -270 to 0. From -135 even the 30 point flick
        // fits, so the end of the list cannot cut a drag short and spoil the comparison of
        // distances.
        view()->setContentOffset(engine::Vec2(0, -135));
        const engine::Vec2 slot = SlotOnScreen(0, 9);
        EXPECT_FLOAT_EQ(Drag(slot, c.dy, c.steps), c.dy) << "the list followed the finger";
        EXPECT_EQ(content()->GetState() != AlbumNodeChild::kStateIdle, c.opens);
        // Whether the press opened the entry or was cancelled, nothing may stay pressed or dimmed
        // after the finger has left.
        EXPECT_EQ(content()->GetPressedEntry(), nullptr);
        EXPECT_EQ(Entry(0, 9)->m_slotSprite->getColor(), kWhite);
        if (c.opens) {
            frames(15);
            EXPECT_EQ(content()->GetPopupIndex(), 9);
            Tap(CloseButtonOnScreen());
            ASSERT_EQ(content()->GetState(), AlbumNodeChild::kStateIdle);
        }
        frames(60); // any coasting dies down
    }
    // Held, the frame and icon are dimmed; sliding off the frame lets go.
    const engine::Vec2 slot = SlotOnScreen(0, 9);
    Press(slot);
    EXPECT_EQ(Entry(0, 9)->m_slotSprite->getColor(), kDim);
    EXPECT_EQ(Entry(0, 9)->m_iconSprite->getColor(), kDim);
    // A frame is 64 wide, so 40 points to the side of its centre is past its edge at 32.
    Touch(engine::TouchPhase::Moved, slot + engine::Vec2(40, 0));
    EXPECT_EQ(content()->GetPressedEntry(), nullptr);
    EXPECT_EQ(Entry(0, 9)->m_iconSprite->getColor(), kWhite);
    // The finger is lifted over the slot again, but a press that was given up does not come back
    // to life.
    Release(slot);
    EXPECT_EQ(content()->GetState(), AlbumNodeChild::kStateIdle);
}

// The list starts at offset -270 and the drag takes it to -210. What it gains from there comes
// from coasting, which has to end by itself at offset 0 or before it.
TEST_F(AlbumTest, TheListCoastsAfterAFlickAndStopsAtTheEnd) {
    ResumeAt(4);
    OpenAlbum();
    EXPECT_FLOAT_EQ(Drag({160, 200}, 60, 2), 60); // 30 points a frame, released at once
    // Read right after the release, so that the distance coasted is kept apart from the distance
    // dragged.
    const float released = Offset();
    frames(10);
    EXPECT_GT(Offset(), released + 20) << "it coasts on";
    frames(240);
    EXPECT_FALSE(view()->isDecelerating());
    EXPECT_LE(Offset(), 0.0f) << "never past the bottom of the content";
    const float rest = Offset();
    frames(30);
    // Once it has stopped, the offset must not creep during the next half second or so of frames.
    EXPECT_FLOAT_EQ(Offset(), rest);
}

// The pop-up is a child of the scrolled content, so its origin and target are in content
// coordinates, and the target has to be worked out from the current offset for the window to land
// in the same place on the screen. The scale goes from nearly nothing to past full size and then
// settles at exactly 1.
TEST_F(AlbumTest, ThePopupGrowsOutOfTheSlotWithItsPictureNameAndText) {
    struct Case {
        const char* name;
        int kind, index;
        engine::Rect picture;
        // The text's key is looked for among the calls to the host, while the name's key can be
        // read from its label.
        const char *nameKey, *textKey;
    } const cases[] = {
        // Item pictures: number t + 1, eight to a row of 128 from y 368.
        {"Item1", 0, 1, {256, 368, 128, 128}, "ItemName1", "ItemText1"},
        {"Item18", 0, 18, {384, 624, 128, 128}, "ItemName18", "ItemText18"},
        {"Item19Unnumbered", 0, 19, {0, 368, 128, 128}, "ItemName", "ItemText"},
        {"Character3", 1, 3, {384, 864, 128, 128}, "CharName3", "CharText3"},
    };
    for (int i = 0; i < kItems; ++i)
        record()->SetGetItemState(i, 2);
    for (int j = 0; j < 8; ++j)
        record()->SetGetCharState(j, 2);
    ResumeAt(4);
    OpenAlbum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowSlot(c.kind, c.index);
        // Read in content coordinates, which scrolling does not change, so it can be compared with
        // the pop-up's origin.
        const engine::Vec2 slot = Entry(c.kind, c.index)->m_slotSprite->getPosition();
        const int sounds = SoundsOf("se05");
        Tap(SlotOnScreen(c.kind, c.index));
        AlbumNodePopup* popup = content()->GetPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(SoundsOf("se05"), sounds + 1);
        EXPECT_EQ(popup->GetOrigin(), slot);
        // For item 18 without the bonus, the slot is at y 228 and the offset 281 - 120 - 228 =
        // -67. The content's origin is then at world y 120 - 67 = 53, and the target at 280 - 53 =
        // 227.
        EXPECT_EQ(popup->GetTarget(), content()->convertToNodeSpace(engine::Vec2(160, 280)));
        EXPECT_LT(popup->getScaleX(), 0.2f) << "it starts small at the slot";
        frames(9); // the 0.15 s growth
        // After the 9 frames of growth it is larger than its final size; the next 6 bring it back
        // to 1. That is why OpenEntry waits 15 frames before anything in the pop-up is tapped.
        EXPECT_GT(popup->getScaleX(), 1.05f);
        frames(6);
        EXPECT_FLOAT_EQ(popup->getScaleX(), 1.0f);
        EXPECT_EQ(popup->getPosition(), popup->GetTarget());
        const engine::Vec2 middle = popup->convertToWorldSpace(engine::Vec2(160, 240));
        EXPECT_NEAR(middle.x, 160, 0.01f) << "the window's middle on the screen";
        EXPECT_NEAR(middle.y, 280, 0.01f);

        EXPECT_EQ(popup->GetPicture()->getTextureRect(), c.picture);
        EXPECT_EQ(popup->GetPicture()->getPosition(), engine::Vec2(160, 266));
        // The scale times the height of the cut gives the height drawn, which has to be 128.
        EXPECT_FLOAT_EQ(popup->GetPicture()->getScaleY() * c.picture.size.height, 128);
        ASSERT_NE(popup->GetName(), nullptr);
        EXPECT_EQ(popup->GetName()->getString(), c.nameKey) << "the host answers with the key";
        EXPECT_EQ(popup->GetName()->getPosition(), engine::Vec2(160, 360));
        EXPECT_FLOAT_EQ(popup->GetName()->getFontSize(), 16);
        ASSERT_NE(popup->GetText(), nullptr);
        EXPECT_EQ(popup->GetText()->getPosition(), engine::Vec2(64, 144));
        EXPECT_EQ(popup->GetText()->getAnchorPoint(), engine::Vec2(0, 0.5f));
        EXPECT_FLOAT_EQ(popup->GetText()->m_lineSpacing, 6);
        bool looked = false;
        // The calls pile up over the cases, but each case has its own key and the whole key is
        // compared, so "ItemText1" cannot pass for "ItemText".
        for (const HostCall& call : host.CallsTo("LocalizedString"))
            looked |= call.args[0].text == std::string(c.textKey);
        EXPECT_TRUE(looked);
        EXPECT_EQ(popup->GetCloseButton()->getTextureRect(), engine::Rect(331, 583, 34, 34));
        EXPECT_EQ(popup->GetCloseButton()->getPosition(), engine::Vec2(264, 368));
        ASSERT_NE(content()->GetDimmer(), nullptr);
        EXPECT_EQ(content()->GetDimmer()->getOpacity(), 178);
        EXPECT_EQ(content()->GetDimmer()->getColor(), engine::Color3B(0, 0, 0));
        Tap(CloseButtonOnScreen());
        EXPECT_EQ(content()->GetPopup(), nullptr);
        // The dimmer goes with the pop-up; left behind, it would keep the list dark.
        EXPECT_EQ(content()->GetDimmer(), nullptr);
    }
}

// The close button's handler removes its own pop-up: this runs under AddressSanitizer in ./test.
TEST_F(AlbumTest, WhileThePopupIsOpenTheListNeitherScrollsNorReactsOutsideItsCloseButton) {
    // With every item obtained, a tap that got through to another slot would have something to
    // open.
    for (int i = 0; i < kItems; ++i)
        record()->SetGetItemState(i, 2);
    ResumeAt(4);
    OpenAlbum();
    OpenEntry(0, 5);
    const float offset = Offset();
    // The finger goes down between two columns, so no slot is under it and the drag tests the
    // scrolling alone.
    EXPECT_FLOAT_EQ(Drag({kBlankX, 200}, 60, 3), 0);
    frames(20);
    EXPECT_FLOAT_EQ(Offset(), offset) << "the list stays";
    // Taps on another slot, on the window and beside it.
    for (engine::Vec2 p : {SlotOnScreen(0, 4), engine::Vec2(160, 280), engine::Vec2(300, 140)}) {
        Tap(p);
        ASSERT_NE(content()->GetPopup(), nullptr);
        // A tap that reached item 4 would show here as a changed index, even though a pop-up would
        // still be open.
        EXPECT_EQ(content()->GetPopupIndex(), 5);
    }
    // Pressed and slid off, the close button does nothing.
    Press(CloseButtonOnScreen());
    EXPECT_EQ(content()->GetPopup()->GetCloseButton()->getColor(), kDim);
    // Leaving the button gives up the press, so the release that follows has nothing to act on and
    // the colour is already back.
    Move({160, 200});
    Release({160, 200});
    ASSERT_NE(content()->GetPopup(), nullptr);
    EXPECT_EQ(content()->GetPopup()->GetCloseButton()->getColor(), kWhite);
    const int clicks = SoundsOf("se02");
    Tap(CloseButtonOnScreen());
    EXPECT_EQ(content()->GetPopup(), nullptr);
    EXPECT_EQ(SoundsOf("se02"), clicks + 1);
    EXPECT_EQ(content()->GetState(), AlbumNodeChild::kStateIdle);
    frames(1);
    EXPECT_FLOAT_EQ(Drag({kBlankX, 200}, 60, 3), 60) << "the list scrolls again";
}

// Tapping the figure removes it while its touch ends: this runs under AddressSanitizer in ./test.
TEST_F(AlbumTest, TheBonusFigurePlaysTheBonusAndShowsItsEntryWhichClosingPays) {
    // The 500 is the money to start with; it lets the payment at the end be told from the balance
    // before it.
    ResumeAt(9, 500);
    record()->m_bonusType = 1;
    // The room was already there when the record changed, so its main button is told of the bonus
    // separately.
    room->GetMainButton()->SetBonusType(1);
    OpenAlbum();
    // At the starting offset of -342 the figure, at content y 44, would be at world y -178, far
    // below the view. At offset 0 it is at 164.
    view()->setContentOffset(engine::Vec2(0, 0)); // scrolled to the bottom
    const engine::Sprite* figure = content()->GetBonusFigure();
    ASSERT_NE(figure, nullptr);
    const engine::Vec2 at = OnScreen(figure->getPosition());
    Press(at);
    EXPECT_EQ(content()->GetPressedBonus(), figure);
    EXPECT_EQ(figure->getColor(), kDim);
    Release(at);
    // The figure is gone once the release is handled, so the pointer taken above must not be used
    // from here on, and the content must drop its own pointer to the pressed figure.
    EXPECT_EQ(content()->GetBonusFigure(), nullptr);
    EXPECT_EQ(content()->GetPressedBonus(), nullptr);
    frames(1);
    EXPECT_EQ(content()->GetState(), AlbumNodeChild::kStateBonus);
    ASSERT_NE(content()->GetBonusNode(), nullptr);
    // The list is scrolled, yet the bonus has to cover the screen exactly, so its own origin must
    // come out at the world's.
    const engine::Vec2 origin = content()->GetBonusNode()->convertToWorldSpace(engine::Vec2(0, 0));
    EXPECT_NEAR(origin.x, 0, 0.01f) << "laid over the screen";
    EXPECT_NEAR(origin.y, 0, 0.01f);
    // The type goes from 1 to 4 when the figure is tapped and from 4 to 3 when the album has
    // closed, so a bonus cannot be started twice.
    EXPECT_EQ(record()->m_bonusType, 4);
    EXPECT_FALSE(room->GetMainButton()->GetAlbumBonusMark()->isVisible());
    const float offset = Offset();
    Drag({kBlankX, 300}, -60, 3);
    EXPECT_FLOAT_EQ(Offset(), offset) << "the list stays while the bonus plays";
    ASSERT_GE(Until([&] { return content()->IsStateIdle(); }), 0);
    // The bonus brings item 18. Its slot has to change in the open album, from the empty frame to
    // a frame with icon and mark, without the list being built again.
    const ItemInfo* entry = Entry(0, 18);
    EXPECT_EQ(entry->m_state, 1);
    EXPECT_EQ(entry->m_slotSprite->getTextureRect(), kFrame);
    EXPECT_TRUE(entry->m_iconSprite->isVisible());
    EXPECT_TRUE(entry->m_markSprite->isVisible()) << "a new entry";
    EXPECT_EQ(content()->GetBonusFigure(), nullptr) << "gone for the rest of the visit";
    // The entry is shown before anything is paid; the 10000 arrive only with the closing of the
    // album.
    EXPECT_EQ(record()->m_money, 500);
    frames(2);
    CloseAlbum();
    EXPECT_EQ(record()->m_money, 10500);
    EXPECT_EQ(record()->m_bonusType, 3);
}

// The slots are asked first, and the figure gets the press only if no slot took it. The bonus must
// therefore stay as it was.
TEST_F(AlbumTest, WhereASlotAndTheBonusOverlapOneTapOpensOnlyTheSlot) {
    // The character has to be obtained, or its slot would refuse the press.
    record()->SetGetCharState(5, 2);
    ResumeAt(9);
    record()->m_bonusType = 1;
    OpenAlbum();
    view()->setContentOffset(engine::Vec2(0, 0));
    // Character 5's frame (x 92 to 156, y 88 to 152, 16 more below) meets the figure (x 120 to 200,
    // y 4 to 84, 8 more below) around (140, 80).
    const engine::Vec2 overlap = OnScreen({140, 80});
    Press(overlap);
    EXPECT_EQ(content()->GetPressedEntry(), Entry(1, 5));
    EXPECT_EQ(content()->GetPressedBonus(), nullptr);
    EXPECT_EQ(content()->GetBonusFigure()->getColor(), kWhite);
    Release(overlap);
    EXPECT_EQ(content()->GetState(), AlbumNodeChild::kStateShowPopup);
    EXPECT_EQ(content()->GetPopupKind(), 1);
    EXPECT_EQ(content()->GetPopupIndex(), 5);
    EXPECT_NE(content()->GetBonusFigure(), nullptr);
    EXPECT_EQ(record()->m_bonusType, 1);
}

// The album exists and can be found before it is idle and for a while after it starts to close. In
// both stretches neither the list nor the slots may react.
TEST_F(AlbumTest, TouchesDuringTheFadesDoNothing) {
    // Left new on purpose: had either tap opened it, the state would be 2 at the end.
    record()->SetGetItemState(0, 1);
    ResumeAt(4);
    Tap(kAlbumButton);
    ASSERT_GE(Until([&] { return view() != nullptr; }), 0);
    frames(3); // the cover lifts off the new screen
    ASSERT_FALSE(album()->IsStateIdle());
    // One value serves both halves, as the offset must not change at all during this test.
    const float top = Offset();
    Drag({160, 200}, 40, 2);
    Tap(SlotOnScreen(0, 0));
    EXPECT_FLOAT_EQ(Offset(), top);
    EXPECT_EQ(content()->GetState(), AlbumNodeChild::kStateIdle);
    ASSERT_GE(Until([&] { return album()->IsStateIdle() && ButtonOpacities()[1] == 255; }), 0);
    Tap(kCloseButton);
    frames(3);
    // Makes sure that the closing album is still there, so that the touches below really have
    // something to reach.
    ASSERT_NE(view(), nullptr);
    Drag({160, 200}, 40, 2);
    Tap(SlotOnScreen(0, 0));
    EXPECT_FLOAT_EQ(Offset(), top);
    EXPECT_EQ(content()->GetState(), AlbumNodeChild::kStateIdle);
    EXPECT_EQ(record()->GetItemState(0), 1);
}

// A cancel has to undo what the press began without doing what a release does. It is tried on the
// four things that take a press: a slot, the figure, the list and the pop-up's close button.
TEST_F(AlbumTest, ACancelledTouchOpensNothingCollectsNothingAndStopsTheList) {
    record()->SetGetItemState(0, 1);
    // Item 0 is skipped and stays new, so an opening by mistake would also show in the record.
    for (int i = 1; i < kItems; ++i)
        record()->SetGetItemState(i, 2);
    ResumeAt(9);
    record()->m_bonusType = 1;
    OpenAlbum();
    // A slot, then the figure.
    Press(SlotOnScreen(0, 0));
    CancelTouch(SlotOnScreen(0, 0));
    frames(2);
    EXPECT_EQ(content()->GetState(), AlbumNodeChild::kStateIdle);
    EXPECT_EQ(content()->GetPressedEntry(), nullptr);
    EXPECT_EQ(Entry(0, 0)->m_slotSprite->getColor(), kWhite);
    EXPECT_EQ(record()->GetItemState(0), 1);
    view()->setContentOffset(engine::Vec2(0, 0));
    const engine::Vec2 figure = OnScreen(content()->GetBonusFigure()->getPosition());
    Press(figure);
    CancelTouch(figure);
    frames(2);
    EXPECT_NE(content()->GetBonusFigure(), nullptr);
    EXPECT_EQ(content()->GetBonusFigure()->getColor(), kWhite);
    EXPECT_EQ(record()->m_bonusType, 1);
    // A flick the system cancels does not coast.
    view()->setContentOffset(engine::Vec2(0, -200));
    Press({kBlankX, 200});
    Move({kBlankX, 230});
    CancelTouch({kBlankX, 260});
    // Taken after the cancel, so only movement that goes on without a finger can make the check
    // fail. A release at this speed, 30 points in a move, would let the list coast.
    const float at = Offset();
    frames(10);
    EXPECT_FLOAT_EQ(Offset(), at);
    // The pop-up's close button.
    OpenEntry(0, 5);
    Press(CloseButtonOnScreen());
    CancelTouch(CloseButtonOnScreen());
    frames(2);
    ASSERT_NE(content()->GetPopup(), nullptr);
    EXPECT_EQ(content()->GetPopup()->GetCloseButton()->getColor(), kWhite);
    // A cancelled press must not leave the button stuck either: the next ordinary tap closes.
    Tap(CloseButtonOnScreen());
    EXPECT_EQ(content()->GetPopup(), nullptr);
}

// For a time both screens exist: the menu is opening and the album beneath it is deaf to touches.
// The album is removed when the menu is idle, and its pending change is saved at that point,
// neither earlier nor twice.
TEST_F(AlbumTest, MenuPressedOverTheAlbumOpensOnTopThenTheAlbumGoesWithItsMarksSaved) {
    record()->SetGetItemState(3, 1);
    ResumeAt(5);
    OpenAlbum();
    // The dimmed place tells which screen is up: the first with the album, the last with the menu,
    // and the middle one in the room itself, as the later checks show.
    EXPECT_EQ(ButtonOpacities(), (std::vector<int>{127, 255, 255}));
    OpenEntry(0, 3);
    Tap(CloseButtonOnScreen());
    ASSERT_TRUE(content()->IsChanged());
    const size_t saves = Saves();
    Tap(kMenuButton);
    ASSERT_NE(room->GetMenu(), nullptr);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateMenu);
    EXPECT_EQ(Saves(), saves) << "the room saved when the album opened";
    // While the menu opens over it, the album takes nothing.
    frames(20);
    ASSERT_NE(album(), nullptr);
    const float offset = Offset();
    Drag({160, 200}, 40, 2);
    EXPECT_FLOAT_EQ(Offset(), offset);
    EXPECT_EQ(content()->GetState(), AlbumNodeChild::kStateIdle);
    ASSERT_GE(Until([&] { return room->GetAlbum() == nullptr; }), 0);
    EXPECT_TRUE(room->GetMenu()->IsStateIdle()) << "gone once the menu is idle";
    EXPECT_EQ(Saves(), saves + 1) << "the cleared mark is saved as the album goes";
    frames(1);
    EXPECT_EQ(ButtonOpacities(), (std::vector<int>{255, 255, 127}));
    // Forgets the earlier calls to the host, so that the banner count covers the closing of the
    // menu alone.
    host.Clear();
    Tap(kCloseButton);
    ASSERT_GE(Until([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    EXPECT_EQ(room->GetMenu(), nullptr);
    EXPECT_EQ(host.CallsTo("showAdBanner").size(), 1u) << "one Load";
    EXPECT_EQ(ButtonOpacities(), (std::vector<int>{255, 127, 255}));
    KillAndRestart();
    EXPECT_EQ(record()->GetItemState(3), 2);
}

// The same handover the other way round: the album opens over the menu, and the menu's changed
// switch is saved when the menu is removed.
TEST_F(AlbumTest, AlbumPressedOverTheMenuOpensOnTopThenTheMenuGoesWithItsSwitchesSaved) {
    ResumeAt(5);
    Tap(kMenuButton);
    // An idle menu is not enough; the album button must also be back at full opacity before it is
    // tapped.
    ASSERT_GE(Until([&] { return room->GetMenu()->IsStateIdle() && ButtonOpacities()[0] == 255; }), 0);
    Tap({288, 480 - 32}); // the sound switch
    ASSERT_FALSE(record()->m_settingSound);
    // Counted after the switch was flipped, so the one further save can only come from what
    // follows.
    const size_t saves = Saves();
    Tap(kAlbumButton);
    ASSERT_NE(album(), nullptr);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateAlbum);
    // Under the album the menu takes nothing.
    frames(20);
    Tap({288, 480 - 32});
    // Had the menu taken the second tap on the switch, the sound would be on again.
    EXPECT_FALSE(record()->m_settingSound);
    ASSERT_GE(Until([&] { return room->GetMenu() == nullptr; }), 0);
    EXPECT_TRUE(album()->IsStateIdle());
    EXPECT_EQ(Saves(), saves + 1) << "the switch is saved as the menu goes";
    frames(1);
    EXPECT_EQ(ButtonOpacities(), (std::vector<int>{127, 255, 255}));
    host.Clear();
    CloseAlbum();
    ASSERT_GE(Until([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    EXPECT_EQ(host.CallsTo("showAdBanner").size(), 1u) << "one Load";
    KillAndRestart();
    EXPECT_FALSE(record()->m_settingSound);
}

// Calls the room's button handler directly instead of tapping, so the request arrives even though
// the button is not enabled. The same call is then ignored while the album opens and obeyed once
// it is idle.
TEST_F(AlbumTest, TheCloseButtonWaitsForAnIdleAlbum) {
    ResumeAt(5);
    Tap(kAlbumButton);
    frames(5);
    // A press of the close button while the album opens reaches nothing: it is not enabled yet.
    room->MainButtonNodeDelegatePushButton(2);
    // The early request must not be kept for later either: the album still goes on to become idle
    // below.
    EXPECT_NE(album()->GetState(), AlbumNode::kStateInitDestroy);
    ASSERT_GE(Until([&] { return album()->IsStateIdle(); }), 0);
    room->MainButtonNodeDelegatePushButton(2);
    frames(1);
    EXPECT_EQ(album()->GetState(), AlbumNode::kStateDestroy);
    ASSERT_GE(Until([&] { return room->GetAlbum() == nullptr; }), 0);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateGame);
}

} // namespace
