// A touch the system cancels (a call, a gesture) releases whatever it held down and fires nothing:
// the main buttons, the share button and the tap buttons of the letter and the tutorial. The
// cancel comes the way the platform sends it, through the director.
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/core/Director.h"
#include "game/CSettings.h"
#include "game/common/MainButtonNode.h"
#include "game/common/MessageWaitButton.h"
#include "game/main/GameMainLayer.h"
#include "game/main/RemittanceNode.h"
#include "game/main/TutorialNode.h"
#include "game/story/OpeningNode.h"
#include "game/story/TalkNode.h"
#include "game/story/TalkNodeSerif.h"
#include "tests/game/RoomFixture.h"

namespace {

using engine::TouchPhase;

// The tint a button sprite has while it is held. The tests compare against it after a press and
// expect white again after a cancel.
constexpr engine::Color3B kPressed(128, 128, 128);

// Cancelled presses use touch id 1 and plain taps use id 2, so a tap that follows a cancel is a
// new touch to the room and not the old one carried on.
class TouchCancelTest : public RoomFixture {
protected:
    void SetUp() override { StartRoom(3, {"PlayEffectAsync", "SetNoticeInterval", "SendShareText"}); }
    // The record is filled in before Open, so the room starts from month 6 and not from a first
    // start. A failed ASSERT here leaves only this helper, and the calling test runs on.
    void OpenInFreePlay() {
        record()->m_month = 6;
        record()->m_timePause = int32_t(kNow);
        Open();
        frames(40);
        ASSERT_EQ(room->GetState(), GameMainLayer::kStateGame);
    }
    // Looks at the room's direct children only and returns the first whose real type is T, or
    // null. The pointer is borrowed: the room may drop the node in a later frame.
    template <class T> T* Child() const {
        for (engine::Node* n : room->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    // A node's position is in its parent's space, while touches are queued in world space, so the
    // parent does the conversion. The node must have a parent, as this is not checked.
    static engine::Vec2 WorldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Presses at the point, then the system cancels the touch.
    void PressAndCancel(engine::Vec2 at) {
        // A frame runs after each phase so that the press has been handled before its cancel is
        // queued.
        engine::Director::shared()->queueTouches(TouchPhase::Began, {{1, at}});
        frames(1);
        engine::Director::shared()->queueTouches(TouchPhase::Cancelled, {{1, at}});
        frames(1);
    }
    void Tap(engine::Vec2 at) {
        engine::Director::shared()->queueTouches(TouchPhase::Began, {{2, at}});
        frames(1);
        engine::Director::shared()->queueTouches(TouchPhase::Ended, {{2, at}});
        frames(1);
    }
    // Runs until the tap button of a node is ready for its tap.
    template <class T> T* WaitForTapButton(GameMainLayer::State state) {
        // The node is looked up again each round because it may not exist yet. After 2000 frames
        // without success the result is null, which callers must assert on before using it.
        for (int i = 0; i < 2000; ++i) {
            T* node = Child<T>();
            // The order matters: the node and its button are checked for null before the button's
            // state is read.
            if (room->GetState() == state && node && node->GetButton() &&
                node->GetButton()->GetState() == MessageWaitButton::kStateWaitTap)
                return node;
            frames(1);
        }
        return nullptr;
    }
};

TEST_F(TouchCancelTest, ACancelledTouchOnAMainButtonReleasesItAndFiresNothing) {
    OpenInFreePlay();
    // The close button is disabled in free play; it is pressable only under a pop-up.
    for (int button : {MainButtonNode::kButtonAlbum, MainButtonNode::kButtonMenu}) {
        SCOPED_TRACE("button " + std::to_string(button));
        engine::Sprite* sprite = room->GetMainButton()->GetButton(button);
        engine::Vec2 at = WorldOf(sprite);
        engine::Director::shared()->queueTouches(TouchPhase::Began, {{1, at}});
        frames(1);
        // Proves that the touch landed on the button. Without it, a press that missed would pass
        // the checks below.
        ASSERT_EQ(sprite->getColor(), kPressed) << "pressed";
        engine::Director::shared()->queueTouches(TouchPhase::Cancelled, {{1, at}});
        // A few frames leave time for a wrongly fired button to change the room's state or ask for
        // a sound.
        frames(3);
        EXPECT_EQ(room->GetState(), GameMainLayer::kStateGame);
        EXPECT_EQ(sprite->getColor(), engine::Color3B::white());
        // The press is held in two places, the button node's pressed pointer and the room's
        // captured touch, and the cancel has to clear both.
        EXPECT_EQ(room->GetMainButton()->GetPressedButton(), nullptr);
        EXPECT_EQ(room->GetCapturedTouch(), nullptr);
        // The calls are not cleared between the rounds, so zero in the second round covers both
        // buttons.
        EXPECT_EQ(host.CallsTo("PlayEffectAsync").size(), 0u);
    }
    // The buttons still work after a cancel.
    Tap(WorldOf(room->GetMainButton()->GetButton(MainButtonNode::kButtonMenu)));
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateMenu);
}

TEST_F(TouchCancelTest, ACancelledTouchOnTheShareButtonSharesNothing) {
    OpenInFreePlay();
    engine::Vec2 share = WorldOf(room->GetShareButton());
    engine::Director::shared()->queueTouches(TouchPhase::Began, {{1, share}});
    frames(1);
    // As with the main buttons, the dimmed colour shows that the share button took the press
    // before it is cancelled.
    ASSERT_EQ(room->GetShareButton()->getColor(), kPressed);
    engine::Director::shared()->queueTouches(TouchPhase::Cancelled, {{1, share}});
    frames(3);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateGame);
    EXPECT_EQ(room->GetShareButton()->getColor(), engine::Color3B::white());
    EXPECT_TRUE(host.CallsTo("SendShareText").empty());
    EXPECT_TRUE(host.CallsTo("PlayEffectAsync").empty());
}

TEST_F(TouchCancelTest, ACancelledTouchOnTheLettersAndTheTutorialsButtonsTapsNeither) {
    Open(); // a first start: the opening, the title, the letter, the tutorial
    // The opening's three wait buttons: the first one's press is cancelled, then each is tapped.
    bool cancelled = false;
    // The comparison relies on the numeric order of the states: the loop runs on through the
    // states up to the opening and stops at the first one beyond it. The limit of 60 * 120 = 7200
    // frames keeps a stuck opening from hanging the test.
    for (int i = 0; i < 60 * 120 && room->GetState() <= GameMainLayer::kStateOpening; ++i) {
        // Fetched again each round, since a tap can take the opening on to another button or end
        // it.
        OpeningNode* opening = room->GetOpening();
        MessageWaitButton* wait = opening ? opening->GetWaitButton() : nullptr;
        if (!wait || wait->GetState() != MessageWaitButton::kStateWaitTap) {
            frames(1);
            continue;
        }
        if (!cancelled) {
            PressAndCancel(WorldOf(wait->GetButton()));
            // Half a second at 60 frames a second: a press wrongly taken as a tap would have moved
            // the button out of WaitTap by now.
            frames(30);
            EXPECT_EQ(wait->GetState(), MessageWaitButton::kStateWaitTap) << "not tapped";
            EXPECT_EQ(wait->GetButton()->getColor(), engine::Color3B::white());
            cancelled = true;
        }
        Tap(WorldOf(wait->GetButton()));
        frames(1);
    }
    // Fails if the loop ran out without meeting a button that was ready, in which case nothing
    // above was tested.
    EXPECT_TRUE(cancelled);
    // The first talk: a cancelled press on its line's button does not go on; taps do.
    cancelled = false;
    for (int i = 0; i < 60 * 120 && room->GetState() <= GameMainLayer::kStateTalk; ++i) {
        TalkNode* talk = room->GetTalk();
        TalkNodeSerif* line = talk ? talk->GetSerif() : nullptr;
        MessageWaitButton* wait = line ? line->GetWaitButton() : nullptr;
        if (!wait || wait->GetState() != MessageWaitButton::kStateWaitTap) {
            frames(1);
            continue;
        }
        if (!cancelled) {
            PressAndCancel(WorldOf(wait->GetButton()));
            frames(30);
            EXPECT_EQ(wait->GetState(), MessageWaitButton::kStateWaitTap) << "not tapped";
            EXPECT_EQ(wait->GetButton()->getColor(), engine::Color3B::white());
            // The same serif object is still shown, so the talk has not gone on to its next line.
            EXPECT_EQ(talk->GetSerif(), line);
            cancelled = true;
        }
        Tap(WorldOf(wait->GetButton()));
        frames(1);
    }
    EXPECT_TRUE(cancelled);
    RemittanceNode* letter = WaitForTapButton<RemittanceNode>(GameMainLayer::kStateRemittance);
    ASSERT_NE(letter, nullptr);
    const MessageWaitButton* button = letter->GetButton();
    PressAndCancel(WorldOf(button->GetButton()));
    frames(30);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateRemittance);
    EXPECT_EQ(button->GetState(), MessageWaitButton::kStateWaitTap) << "not tapped";
    EXPECT_EQ(button->GetButton()->getColor(), engine::Color3B::white());
    // The record of a first start holds no money, so any amount here would mean that the cancelled
    // press had been taken.
    EXPECT_EQ(record()->m_money, 0) << "the letter has not paid";
    Tap(WorldOf(button->GetButton()));
    // Tap runs two frames, enough for the button to leave WaitTap. The tutorial below is reached
    // only because this tap lets the letter go.
    EXPECT_EQ(button->GetState(), MessageWaitButton::kStateWaitInitDelete) << "a real tap still works";

