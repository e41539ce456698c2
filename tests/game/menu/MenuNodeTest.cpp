// The menu pop-up: its fades and title, its screen, the switches and links, the bonus, and the
// touches it must not act on. Driven through the room's real input path, or alone where the node
// itself is the question.
#include "game/menu/MenuNode.h"

#include "engine/nodes/Scene.h"
#include "game/common/BonusGetNode.h"
#include "game/main/StatusBarNode.h"
#include "tests/game/RoomFixture.h"

#include <cmath>

namespace {

// Design coordinates of the menu's elements (their places are given from the top).
constexpr engine::Vec2 kSound{288, 480 - 32};
// The screen is 480 high and y counts up from the bottom, so a place d from the top is at 480 - d:
// this row, 88 from the top, is at y 392.
constexpr engine::Vec2 kNoticeRow{160, 480 - 88};
constexpr engine::Vec2 kReviewRow{160, 480 - 160};
constexpr engine::Vec2 kAppListRow{160, 480 - 232};
constexpr engine::Vec2 kBonus{160, 480 - 316};
// The app list row is 64 high around 232, so it ends 264 from the top, and 16 points of slack take
// it to 280; 290 is past that. A bonus is 80 high around 316 and starts at 276, so this point
// suits only a menu without one.
constexpr engine::Vec2 kNowhere{160, 480 - 290}; // the gap above the bonus panel
const engine::Color3B kDim(128, 128, 128), kWhite(255, 255, 255);

class MenuTest : public PopupRoomTest {
protected:
    // Asked of the room each time, because the answer is null before the menu opens and again once
    // it has gone. A pointer kept across a close would dangle.
    MenuNode* menu() const { return room->GetMenu(); }
    // Presses the menu button and waits until the menu is idle and the close button can be
    // pressed; the frames it took.
    int OpenMenu() {
        Tap(kMenuButton);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_NE(menu(), nullptr);
        // Until gives a negative number when the condition is not met in time. Both conditions are
        // needed: the close button is entry 1, and it lights up a little after the menu turns
        // idle.
        return Until([&] { return menu() && menu()->IsStateIdle() && ButtonOpacities()[1] == 255; });
    }
    void CloseMenu() {
        Tap(kCloseButton);
        // A failure here ends only this helper, not the test that called it.
        ASSERT_GE(Until([&] { return room->GetMenu() == nullptr; }), 0);
    }
};

TEST_F(MenuTest, OpensBehindAFadeBuildsItsScreenUnderTheCoverAndDropsTheTitle) {
    ResumeAt(5);
    Tap(kMenuButton);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateMenu);
    EXPECT_EQ(ButtonOpacities(), (std::vector<int>{127, 127, 127})) << "nothing to press while it opens";
    EXPECT_EQ(SoundsOf("se02"), 1);

    // The value -1 means "not seen yet", so each event is recorded once, at the first frame where
    // it holds.
    int frame = 0, builtAt = -1, coverGoneAt = -1;
    float titleStart = 0;
    // The checks run before the frame is stepped, so the frame number counts the frames since the
    // tap. The limit of 120 is about three times the 39 frames expected.
    for (; frame < 120 && !menu()->IsStateIdle(); ++frame) {
        if (builtAt < 0 && !menu()->GetScreenSprites().empty()) {
            builtAt = frame;
            // The rows may appear only while the cover is fully opaque, or the player would see
            // them pop in.
            EXPECT_EQ(menu()->GetCover()->getOpacity(), 255) << "built under the full cover";
            EXPECT_FALSE(menu()->GetTitle()->isVisible());
        }
        if (coverGoneAt < 0 && !menu()->GetCover()->isVisible()) {
            coverGoneAt = frame;
            // Read in the very frame the cover goes, before the title has begun to drop; a frame
            // later the height would be lower.
            titleStart = menu()->GetTitle()->getPosition().y;
            EXPECT_EQ(SoundsOf("se03"), 1);
        }
        frames(1);
    }
    ASSERT_TRUE(menu()->IsStateIdle());
    // 0.25 s to cover, 0.25 s to uncover, 0.15 s of the title's drop, and a frame or so per step.
    EXPECT_GE(builtAt, 15);
    // At 60 frames a second 0.25 s is 15 frames. The lower bound is exact and the upper one allows
    // for the extra frames between steps.
    EXPECT_LE(builtAt, 15 + 5);
    EXPECT_GE(coverGoneAt, 30);
    EXPECT_LE(coverGoneAt, 30 + 8);
    // 0.25 + 0.25 + 0.15 = 0.65 s, which is 39 frames.
    EXPECT_GE(frame, 39);
    EXPECT_LE(frame, 39 + 10);
    EXPECT_FLOAT_EQ(titleStart, 456 + 48) << "the title starts 48 above its place";
    EXPECT_FLOAT_EQ(menu()->GetTitle()->getPosition().y, 456);
    // The buttons are updated a frame after the menu turns idle, so their opacities are read only
    // after one more.
    frames(1);
    EXPECT_EQ(ButtonOpacities(), (std::vector<int>{255, 255, 127}));
}

