// Opening the menu or the album from free play saves the record at once; opening one over the other
// saves nothing more (the room was saved when the first opened).
#include "game/album/AlbumNode.h"
#include "game/menu/MenuNode.h"
#include "tests/game/RoomFixture.h"

namespace {

class PopupOpenSave : public PopupRoomTest {
protected:
    bool Idle(engine::Vec2 button) const {
        if (button == kMenuButton) return room->GetMenu() && room->GetMenu()->IsStateIdle();
        return room->GetAlbum() && room->GetAlbum()->IsStateIdle();
    }
    // Taps the button; the saves made until its pop-up is idle.
    size_t OpenWith(engine::Vec2 button) {
        const size_t before = Saves();
        Tap(button);
        EXPECT_GE(Until([&] { return Idle(button) && ButtonOpacities()[1] == 255; }), 0);
        return Saves() - before;
    }
};

TEST_F(PopupOpenSave, FromFreePlayEachPopUpSavesOnceAndOverTheOtherNothing) {
    const struct {
        const char* name;
        engine::Vec2 first, second;
    } cases[] = {
        {"MenuThenAlbum", kMenuButton, kAlbumButton},
        {"AlbumThenMenu", kAlbumButton, kMenuButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResumeAt(5);
        EXPECT_EQ(OpenWith(c.first), 1u);
        EXPECT_EQ(OpenWith(c.second), 0u);
        Tap(kCloseButton);
        ASSERT_GE(Until([&] { return !room->GetMenu() && !room->GetAlbum(); }), 0);
        Close();
    }
}

} // namespace