    TutorialNode* tutorial = WaitForTapButton<TutorialNode>(GameMainLayer::kStateTutorial);
    ASSERT_NE(tutorial, nullptr);
    // The variable now points to the tutorial's button. The letter's must not be used from here
    // on, as its node may be gone.
    button = tutorial->GetButton();
    PressAndCancel(WorldOf(button->GetButton()));
    frames(30);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateTutorial);
    EXPECT_EQ(button->GetState(), MessageWaitButton::kStateWaitTap);
    EXPECT_EQ(button->GetButton()->getColor(), engine::Color3B::white());
}

TEST_F(TouchCancelTest, TheSystemsCancelOfEveryTouchReleasesThePressedButton) {
    OpenInFreePlay();
    engine::Sprite* menu = room->GetMainButton()->GetButton(MainButtonNode::kButtonMenu);
    engine::Director::shared()->queueTouches(TouchPhase::Began, {{1, WorldOf(menu)}});
    frames(1);
    ASSERT_EQ(menu->getColor(), kPressed);
    // Called directly, without a touch or a frame, so the colour has to be back by the time the
    // call returns.
    room->TouchCancel(); // what the application's broadcast calls
    EXPECT_EQ(menu->getColor(), engine::Color3B::white());
    // The same touch id still ends on the button after the cancel. The room must have forgotten
    // the press, or this would open the menu.
    engine::Director::shared()->queueTouches(TouchPhase::Ended, {{1, WorldOf(menu)}});
    frames(2);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateGame) << "the end after the cancel fires nothing";
}

} // namespace