TEST_F(MenuTest, TheScreenIsLaidOutAsDrawnAndTheSwitchesShowTheSettings) {
    ResumeAt(9);
    // Set before the menu opens, because the menu decides from the record whether to show a bonus.
    record()->m_bonusType = 2;
    OpenMenu();
    struct Element {
        // The rect is the sprite's cut-out in the texture, not its place on the screen. The first
        // entry is a single pixel stretched to 320 x 360 around (160, 180), so it fills the screen
        // from the top edge down to 360.
        engine::Rect rect;
        engine::Vec2 posFromTop;
        engine::Size scale;
    } const expected[] = {
        {{240, 656, 1, 1}, {160, 180}, {320, 360}}, {{232, 672, 288, 64}, {160, 88}, {1, 1}},
        {{232, 744, 288, 64}, {160, 160}, {1, 1}},  {{232, 816, 288, 64}, {160, 232}, {1, 1}},
        {{232, 896, 288, 72}, {160, 316}, {1, 1}},  {{168, 456, 96, 48}, {64, 24}, {1, 1}},
        {{127, 455, 34, 34}, {288, 32}, {1, 1}},    {{127, 495, 34, 34}, {48, 88}, {1, 1}},
    };
    const auto& sprites = menu()->GetScreenSprites();
    // The loop indexes both lists together, so the sizes must agree first. The bonus is not among
    // these sprites and is checked separately below.
    ASSERT_EQ(sprites.size(), std::size(expected));
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sprites[i]->getTextureRect(), expected[i].rect);
        // Turns the distance from the top into y: the title at 24 becomes 456.
        EXPECT_EQ(sprites[i]->getPosition(),
                  engine::Vec2(expected[i].posFromTop.x, 480 - expected[i].posFromTop.y));
        EXPECT_FLOAT_EQ(sprites[i]->getScaleX(), expected[i].scale.width);
        EXPECT_FLOAT_EQ(sprites[i]->getScaleY(), expected[i].scale.height);
    }
    ASSERT_NE(menu()->GetBonus(), nullptr);
    EXPECT_EQ(menu()->GetBonus()->getTextureRect(), engine::Rect(0, 256, 80, 80));
    // Started beyond any real position, so the first frame replaces both.
    float low = 1e9f, high = -1e9f;
    // 200 frames are a little over three seconds, which must hold at least one full bob for both
    // ends to be seen. Around y 164 these are 160 and 168.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        low = std::min(low, menu()->GetBonus()->getPosition().y);
        high = std::max(high, menu()->GetBonus()->getPosition().y);
    }
    EXPECT_NEAR(low, kBonus.y - 4, 0.2f) << "bobs 4 points either way";
    EXPECT_NEAR(high, kBonus.y + 4, 0.2f);

    // Each mark has two pictures side by side in the texture: on at x 127 and off at x 87. The
    // four cases cover each combination, so a mark that followed the wrong setting would show.
    struct Switches {
        bool sound, notice;
        engine::Rect soundRect, noticeRect;
    } const cases[] = {
        {true, true, {127, 455, 34, 34}, {127, 495, 34, 34}},
        {false, true, {87, 455, 34, 34}, {127, 495, 34, 34}},
        {true, false, {127, 455, 34, 34}, {87, 495, 34, 34}},
        {false, false, {87, 455, 34, 34}, {87, 495, 34, 34}},
    };
    for (const Switches& c : cases) {
        record()->m_settingSound = c.sound;
        record()->m_isNotice = c.notice;
        // The record is written directly here, past the menu's own touch handling, so the marks
        // must be told to read it again.
        menu()->UpdateButtonState();
        EXPECT_EQ(menu()->GetSoundButton()->getTextureRect(), c.soundRect);
        EXPECT_EQ(menu()->GetNoticeMark()->getTextureRect(), c.noticeRect);
    }
}

