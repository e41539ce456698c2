// The built-in player with the pop-ups: it goes for a marked bonus in the album or the menu, looks
// around the album (scrolling it, opening entries) and closes what it opened, through touches only.
#include "game/autoplay/AutoPlayer.h"

#include "game/album/AlbumNode.h"
#include "game/album/AlbumNodeChild.h"
#include "game/album/ScrollViewLocal.h"
#include "game/menu/MenuNode.h"
#include "tests/game/RoomFixture.h"

#include <set>

namespace {

using AutoPlayerPopupTest = PopupRoomTest;

// Lets the built-in player work on its own until a marked bonus is paid, once with the mark on the
// album and once on the menu. Each pass steps the player, then runs one frame, and notes which
// room states, scroll offsets and open entries it meets on the way. The play then goes on until an
// entry has been opened and the room is back in its game state. Every loop has a frame limit, so a
// stuck player ends in failed expectations and not in a hang.
TEST_F(AutoPlayerPopupTest, CollectsTheBonusFromEitherPopUpAndLooksAroundTheAlbum) {
    struct Case {
        int bonusType;
        int button;
    } const cases[] = {{1, MainButtonNode::kButtonAlbum}, {2, MainButtonNode::kButtonMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonusType);
        Close();
        ResetRecord();
        for (int i = 0; i < 20; ++i)
            record()->SetGetItemState(i, 1);
        ResumeAt(9, 600);
        record()->m_bonusType = c.bonusType;
        // The record and the button row are each given the bonus type; the loop below watches the
        // record's.
        room->GetMainButton()->SetBonusType(c.bonusType);
        AutoPlayer player(4);
        std::set<int> states;
        std::set<float> offsets;
        bool entryOpened = false;
        int frame = 0;
        for (;
             frame < 60 * 60 && (record()->m_bonusType != 3 || room->GetState() != GameMainLayer::kStateGame);
             ++frame) {
            player.Step();
            frames(1);
            states.insert(room->GetState());
            if (AlbumNode* album = room->GetAlbum(); album && album->GetScrollView()) {
                offsets.insert(album->GetScrollView()->getContentOffset().y);
                // Kept once true, since the entry may be closed again before the loop ends.
                entryOpened |= album->GetContent()->GetPopup() != nullptr;
            }
        }
        EXPECT_EQ(record()->m_bonusType, 3) << "collected and paid";
        EXPECT_EQ(record()->m_money, 10600);
        EXPECT_EQ(room->GetState(), GameMainLayer::kStateGame) << "and the pop-up closed";
        const int popupState =
            c.button == MainButtonNode::kButtonAlbum ? GameMainLayer::kStateAlbum : GameMainLayer::kStateMenu;
        EXPECT_TRUE(states.count(popupState));
        if (c.bonusType == 1) {
            EXPECT_GT(offsets.size(), 1u) << "it scrolled down to the figure";
        }
        // Then a while of play: it opens the album now and then, looks at entries and closes it.
        for (int i = 0; i < 60 * 60 * 20 && !entryOpened; ++i) {
            // Skipped when the bonus hunt already opened an entry; otherwise up to 72000 frames.
            player.Step();
            frames(1);
            if (AlbumNode* album = room->GetAlbum(); album && album->GetContent())
                entryOpened |= album->GetContent()->GetPopup() != nullptr;
        }
        EXPECT_TRUE(entryOpened);
        for (int i = 0; i < 60 * 30 && room->GetState() != GameMainLayer::kStateGame; ++i) {
            player.Step();
            frames(1);
        }
        EXPECT_EQ(room->GetState(), GameMainLayer::kStateGame) << "it closes what it opened";
        // The items started in state 1, so a 2 among them came from this play.
        int seen = 0;
        for (int i = 0; i < 20; ++i)
            seen += record()->GetItemState(i) == 2;
        for (int j = 0; j < 8; ++j)
            seen += record()->GetCharState(j) == 2;
        EXPECT_GT(seen, 0) << "an entry looked at";
    }
}

} // namespace
