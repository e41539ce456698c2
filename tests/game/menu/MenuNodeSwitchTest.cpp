// The menu's switches one at a time (each alone marks the menu changed, so it is saved as the menu
// goes and holds after a restart) and the 16 points of slack below the lowest row.
#include "game/menu/MenuNode.h"

#include "tests/game/RoomFixture.h"

#include <ostream>
#include <string>

namespace {

constexpr engine::Vec2 kSound{288, 480 - 32};
constexpr engine::Vec2 kNoticeRow{160, 480 - 88};
// The app list row is 64 high at 232 from the top; nothing that takes a press lies below it.
constexpr float kAppListBottom = 480 - 232 - 32;

class MenuSwitchTest : public PopupRoomTest {
protected:
    MenuNode* menu() const { return room->GetMenu(); }
    void OpenMenu() {
        Tap(kMenuButton);
        ASSERT_NE(menu(), nullptr);
        ASSERT_GE(Until([&] { return menu() && menu()->IsStateIdle() && ButtonOpacities()[1] == 255; }), 0);
    }
    void CloseMenu() {
        Tap(kCloseButton);
        ASSERT_GE(Until([&] { return room->GetMenu() == nullptr; }), 0);
    }
};

struct SwitchCase {
    const char* name;
    engine::Vec2 at;
    bool soundAfter, noticeAfter;
};
std::ostream& operator<<(std::ostream& os, const SwitchCase& c) {
    return os << c.name;
}
const SwitchCase kSwitches[] = {
    {"Sound", kSound, false, true},
    {"Notice", kNoticeRow, true, false},
};

class MenuSwitchAlone : public MenuSwitchTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MenuSwitchAlone, IsSavedAsTheMenuGoesAndHoldsAfterARestart) {
    const SwitchCase c = GetParam();
    ResumeAt(5);
    OpenMenu();
    Tap(c.at);
    EXPECT_EQ(record()->m_settingSound, c.soundAfter);
    EXPECT_EQ(record()->m_isNotice, c.noticeAfter);
    EXPECT_TRUE(menu()->IsChanged());
    const size_t saves = Saves();
    CloseMenu();
    EXPECT_EQ(Saves(), saves + 1) << "saved once as the menu went";
    KillAndRestart();
    EXPECT_EQ(record()->m_settingSound, c.soundAfter);
    EXPECT_EQ(record()->m_isNotice, c.noticeAfter);
}

INSTANTIATE_TEST_SUITE_P(Switches, MenuSwitchAlone, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuSwitchTest, ARowTakesAPressUpToSixteenPointsBelowIt) {
    ResumeAt(5);
    OpenMenu();
    const struct {
        float below;
        size_t appLists;
    } cases[] = {{1, 1}, {12, 1}, {15, 1}, {17, 0}, {24, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.below);
        host.Clear();
        Tap({160, kAppListBottom - c.below});
        EXPECT_EQ(host.CallsTo("ShowMyAppWebView").size(), c.appLists);
        EXPECT_EQ(SoundsOf("se02"), int(c.appLists));
    }
}

} // namespace