TEST_F(MenuTest, SoundSwitchedTwiceIsAsItWasButStillSavedWhenTheMenuGoes) {
    ResumeAt(5);
    OpenMenu();
    // Opening the menu has already clicked, so later counts are compared with this one and not
    // with zero.
    const int clicks = SoundsOf("se02");
    Tap(kSound);
    EXPECT_FALSE(record()->m_settingSound);
    EXPECT_EQ(SoundsOf("se02"), clicks) << "the click follows the switch: off, so silent";
    Tap(kSound);
    EXPECT_TRUE(record()->m_settingSound);
    EXPECT_EQ(SoundsOf("se02"), clicks + 1);
    // The flag records that a switch was tapped, not that a value differs: on, off and on again
    // still counts as changed.
    EXPECT_TRUE(menu()->IsChanged());
    const size_t saves = Saves();
    Tap(kCloseButton);
    ASSERT_GE(Until([&] { return room->GetMenu() == nullptr; }), 0);
    EXPECT_EQ(Saves(), saves + 1) << "saved once as the menu went";
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateGame);
}

TEST_F(MenuTest, TheSwitchesPersistAcrossARestart) {
    ResumeAt(5);
    OpenMenu();
    Tap(kSound);
    Tap(kNoticeRow);
    EXPECT_FALSE(record()->m_settingSound);
    EXPECT_FALSE(record()->m_isNotice);
    EXPECT_EQ(menu()->GetNoticeMark()->getTextureRect(), engine::Rect(87, 495, 34, 34));
    CloseMenu();
    // The record is read back from storage here, so only what the menu saved as it closed can
    // survive.
    KillAndRestart();
    EXPECT_FALSE(record()->m_settingSound);
    EXPECT_FALSE(record()->m_isNotice);
    // The restarted room needs some frames before it takes a tap on its menu button.
    frames(40);
    OpenMenu();
    EXPECT_EQ(menu()->GetSoundButton()->getTextureRect(), engine::Rect(87, 455, 34, 34));
    EXPECT_EQ(menu()->GetNoticeMark()->getTextureRect(), engine::Rect(87, 495, 34, 34));
}

