// The main buttons (pressing, tinting, firing on release on the same button, moving off, cancel,
// disabled buttons, bonus marks) and the tap-to-continue button (its growth, its hit area and its
// states: a tap before it is ready does nothing).
#include "engine/core/Touch.h"
#include "engine/nodes/Scene.h"
#include "game/common/MainButtonNode.h"
#include "game/common/MessageWaitButton.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the two kinds of button directly with made-up touches and checks what they report, how
// they are tinted and which state they end in. The main buttons sit in a running scene at a fixed
// place and report to a recorder, which keeps the pushed numbers in order. The tap-to-continue
// button has to be ticked through its growth before it takes a tap, and plays its sound through a
// host call that the tests look up. Most behaviour is laid out in tables, one named row to a case,
// whose points depend on the positions given in the fixtures.
constexpr engine::Color3B kWhite(255, 255, 255);
constexpr engine::Color3B kDim(128, 128, 128);

// Keeps the pushed numbers in order and then runs the test's own reaction, so a test can change
// the buttons from inside the callback. The number is stored first, so it is kept whatever the
// reaction does.
struct PushRecorder : MainButtonNodeDelegate {
    void MainButtonNodeDelegatePushButton(int button) override {
        pushed.push_back(button);
        // Calling an empty std::function throws, and most tests leave this one unset.
        if (onPush) onPush(button);
    }
    std::vector<int> pushed;
    std::function<void(int)> onPush;
};

// --- main buttons ---

// Where the room places the row: (160, 420) from the top. The buttons' boxes are then
// album x 7..105, close 111..209, menu 215..313, all y 59..113.
const engine::Point kRowPos(160, 60);
// The centre of the album's box: (7 + 105) / 2 = 56 and (59 + 113) / 2 = 86. The next two are the
// centres of their boxes in the same way.
const engine::Point kAlbum(56, 86);
const engine::Point kClose(160, 86);
const engine::Point kMenu(264, 86);
// The y axis points up, so 300 is well over the boxes' top edge at 113.
const engine::Point kAbove(160, 300);

// Puts the button row in a running scene with the recorder as its delegate. The recorder is a
// member here, so it stays valid for the whole test body.
class MainButtonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        buttons = MainButtonNode::create(&recorder);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
        // without checking it.
        ASSERT_NE(buttons, nullptr);
        buttons->setPosition(kRowPos);
        runScene()->addChild(buttons);
    }
    // The tints in button order: album, close, menu.
    std::vector<engine::Color3B> colors() const {
        return {buttons->GetButton(1)->getColor(), buttons->GetButton(2)->getColor(),
                buttons->GetButton(3)->getColor()};
    }
    PushRecorder recorder;
    MainButtonNode* buttons = nullptr;
};

// One touch from start to end, with the button numbers it should push; an empty list means that
// nothing fires.
struct GestureCase {
    // Becomes part of the test's name, so it has to be unique in its table and made of letters and
    // digits.
    const char* name;
    engine::Point began;
    std::vector<engine::Point> moves;
    engine::Point ended;
    std::vector<int> pushed;
};

class MainButtonGesture : public MainButtonTest, public ::testing::WithParamInterface<GestureCase> {};

// Whatever the gesture did, it must leave no button tinted and none held as pressed.
TEST_P(MainButtonGesture, FiresOnlyWhenReleasedOnThePressedButton) {
    const GestureCase& c = GetParam();
    engine::Touch touch(1, c.began);
    buttons->TouchBegan(&touch);
    for (const engine::Point& p : c.moves) {
        touch.moveTo(p);
        buttons->TouchMoved(&touch);
    }
    // The touch is moved without a call to TouchMoved, so TouchEnded has to look at the final
    // point itself. EndedOffWithoutAMove depends on this.
    touch.moveTo(c.ended);
    buttons->TouchEnded(&touch);
    EXPECT_EQ(recorder.pushed, c.pushed);
    EXPECT_EQ(colors(), std::vector<engine::Color3B>(3, kWhite));
    EXPECT_EQ(buttons->GetPressedButton(), nullptr);
}