TEST_F(MenuTest, RowsFireWhenReleasedOnThemAndASlideBetweenRowsDoesNothing) {
    ResumeAt(5);
    OpenMenu();
    // One touch from press to release, with the host calls it should cause: urls for the review
    // row, appLists for the app list row. noticeOff tells whether the reminder ends switched off.
    struct Gesture {
        const char* name;
        engine::Vec2 from;
        std::vector<engine::Vec2> moves;
        engine::Vec2 to;
        size_t urls, appLists;
        bool noticeOff;
    } const cases[] = {
        {"ReviewRow", kReviewRow, {}, kReviewRow, 1, 0, false},
        {"AppListRow", kAppListRow, {}, kAppListRow, 0, 1, false},
        {"NoticeRow", kNoticeRow, {}, kNoticeRow, 0, 0, true},
        {"NoticeRowsMarginBelow", {160, 480 - 122}, {}, {160, 480 - 122}, 0, 0, true},
        {"ReviewSlidToAppList", kReviewRow, {kAppListRow}, kAppListRow, 0, 0, false},
        {"NoticeSlidToReview", kNoticeRow, {kReviewRow}, kReviewRow, 0, 0, false},
        {"OffAndBackOn", kReviewRow, {kNowhere, kReviewRow}, kReviewRow, 0, 0, false},
        {"Nowhere", kNowhere, {}, kNowhere, 0, 0, false},
    };
    for (const Gesture& g : cases) {
        SCOPED_TRACE(g.name);
        // The notice gestures switch the reminder off, so each round starts by switching it on and
        // clearing the counted calls.
        record()->m_isNotice = true;
        menu()->UpdateButtonState();
        host.Clear();
        Press(g.from);
        for (engine::Vec2 p : g.moves)
            Move(p);
        Release(g.to);
        EXPECT_EQ(host.CallsTo("OpenURL").size(), g.urls);
        EXPECT_EQ(host.CallsTo("ShowMyAppWebView").size(), g.appLists);
        EXPECT_EQ(record()->m_isNotice, !g.noticeOff);
        // A gesture clicks once exactly when it does something. For ReviewSlidToAppList all three
        // results are empty, so no sound is expected either.
        const bool fired = g.urls + g.appLists > 0 || g.noticeOff;
        EXPECT_EQ(SoundsOf("se02"), fired ? 1 : 0);
        EXPECT_EQ(menu()->GetPressedSprite(), nullptr);
        for (const engine::Sprite* s :
             {menu()->GetNoticeRow(), menu()->GetNoticeMark(), menu()->GetReviewRow(),
              menu()->GetAppListRow(), menu()->GetSoundButton()})
            EXPECT_EQ(s->getColor(), kWhite);
    }
    // Held, the row and (for the reminder row) its mark are dimmed.
    Press(kNoticeRow);
    EXPECT_EQ(menu()->GetNoticeRow()->getColor(), kDim);
    EXPECT_EQ(menu()->GetNoticeMark()->getColor(), kDim);
    // Sliding off lifts the dimming at once, while the finger is still down.
    Move(kNowhere);
    EXPECT_EQ(menu()->GetNoticeRow()->getColor(), kWhite);
    EXPECT_EQ(menu()->GetNoticeMark()->getColor(), kWhite);
    Release(kNowhere);
}

TEST_F(MenuTest, TouchesDuringTheFadesAreIgnored) {
    ResumeAt(5);
    Tap(kMenuButton);
    // Opening: the screen is up and the cover fades away.
    ASSERT_GE(Until([&] { return !menu()->GetScreenSprites().empty(); }), 0);
    // The uncovering lasts 15 frames. Three here and two for each tap make seven, so both taps
    // fall inside the fade.
    frames(3);
    Tap(kSound);
    Tap(kReviewRow);
    EXPECT_TRUE(record()->m_settingSound);
    EXPECT_TRUE(host.CallsTo("OpenURL").empty());
    ASSERT_GE(Until([&] { return menu()->IsStateIdle() && ButtonOpacities()[1] == 255; }), 0);
    // Closing: the cover fades in over the screen.
    Tap(kCloseButton);
    frames(3);
    // The rows are still there under the cover, so the taps below are ignored because of the fade
    // and not because there is nothing to hit.
    ASSERT_FALSE(menu()->GetScreenSprites().empty());
    Tap(kSound);
    Tap(kReviewRow);
    EXPECT_TRUE(record()->m_settingSound);
    EXPECT_TRUE(host.CallsTo("OpenURL").empty());
    EXPECT_FALSE(menu()->IsChanged());
}

TEST_F(MenuTest, TheBonusTappedInTheMenuPaysTenThousandOnceWhenItCloses) {
    ResumeAt(9, 700);
    record()->m_bonusType = 2;
    // The room is already open, so the main button is told as well; its mark then starts from the
    // same bonus type as the record.
    room->GetMainButton()->SetBonusType(2);
    OpenMenu();
    ASSERT_NE(menu()->GetBonus(), nullptr);
    // The bonus bobs, so its position is read at the moment of each touch.
    Press(menu()->GetBonus()->getPosition());
    EXPECT_EQ(menu()->GetBonus()->getColor(), kDim);
    Release(menu()->GetBonus()->getPosition());
    EXPECT_EQ(menu()->GetBonus(), nullptr) << "the bonus is taken off at once";
    EXPECT_EQ(menu()->GetPressedSprite(), nullptr);
    // Counts the frames since the bonus was released: one here, two for the tap on the close
    // button, then those that Until reports.
    int frame = 1;
    frames(1);
    EXPECT_EQ(menu()->GetState(), MenuNode::kStateBonus);
    ASSERT_NE(menu()->GetBonusNode(), nullptr);
    // The type goes from 2, waiting, to 4, picked up, and to 3 once paid. The middle step is what
    // lets a restart tell that money is still owed.
    EXPECT_EQ(record()->m_bonusType, 4) << "picked up, not paid yet";
    EXPECT_FALSE(room->GetMainButton()->GetMenuBonusMark()->isVisible());
    EXPECT_EQ(record()->m_money, 700);
    // The close button waits for the presentation (0.5 + 2.0 + 0.15 s).
    ASSERT_EQ(ButtonOpacities()[1], 255);
    Tap(kCloseButton);
    frame += 2;
    // The tap on the close button during the presentation must not take the menu away, as the
    // presentation has to finish first.
    EXPECT_NE(room->GetMenu(), nullptr);
    frame += Until([&] { return menu()->IsStateIdle(); });
    // 0.5 + 2.0 + 0.15 = 2.65 s, which is 159 frames.
    EXPECT_GE(frame, 159);
    EXPECT_LE(frame, 159 + 8);
    EXPECT_EQ(menu()->GetBonusNode(), nullptr);
    EXPECT_EQ(record()->m_money, 700);
    CloseMenu();
    // The payment comes with the close: 700 + 10000.
    EXPECT_EQ(record()->m_money, 10700);
    EXPECT_EQ(record()->m_bonusType, 3);
    EXPECT_EQ(record()->GetItemState(18), 1) << "the bonus's album entry";
    // Long enough for a second payment to show and for the status bar to finish counting up.
    frames(300);
    EXPECT_EQ(record()->m_money, 10700) << "once";
    EXPECT_EQ(room->GetStatusBar()->GetMoneyShown(), 10700) << "counted up on the status bar";
}