// The edges belong to the box, so a touch from corner (7, 59) to corner (105, 113) pushes the
// album, while y 58.5 misses it. The gap point x 108 lies between the album's right edge at 105
// and the close button's left edge at 111. In OffAndBackOn the first move drops the press, and
// coming back does not take it up again.
INSTANTIATE_TEST_SUITE_P(
    Table, MainButtonGesture,
    ::testing::Values(GestureCase{"Album", kAlbum, {}, kAlbum, {1}},
                      GestureCase{"Close", kClose, {}, kClose, {2}},
                      GestureCase{"Menu", kMenu, {}, kMenu, {3}},
                      GestureCase{"SlideWithinTheButton", kMenu, {{230, 60}, {300, 110}}, {300, 110}, {3}},
                      GestureCase{"CornersCount", {7, 59}, {}, {105, 113}, {1}},
                      // No margin: just below the box is off it.
                      GestureCase{"JustBelow", {56, 58.5f}, {}, {56, 58.5f}, {}},
                      GestureCase{"GapBetween", {108, 86}, {}, {108, 86}, {}},
                      GestureCase{"AlbumSlidToMenu", kAlbum, {kClose, kMenu}, kMenu, {}},
                      GestureCase{"OffAndBackOn", kAlbum, {kAbove, kAlbum}, kAlbum, {}},
                      GestureCase{"EndedOffWithoutAMove", kMenu, {}, kAbove, {}},
                      GestureCase{"StartedElsewhere", kAbove, {kClose}, kClose, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PressCase {
    engine::Point at;
    std::vector<engine::Color3B> colors;
    int pressed; // 0 none
};

class MainButtonPress : public MainButtonTest, public ::testing::WithParamInterface<PressCase> {};

// Only the button under the touch is dimmed and held; moving off gives both up at once, before the
// touch ends.
TEST_P(MainButtonPress, TheButtonUnderTheTouchIsTinted) {
    engine::Touch touch(1, GetParam().at);
    buttons->TouchBegan(&touch);
    EXPECT_EQ(colors(), GetParam().colors);
    // Zero stands for no button, so the expected pointer is then null and GetButton is not asked.
    EXPECT_EQ(buttons->GetPressedButton(),
              GetParam().pressed ? buttons->GetButton(GetParam().pressed) : nullptr);
    touch.moveTo(kAbove);
    buttons->TouchMoved(&touch);
    EXPECT_EQ(colors(), std::vector<engine::Color3B>(3, kWhite));
    EXPECT_EQ(buttons->GetPressedButton(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, MainButtonPress,
                         ::testing::Values(PressCase{kAlbum, {kDim, kWhite, kWhite}, 1},
                                           PressCase{kClose, {kWhite, kDim, kWhite}, 2},
                                           PressCase{kMenu, {kWhite, kWhite, kDim}, 3},
                                           PressCase{kAbove, {kWhite, kWhite, kWhite}, 0}));

// After a cancel the same touch may still end on the button, and that must not push it.
TEST_F(MainButtonTest, CancelReleasesThePressedButtonAndItsMark) {
    buttons->SetBonusType(2);
    engine::Touch touch(1, kMenu);
    buttons->TouchBegan(&touch);
    // Makes sure that the mark was dimmed, or finding it white after the cancel would prove
    // nothing.
    ASSERT_EQ(buttons->GetMenuBonusMark()->getColor(), kDim);
    buttons->TouchCancel();
    EXPECT_EQ(colors(), std::vector<engine::Color3B>(3, kWhite));
    EXPECT_EQ(buttons->GetMenuBonusMark()->getColor(), kWhite);
    buttons->TouchEnded(&touch);
    EXPECT_TRUE(recorder.pushed.empty());
}

// Both lists follow the button order. A disabled button shows at opacity 127, about half of 255,
// and is missing from the pushed numbers.
struct EnableCase {
    const char* name;
    int button;
    bool enable;
    std::vector<uint8_t> opacities;
    std::vector<int> pushedByTappingEach;
};

class MainButtonEnable : public MainButtonTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(MainButtonEnable, OnlyEnabledButtonsPress) {
    const EnableCase& c = GetParam();
    buttons->SetEnableButton(c.button, c.enable);
    EXPECT_EQ((std::vector<uint8_t>{buttons->GetButton(1)->getOpacity(), buttons->GetButton(2)->getOpacity(),
                                    buttons->GetButton(3)->getOpacity()}),
              c.opacities);
    // Tapped in number order, so the recorder should hold exactly the enabled numbers, rising:
    // with the close button off, {1, 3}.
    for (const engine::Point& p : {kAlbum, kClose, kMenu}) {
        engine::Touch touch(1, p);
        buttons->TouchBegan(&touch);
        buttons->TouchEnded(&touch);
    }
    EXPECT_EQ(recorder.pushed, c.pushedByTappingEach);
    EXPECT_EQ(colors(), std::vector<engine::Color3B>(3, kWhite));
}

// CloseOn enables a button that is already enabled and changes nothing. The numbers 0 and 4 lie on
// either side of the valid 1 to 3 and must leave all three buttons working.
INSTANTIATE_TEST_SUITE_P(
    Table, MainButtonEnable,
    ::testing::Values(EnableCase{"AlbumOff", 1, false, {127, 255, 255}, {2, 3}},
                      EnableCase{"CloseOff", 2, false, {255, 127, 255}, {1, 3}},
                      EnableCase{"MenuOff", 3, false, {255, 255, 127}, {1, 2}},
                      EnableCase{"CloseOn", 2, true, {255, 255, 255}, {1, 2, 3}},
                      EnableCase{"NumberZeroIgnored", 0, false, {255, 255, 255}, {1, 2, 3}},
                      EnableCase{"NumberFourIgnored", 4, false, {255, 255, 255}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Disabling shows in two ways: the button loses opacity, while its mark is dimmed by colour.
// Enabling has to undo both.
TEST_F(MainButtonTest, EnablingAgainRestoresPressingAndTheMarksWhite) {
    buttons->SetBonusType(1);
    buttons->SetEnableButton(1, false);
    EXPECT_EQ(buttons->GetAlbumBonusMark()->getColor(), kDim);
    buttons->SetEnableButton(1, true);
    EXPECT_EQ(buttons->GetButton(1)->getOpacity(), 255);
    EXPECT_EQ(buttons->GetAlbumBonusMark()->getColor(), kWhite);
    engine::Touch touch(1, kAlbum);
    buttons->TouchBegan(&touch);
    buttons->TouchEnded(&touch);
    EXPECT_EQ(recorder.pushed, std::vector<int>{1});
}

struct BonusCase {
    const char* name;
    // Applied one after another to the same row of buttons, so a case can check what an earlier
    // type leaves behind.
    std::vector<int> types;
    bool albumMark; // shown and hanging on the album button
    bool menuMark;
};

class MainButtonBonus : public MainButtonTest, public ::testing::WithParamInterface<BonusCase> {};

// A button's user data points to its mark while the mark is shown and is null otherwise. The close
// button has no mark, so its user data stays null throughout.
TEST_P(MainButtonBonus, MarksHangOnTheirButtons) {
    const BonusCase& c = GetParam();
    for (int type : c.types)
        buttons->SetBonusType(type);
    EXPECT_EQ(buttons->GetAlbumBonusMark()->isVisible(), c.albumMark);
    EXPECT_EQ(buttons->GetMenuBonusMark()->isVisible(), c.menuMark);
    EXPECT_EQ(buttons->GetButton(1)->getUserData(),
              c.albumMark ? static_cast<const void*>(buttons->GetAlbumBonusMark()) : nullptr);
    EXPECT_EQ(buttons->GetButton(3)->getUserData(),
              c.menuMark ? static_cast<const void*>(buttons->GetMenuBonusMark()) : nullptr);
    EXPECT_EQ(buttons->GetButton(2)->getUserData(), nullptr);
}

// Types 1 and 2 each add a mark, while 0 and 3 remove both. In {1, 0, 2} the album's mark appears,
// the zero clears it, and the 2 then shows the menu's mark alone.
INSTANTIATE_TEST_SUITE_P(Table, MainButtonBonus,
                         ::testing::Values(BonusCase{"None", {}, false, false},
                                           BonusCase{"Album", {1}, true, false},
                                           BonusCase{"Menu", {2}, false, true},
                                           // Showing one mark leaves the other as it was.
                                           BonusCase{"Both", {1, 2}, true, true},
                                           BonusCase{"ClearedByZero", {1, 2, 0}, false, false},
                                           BonusCase{"ClearedByThree", {2, 3}, false, false},
                                           BonusCase{"AgainAfterClearing", {1, 0, 2}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MarkTintCase {
    const char* name;
    int bonus;
    engine::Point at;
    // Picks the getter of the mark under test, so that one test body serves both marks.
    const engine::Sprite* (MainButtonNode::*mark)() const;
};

class MainButtonMarkTint : public MainButtonTest, public ::testing::WithParamInterface<MarkTintCase> {};

// The mark follows its button both ways: dimmed on the press, white again once the touch moves
// off.
TEST_P(MainButtonMarkTint, AMarkIsTintedWithItsButton) {
    const MarkTintCase& c = GetParam();
    buttons->SetBonusType(c.bonus);
    const engine::Sprite* mark = (buttons->*c.mark)();
    engine::Touch touch(1, c.at);
    buttons->TouchBegan(&touch);
    EXPECT_EQ(mark->getColor(), kDim);
    touch.moveTo(kAbove);
    buttons->TouchMoved(&touch);
    EXPECT_EQ(mark->getColor(), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Table, MainButtonMarkTint,
                         ::testing::Values(MarkTintCase{"Album", 1, kAlbum,
                                                        &MainButtonNode::GetAlbumBonusMark},
                                           MarkTintCase{"Menu", 2, kMenu, &MainButtonNode::GetMenuBonusMark}),
                         [](const auto& info) { return std::string(info.param.name); });

// The recorder's reaction disables the buttons while TouchEnded is still running. The album button
// ends up white at opacity 127, but its mark stays dimmed, because disabling dims marks and
// nothing later in TouchEnded whitens it again.
TEST_F(MainButtonTest, AMarkKeepsTheDimmingItsButtonGotWhenItFired) {
    // As the room does: every button is disabled while the album opens.
    recorder.onPush = [this](int) {
        for (int b = 1; b <= 3; ++b)
            buttons->SetEnableButton(b, false);
    };
    buttons->SetBonusType(1);
    engine::Touch touch(1, kAlbum);
    buttons->TouchBegan(&touch);
    buttons->TouchEnded(&touch);
    EXPECT_EQ(recorder.pushed, std::vector<int>{1});
    EXPECT_EQ(buttons->GetButton(1)->getColor(), kWhite);
    EXPECT_EQ(buttons->GetButton(1)->getOpacity(), 127);
    EXPECT_EQ(buttons->GetAlbumBonusMark()->getColor(), kDim);
}

// --- tap-to-continue button ---

// The button's picture is 34 x 34: box x 263..297, y 23..57; its hit area reaches 8 further
// left and right and 16 further down: x 255..305, y 7..57.
const engine::Point kWaitPos(280, 40);

// Holds one tap-to-continue button in a running scene. Time passes for it only through the
// explicit ticks, so the tests decide exactly when it becomes ready.
class MessageWaitButtonTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Prepared before the button exists, since a tap on it plays its sound through this host
        // call.
        host.AnswerVoid("PlayEffectAsync");
        button = MessageWaitButton::create();
        ASSERT_NE(button, nullptr);
        button->setPosition(kWaitPos);
        runScene()->addChild(button);
    }
    // Brings the button to where it takes taps. Three ticks of 0.05 are enough: one to start, two
    // to grow. The limit of ten stops the loop if it never gets there.
    void untilWaitTap() {
        for (int i = 0; i < 10 && button->GetState() != MessageWaitButton::kStateWaitTap; ++i)
            button->tick(0.05f);
        ASSERT_EQ(button->GetState(), MessageWaitButton::kStateWaitTap);
    }
    // Looks for the tap's own sound by name, the second argument, so other effects do not count.
    // The size is checked first to keep the index in range.
    bool tapSoundPlayed() const {
        for (const HostCall& call : host.CallsTo("PlayEffectAsync"))
            if (call.args.size() == 2 && call.args[1].text == "se02.ogg") return true;
        return false;
    }
    MessageWaitButton* button = nullptr;
};

// A tick's length, with the state and scale expected straight after it.
struct GrowTick {
    float dt;
    int state;
    float scale;
};

struct GrowCase {
    const char* name;
    std::vector<GrowTick> ticks;
};

class MessageWaitGrow : public MessageWaitButtonTest, public ::testing::WithParamInterface<GrowCase> {};

// Before the first tick the button is hidden; from that tick on it is visible, even while its
// scale is still 0.
TEST_P(MessageWaitGrow, GrowsOverATenthThenWaits) {
    EXPECT_EQ(button->GetState(), MessageWaitButton::kStateInitShow);
    EXPECT_FALSE(button->GetButton()->isVisible());
    for (size_t i = 0; i < GetParam().ticks.size(); ++i) {
        const GrowTick& t = GetParam().ticks[i];
        button->tick(t.dt);
        EXPECT_EQ(button->GetState(), t.state) << "tick " << i;
        EXPECT_FLOAT_EQ(button->GetButton()->getScale(), t.scale) << "tick " << i;
        EXPECT_TRUE(button->GetButton()->isVisible());
    }
}

// The first tick only starts the growth: its length is not counted, so even 0.5 leaves the scale
// at 0. After that the scale is the time passed divided by 0.1, so 0.05 gives 0.5. In
// ClampedAtTheEnd four ticks of 0.03 add up to 0.12, yet the scale stops at 1. State 2 is
// kStateShow and 3 is kStateWaitTap.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageWaitGrow,
    ::testing::Values(
        GrowCase{"Halves", {{0.05f, 2, 0}, {0.05f, 2, 0.5f}, {0.05f, 3, 1}}},
        GrowCase{"ClampedAtTheEnd",
                 {{0.05f, 2, 0}, {0.03f, 2, 0.3f}, {0.03f, 2, 0.6f}, {0.03f, 2, 0.9f}, {0.03f, 3, 1}}},
        GrowCase{"OneLongFrame", {{0.5f, 2, 0}, {0.5f, 3, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TapCase {
    const char* name;
    engine::Point began;
    // Left empty, TouchesMoved is not called at all.
    std::optional<engine::Point> moved;
    engine::Point ended;
    bool fires;
};

class MessageWaitTap : public MessageWaitButtonTest, public ::testing::WithParamInterface<TapCase> {};

// A tap that fires moves the state on and plays the sound; any other leaves the button waiting,
// white and silent. Either way the captured touch is let go.
TEST_P(MessageWaitTap, FiresOnATapOnItsHitArea) {
    const TapCase& c = GetParam();
    untilWaitTap();
    engine::Touch touch(1, c.began);
    engine::TouchSet set{&touch};
    button->TouchesBegan(&set);
    if (c.moved) {
        touch.moveTo(*c.moved);
        button->TouchesMoved(&set);
    }
    touch.moveTo(c.ended);
    button->TouchesEnded(&set);
    EXPECT_EQ(button->GetState(),
              c.fires ? MessageWaitButton::kStateWaitInitDelete : MessageWaitButton::kStateWaitTap);
    EXPECT_EQ(tapSoundPlayed(), c.fires);
    EXPECT_EQ(button->GetCapturedTouch(), nullptr);
    if (!c.fires) {
        EXPECT_EQ(button->GetButton()->getColor(), kWhite);
    }
}

// The pairs sit on both sides of the hit area's edges: y 7 is 23 - 16 and still counts, y 6 does
// not; x 305 is 297 + 8 and counts, 306 does not. Above there is no margin, so y 58 misses the top
// edge at 57. A touch has to start on the area, stay on it through its moves and end there.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageWaitTap,
    ::testing::Values(TapCase{"Centre", kWaitPos, std::nullopt, kWaitPos, true},
                      TapCase{"SixteenBelow", {280, 7}, std::nullopt, {280, 7}, true},
                      TapCase{"SeventeenBelow", {280, 6}, std::nullopt, {280, 6}, false},
                      TapCase{"EightRight", {305, 40}, std::nullopt, {305, 40}, true},
                      TapCase{"NineRight", {306, 40}, std::nullopt, {306, 40}, false},
                      TapCase{"EightLeft", {255, 40}, std::nullopt, {255, 40}, true},
                      TapCase{"NoMarginAbove", {280, 58}, std::nullopt, {280, 58}, false},
                      TapCase{"MovedOffAndBack", kWaitPos, engine::Point(200, 200), kWaitPos, false},
                      TapCase{"EndedOff", kWaitPos, std::nullopt, {200, 200}, false},
                      TapCase{"StartedOff", {200, 200}, kWaitPos, kWaitPos, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageWaitButtonTest, PressingTintsItMovingOffRestoresIt) {
    untilWaitTap();
    engine::Touch touch(1, kWaitPos);
    engine::TouchSet set{&touch};
    button->TouchesBegan(&set);
    EXPECT_EQ(button->GetButton()->getColor(), kDim);
    touch.moveTo({200, 200});
    button->TouchesMoved(&set);
    EXPECT_EQ(button->GetButton()->getColor(), kWhite);
}

// The touch starts at half size, one tick too early, and is still down when the button becomes
// ready.
TEST_F(MessageWaitButtonTest, ATapBeforeItIsReadyDoesNothing) {
    button->tick(0.05f);
    button->tick(0.05f);
    ASSERT_EQ(button->GetState(), MessageWaitButton::kStateShow);
    engine::Touch touch(1, kWaitPos);
    engine::TouchSet set{&touch};
    button->TouchesBegan(&set);
    // Still white, so the early press was not taken up.
    EXPECT_EQ(button->GetButton()->getColor(), kWhite);
    button->tick(0.05f);
    ASSERT_EQ(button->GetState(), MessageWaitButton::kStateWaitTap);
    // The touch began before the button was ready: its end does not fire it.
    button->TouchesEnded(&set);
    EXPECT_EQ(button->GetState(), MessageWaitButton::kStateWaitTap);
    EXPECT_FALSE(tapSoundPlayed());
    EXPECT_EQ(button->GetCapturedTouch(), nullptr);
}

// The tap only starts a wait; IsWaitDelete turns true after two ticks of 0.05, which make up the
// tenth, and not after the first.
TEST_F(MessageWaitButtonTest, ATapEndsItATenthLater) {
    untilWaitTap();
    engine::Touch touch(1, kWaitPos);
    engine::TouchSet set{&touch};
    button->TouchesBegan(&set);
    button->TouchesEnded(&set);
    ASSERT_EQ(button->GetState(), MessageWaitButton::kStateWaitInitDelete);
    // Waiting out the tenth: further taps change nothing.
    engine::Touch again(2, kWaitPos);
    engine::TouchSet second{&again};
    button->TouchesBegan(&second);
    button->TouchesEnded(&second);
    button->tick(0.05f);
    EXPECT_FALSE(button->IsWaitDelete());
    button->tick(0.05f);
    EXPECT_TRUE(button->IsWaitDelete());
}

} // namespace