TEST_F(MenuTest, ABonusPickedUpAndAKillBeforeTheMenuClosesIsPaidOnce) {
    ResumeAt(9, 700);
    record()->m_bonusType = 2;
    OpenMenu();
    Tap(menu()->GetBonus()->getPosition());
    // Half a second of the 2.65 s presentation, so the bonus is picked up but not yet paid.
    frames(30); // the presentation plays; the process dies before the menu closes
    KillAndRestart();
    ASSERT_GE(Until([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    // The menu never closed, so this payment comes from the restart finding the picked-up bonus in
    // the saved record.
    EXPECT_EQ(record()->m_money, 10700);
    EXPECT_EQ(record()->m_bonusType, 3);
    OpenMenu();
    EXPECT_EQ(menu()->GetBonus(), nullptr) << "not offered again";
    CloseMenu();
    room->EnterBackground();
    // A second restart, now with the bonus settled as type 3, must leave the money alone.
    KillAndRestart();
    ASSERT_GE(Until([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    EXPECT_EQ(record()->m_money, 10700) << "paid once";
}

TEST_F(MenuTest, AnUntappedBonusGoesWithTheScreen) {
    ResumeAt(9);
    record()->m_bonusType = 2;
    OpenMenu();
    const engine::Sprite* bonus = menu()->GetBonus();
    ASSERT_NE(bonus, nullptr);
    // Taken while the bonus still exists, because the sprite is gone once the screen is dropped.
    // The batch is read again before the menu itself is removed.
    const engine::Node* batch = bonus->getParent();
    Tap(kCloseButton);
    // The screen is dropped under the closing cover, some frames before the menu leaves the room.
    // The bonus has to go in that same step.
    ASSERT_GE(Until([&] { return menu()->GetScreenSprites().empty(); }), 0);
    EXPECT_EQ(menu()->GetBonus(), nullptr);
    EXPECT_TRUE(batch->getChildren().empty()) << "nothing floats over the room while the cover lifts";
    ASSERT_GE(Until([&] { return room->GetMenu() == nullptr; }), 0);
    EXPECT_EQ(record()->m_bonusType, 2) << "still waiting in the menu";
    EXPECT_TRUE(room->GetMainButton()->GetMenuBonusMark()->isVisible());
}

TEST_F(MenuTest, ACancelledTouchReleasesThePressAndFiresNothing) {
    ResumeAt(9);
    record()->m_bonusType = 2;
    OpenMenu();
    // The bonus moves only 4 points around kBonus and is 80 high, so the fixed point hits it at
    // any moment of its bob.
    for (engine::Vec2 p : {kSound, kNoticeRow, kReviewRow, kAppListRow, kBonus, kCloseButton}) {
        SCOPED_TRACE(p.y);
        host.Clear();
        Press(p);
        CancelTouch(p);
        frames(2);
        EXPECT_EQ(menu()->GetPressedSprite(), nullptr);
        EXPECT_EQ(room->GetMainButton()->GetPressedButton(), nullptr);
        // Matters most for the close button: had it fired, the menu would have started to close
        // and would no longer be idle.
        EXPECT_TRUE(menu()->IsStateIdle());
        EXPECT_NE(menu()->GetBonus(), nullptr);
        EXPECT_EQ(SoundsOf("se02"), 0);
        EXPECT_TRUE(host.CallsTo("OpenURL").empty());
        EXPECT_TRUE(host.CallsTo("ShowMyAppWebView").empty());
        for (const engine::Sprite* s :
             {menu()->GetNoticeRow(), menu()->GetNoticeMark(), menu()->GetSoundButton()})
            EXPECT_EQ(s->getColor(), kWhite);
        EXPECT_EQ(Saves(), 0u);
    }
    EXPECT_TRUE(record()->m_settingSound);
    EXPECT_TRUE(record()->m_isNotice);
    EXPECT_EQ(record()->m_bonusType, 2);
    // The room still takes the next touch.
    Tap(kSound);
    EXPECT_FALSE(record()->m_settingSound);
}

// The node alone: the record is saved as the menu enters WaitDelete, never by its destructor,
// which also runs when the program ends.
TEST_F(MenuTest, SavesWhenItEntersWaitDeleteAndNotWhenDeleted) {
    engine::Scene* scene = runScene();
    // Opens a menu with no room around it and taps its sound switch, since only a changed menu has
    // something to save. The scene holds the node, so the returned pointer is good until
    // removeFromParent.
    auto openAlone = [&] {
        MenuNode* node = MenuNode::create(false, nullptr);
        scene->addChild(node, 20);
        for (int i = 0; i < 120 && !node->IsStateIdle(); ++i) {
            // No room drives this node, so the test ticks it by hand and then runs the frame's
            // actions.
            node->tick(1.0f / 60);
            frames(1);
        }
        EXPECT_TRUE(node->IsStateIdle());
        engine::Touch touch(1, kSound);
        node->TouchBegan(&touch);
        node->TouchEnded(&touch);
        EXPECT_TRUE(node->IsChanged());
        return node;
    };
    MenuNode* dropped = openAlone();
    size_t saves = Saves();
    dropped->removeFromParent();
    // A frame passes before the count is read, so that a release put off to the end of the frame
    // has happened too.
    frames(1);
    EXPECT_EQ(Saves(), saves) << "deleting the node saves nothing";

    // The record still has the sound as the first node left it, so this tap switches it back. The
    // menu counts as changed either way.
    MenuNode* closed = openAlone();
    // Counted afresh after the first node, so the checks below concern only this one.
    saves = Saves();
    // Destroy only starts the closing; the node has to be ticked on until it reports WaitDelete.
    closed->Destroy();
    for (int i = 0; i < 120 && !closed->IsWaitDelete(); ++i) {
        EXPECT_EQ(Saves(), saves) << "not before WaitDelete, frame " << i;
        closed->tick(1.0f / 60);
        frames(1);
    }
    ASSERT_TRUE(closed->IsWaitDelete());
    // Exactly one save, made on entering WaitDelete. The count after the removal below shows that
    // deleting the node adds no second one.
    EXPECT_EQ(Saves(), saves + 1);
    closed->removeFromParent();
    frames(1);
    EXPECT_EQ(Saves(), saves + 1);
}

} // namespace
