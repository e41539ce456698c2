// The opening and the ending as the room plays them: a new play-through's opening before the
// first talk, what a kill or a trip to the background at any point of them brings back, and the
// ending's order, its last page and its reset.
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/services/KeyValueStore.h"
#include "game/CSettings.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/common/MessageWaitButton.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "game/story/EndingNode1.h"
#include "game/story/EndingNode4.h"
#include "game/story/OpeningNode.h"
#include "game/story/TalkNode.h"
#include "tests/game/RoomFixture.h"

#include <algorithm>
#include <vector>

namespace {

// Plays the opening and the ending through a real room and checks which saved m_gameState brings
// back which scene: 4 a new play-through's opening, 2 the ending from its first step, 3 its last
// page. Tests move the room with PlayUntil, whose predicates also log states and steps, then leave
// with EnterBackground and often restart with KillAndRestart. The ending tests first write a
// finished month 3 with SaveBeforeTheEnding. Scene nodes are found by their tags on the room, and
// touches go in through the director, as a player's would.
class OpeningEndingRoomTest : public RoomFixture {
protected:
    OpeningEndingRoomTest() : RoomFixture(5, 6000) {}
    void SetUp() override { StartRoom(11, {"PlayEffectAsync", "OpenURL"}); }
    // A record left at the end of month 3: the ending from its first step, with money, items on
    // the floor and the little room already looked at in the album.
    void SaveBeforeTheEnding() {
        record()->m_month = 3;
        record()->m_money = 4321;
        record()->m_point = 0;
        // Makes the next start go into the ending instead of free play.
        record()->m_gameState = 2;
        record()->m_timePause = int32_t(kNow);
        // State 2 is what the reset must turn back into 1; starting from 1 would prove nothing.
        record()->SetGetCharState(7, 2);
        record()->AddSaveItemInfo(1, {60, 300});
        record()->AddSaveItemInfo(2, {250, 200});
        record()->Save();
        // The running room still holds its old state; the restart makes it read the record just
        // saved.
        KillAndRestart();
    }
    engine::Node* Tagged(int tag) const { return room->getChildByTag(tag); }
    // Each phase gets a frame of its own, so the press is handled before the release arrives. The
    // point is in world coordinates.
    void TapAt(engine::Vec2 at) {
        engine::Director* d = engine::Director::shared();
        d->queueTouches(engine::TouchPhase::Began, {{4, at}});
        frames(1);
        d->queueTouches(engine::TouchPhase::Ended, {{4, at}});
        frames(1);
    }
};

TEST_F(OpeningEndingRoomTest, AFirstStartPlaysTheOpeningThenTheFirstTalk) {
    Open();
    std::vector<int> states;
    ASSERT_GE(PlayUntil([&] {
                  int s = room->GetState();
                  if (states.empty() || states.back() != s) states.push_back(s);
                  return s == GameMainLayer::kStateInitTalk;
              }),
              0);
    // Guards the begin() + 4 below, which would run past the end of a shorter list.
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 4),
              (std::vector<int>{GameMainLayer::kStateWaitFadeIn, GameMainLayer::kStateInitOpening,
                                GameMainLayer::kStateOpening, GameMainLayer::kStateInitTalk}));
    EXPECT_EQ(room->GetOpening(), nullptr) << "removed once done";
    // The node is gone but the flag stays: IsOpening covers the first month's start too, which is
    // why leaving there also starts afresh.
    EXPECT_TRUE(room->IsOpening()) << "the opening lasts until the first letter";
    EXPECT_EQ(room->GetItems().size(), 30u);
    EXPECT_EQ(record()->m_month, 4);
}

TEST_F(OpeningEndingRoomTest, TheOpeningTakesTouchesOnlyThroughTheRoom) {
    Open();
    ASSERT_GE(PlayUntil([&] {
                  OpeningNode* o = room->GetOpening();
                  return o && o->GetWaitButton() &&
                         o->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap;
              }),
              0);
    // Taps anywhere but the button do nothing; the state stays where it was.
    engine::Director* d = engine::Director::shared();
    // All three points lie away from the button, which is tapped at (160, 80) below.
    for (engine::Vec2 at : {engine::Vec2(160, 240), engine::Vec2(20, 460), engine::Vec2(300, 20)}) {
        d->queueTouches(engine::TouchPhase::Began, {{3, at}});
        frames(1);
        d->queueTouches(engine::TouchPhase::Ended, {{3, at}});
        frames(1);
    }
    ASSERT_NE(room->GetOpening()->GetWaitButton(), nullptr);
    EXPECT_EQ(room->GetOpening()->GetWaitButton()->GetState(), MessageWaitButton::kStateWaitTap);
    EXPECT_EQ(room->GetSubState(), 0);
    // A tap on the button goes through the room to it.
    d->queueTouches(engine::TouchPhase::Began, {{3, {160, 80}}});
    frames(1);
    d->queueTouches(engine::TouchPhase::Ended, {{3, {160, 80}}});
    frames(1);
    // Either outcome proves the tap arrived: the button is already removed, or it has left its
    // waiting state.
    EXPECT_TRUE(!room->GetOpening()->GetWaitButton() ||
                room->GetOpening()->GetWaitButton()->GetState() != MessageWaitButton::kStateWaitTap);
}

// Whenever the app leaves during the opening or the first month's start (up to the letter), the
// next start is a new play-through: month and money from nothing, the 30 free items, the opening.
TEST_F(OpeningEndingRoomTest, LeavingDuringTheOpeningOrTheFirstLetterStartsAfresh) {
    struct Point {
        const char* name;
        int state;
        int subState; // -1 any
    };
    const Point points[] = {
        {"opening", GameMainLayer::kStateOpening, -1},
        {"first talk", GameMainLayer::kStateBeginMonth, -1},
        {"letter paid, counting up", GameMainLayer::kStateRemittance, 3},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        // Each round needs its own untouched record, saved before the restart; otherwise it would
        // begin from what the round before left behind.
        Close();
        ResetRecord();
        record()->Save();
        KillAndRestart();
        ASSERT_GE(PlayUntil([&] {
                      return room->GetState() == p.state &&
                             (p.subState < 0 || room->GetSubState() == p.subState);
                  }),
                  0);
        // Taken before leaving, so that the check below sees whether EnterBackground stamped a new
        // time.
        const int32_t pause = record()->m_timePause;
        room->EnterBackground();
        EXPECT_EQ(record()->m_gameState, 4);
        EXPECT_EQ(record()->m_timePause, pause) << "the spawn clock is not paused during the opening";
        // Empties the log so that a banner call found below can come just from the return to the
        // foreground.
        host.Clear();
        room->EnterForeground();
        EXPECT_TRUE(host.CallsTo("showAdBanner").empty()) << "the foreground skips Load";
        KillAndRestart();
        // The month reads 0 until the opening has played; by the first talk it is 4.
        EXPECT_EQ(record()->m_month, 0);
        EXPECT_EQ(record()->m_money, 0);
        ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateOpening; }), 0);
        EXPECT_EQ(room->GetItems().size(), 30u) << "only the new play-through's free items";
        // In the last round the letter's 10000 had already been paid, so 0 here shows that the
        // payment was dropped with the old play-through.
        EXPECT_EQ(record()->m_money, 0);
    }
}

TEST_F(OpeningEndingRoomTest, TheWholeEndingInOrderThenTheReset) {
    SaveBeforeTheEnding();
    std::vector<int> steps;
    std::vector<int> talk13States;
    int frames10 = 0;
    bool ending1KeptUntilTheLastPage = false;
    bool talk14OverEnding1 = false;
    ASSERT_GE(PlayUntil(
                  [&] {
                      // Outside the ending this returns false until a first step has been logged,
                      // so the wait for the ending goes on; afterwards it returns true on the
                      // first frame after the ending.
                      if (room->GetState() != GameMainLayer::kStateEnding) return !steps.empty();
                      int step = room->GetSubState();
                      if (steps.empty() || steps.back() != step) steps.push_back(step);
                      if (step == 1 && room->GetTalk()) {
                          EXPECT_EQ(room->GetTalk()->GetEventNo(), 13);
                          // Logged on each frame of the talk, so that even a single frame of
                          // fade-in would be found afterwards.
                          talk13States.push_back(room->GetTalk()->GetState());
                      }
                      if (step == 2) {
                          // The backdrop must still be fully opaque once the talk is over, or the
                          // room would show through between the two steps.
                          EXPECT_TRUE(room->GetTalk()->GetBackdrop()->isVisible())
                              << "no fade-in after talk 13";
                          EXPECT_EQ(room->GetTalk()->GetBackdrop()->getOpacity(), 255);
                      }
                      if (step == 7 && room->GetTalk()) {
                          EXPECT_EQ(room->GetTalk()->GetEventNo(), 14);
                          // Overwritten on each frame of the talk, so the last frame decides: the
                          // first node, tag 90, must still be there under talk 14.
                          talk14OverEnding1 = Tagged(90) != nullptr;
                      }
                      // Counts the frames spent in this step: 2 s at 60 frames a second is 120,
                      // and the check below allows two more for the frames at its edges.
                      if (step == 10) ++frames10;
                      if (step == 11) {
                          EXPECT_NE(Tagged(91), nullptr);
                      }
                      if (step == 15) {
                          EXPECT_NE(Tagged(92), nullptr);
                      }
                      if (step == 17) {
                          EXPECT_EQ(Tagged(92), nullptr)
                              << "the third node goes with the last page's arrival";
                          ending1KeptUntilTheLastPage = Tagged(90) != nullptr;
                      }
                      return false;
                  },
                  60 * 60 * 20),
              0);
    std::vector<int> all;
    for (int i = 0; i <= 18; ++i)
        all.push_back(i);
    // Only consecutive repeats were dropped, so equality with 0 to 18 means that no step was
    // skipped, revisited or played out of order.
    EXPECT_EQ(steps, all);
    EXPECT_EQ(std::count(talk13States.begin(), talk13States.end(), int(TalkNode::kStateFadeIn)), 0);
    EXPECT_TRUE(talk14OverEnding1);
    EXPECT_TRUE(ending1KeptUntilTheLastPage) << "the first node stays as the backdrop";
    EXPECT_GE(frames10, 120) << "2 s between the second cover and the second node";
    EXPECT_LE(frames10, 122);

    // The reset: a new play-through's record, saved as the start of its opening.
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateWaitFadeIn);
    // The ending's nodes hang on the room itself, so one left behind would lie over the new
    // opening.
    for (int tag : {90, 91, 92, 93, 99, 100})
        EXPECT_EQ(Tagged(tag), nullptr) << tag;
    EXPECT_EQ(record()->m_month, 0);
    EXPECT_EQ(record()->m_money, 0);
    EXPECT_EQ(record()->m_point, 0);
    EXPECT_EQ(record()->GetSaveItemInfoCount(), 0);
    EXPECT_EQ(record()->GetCharState(7), 1) << "new in the album again, though it had been looked at";
    EXPECT_EQ(record()->m_gameState, 4);
    EXPECT_TRUE(room->GetItems().empty());
    EXPECT_TRUE(room->GetVisitors().empty());
    // The goal is back to the first month's 30 points; it belongs to the room and has to follow
    // the record's reset.
    EXPECT_EQ(room->GetMaxPoint(), 30);

    // What was saved is what a start reads: the new play-through's opening on a fresh floor.
    KillAndRestart();
    EXPECT_EQ(record()->m_month, 0);
    EXPECT_EQ(record()->GetCharState(7), 1);
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateOpening; }), 0);
    EXPECT_EQ(room->GetItems().size(), 30u);
    EXPECT_EQ(record()->m_money, 0);
}

TEST_F(OpeningEndingRoomTest, LeavingDuringTheEndingResumesItAndTheLastPageWithinOneFrame) {
    SaveBeforeTheEnding();
    // Killed in the middle: the ending again from its first step, with the money and the floor.
    ASSERT_GE(
        PlayUntil([&] { return room->GetState() == GameMainLayer::kStateEnding && room->GetSubState() == 5; },
                  60 * 60 * 10),
        0);
    room->EnterBackground();
    EXPECT_EQ(record()->m_gameState, 2);
    KillAndRestart();
    EXPECT_EQ(room->GetItems().size(), 2u) << "the saved floor, nothing spawned";
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateEnding; }), 0);
    EXPECT_EQ(room->GetSubState(), 0);
    // Step 0 has no talk yet; the next frame creates it.
    frames(1);
    ASSERT_NE(room->GetTalk(), nullptr);
    EXPECT_EQ(room->GetTalk()->GetEventNo(), 13);
    EXPECT_EQ(record()->m_money, 4321);

    // On the last page, waiting for input: saved as 3; the next start rebuilds it in one frame.
    ASSERT_GE(PlayUntil([&] { return room->GetLastPage() && room->GetLastPage()->IsStateWaitInput(); },
                        60 * 60 * 20),
              0);
    room->EnterBackground();
    EXPECT_EQ(record()->m_gameState, 3);
    KillAndRestart();
    // Cleared after the restart, so the check for silence below covers just the rebuilding of the
    // last page.
    host.Clear();
    int frame = 0;
    // Steps single frames to stop on the very first one at step 17, where the page exists but has
    // not been rebuilt yet. The limit of 100 keeps a room that never gets there from looping
    // forever.
    while (!(room->GetState() == GameMainLayer::kStateEnding && room->GetSubState() == 17) && frame < 100) {
        frames(1);
        ++frame;
    }
    ASSERT_EQ(room->GetSubState(), 17);
    ASSERT_NE(room->GetLastPage(), nullptr);
    EXPECT_TRUE(room->GetLastPage()->IsFast());
    EXPECT_FALSE(room->GetLastPage()->IsStateWaitInput());
    frames(1);
    EXPECT_TRUE(room->GetLastPage()->IsStateWaitInput()) << "rebuilt within one frame";
    // The resume flag must drop once the page waits for input, and the room must be visible again
    // by then.
    EXPECT_FALSE(room->IsResumeEndingWait());
    EXPECT_TRUE(host.CallsTo("PlayEffectAsync").empty()) << "silently";
    EXPECT_TRUE(room->isVisible());

    // Through the room: review any number of times, then continue ends the ending.
    frames(2);
    engine::Sprite* review = room->GetLastPage()->GetReviewButton();
    // A button's position is relative to its parent, while touches are queued in world
    // coordinates.
    engine::Vec2 reviewAt = review->getParent()->convertToWorldSpace(review->getPosition());
    engine::Sprite* cont = room->GetLastPage()->GetContinueButton();
    engine::Vec2 continueAt = cont->getParent()->convertToWorldSpace(cont->getPosition());
    // A press on continue that the system cancels fires nothing.
    engine::Director::shared()->queueTouches(engine::TouchPhase::Began, {{5, continueAt}});
    frames(1);
    engine::Director::shared()->queueTouches(engine::TouchPhase::Cancelled, {{5, continueAt}});
    frames(1);
    // White means that no pressed tint is left, and the unchanged state below that the page did
    // not start to leave.
    EXPECT_EQ(cont->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(room->GetLastPage()->GetState(), EndingNode4::kStateShowSerif);
    for (int i = 0; i < 3; ++i)
        TapAt(reviewAt);
    EXPECT_EQ(host.CallsTo("OpenURL").size(), 3u);
    // Review opens a page through the host and leaves the step at 17, so it can be tapped again;
    // continue alone moves the ending on.
    EXPECT_EQ(room->GetSubState(), 17);
    TapAt(continueAt);
    // Gives the page up to 40 frames to leave, and stops on the first frame of the reset so that
    // the next state can be checked one frame later.
    for (int i = 0; i < 40 && room->GetState() == GameMainLayer::kStateEnding; ++i)
        frames(1);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateWaitFadeIn) << "the reset";
    EXPECT_EQ(record()->m_gameState, 4);
    frames(1);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateInitOpening) << "at once the new opening";
}

// A page that never reports its wait would hang the frame if it were ticked until it does.
TEST_F(OpeningEndingRoomTest, TheLastPagesRebuildIsCappedPerFrame) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::shared()->runWithScene(scene);
    EndingNode4* fast = EndingNode4::create(true);
    scene->addChild(fast);
    // The return value is the number of ticks used. A fast page waits for input after 18 of them,
    // which fits into a single frame's cap.
    EXPECT_EQ(GameMainLayer::TickLastPageFast(fast, 1.0f / 60), 18);
    EXPECT_TRUE(fast->IsStateWaitInput());
    EndingNode4* slow = EndingNode4::create(false); // 15 s of pauses: far beyond the cap
    scene->addChild(slow);
    // The slow page uses up the cap and is still not waiting: the loop gives up for this frame
    // instead of running on.
    EXPECT_EQ(GameMainLayer::TickLastPageFast(slow, 1.0f / 60), GameMainLayer::kMaxLastPageTicks);
    EXPECT_FALSE(slow->IsStateWaitInput());
}

// Leaving at any step: the opening saves a new play-through (4), the ending its start (2) until the
// last page waits (3), and the reset the next opening (4); never free play (0).
TEST_F(OpeningEndingRoomTest, EveryStepOfTheOpeningAndTheEndingSavesWhatResumesIt) {
    Open();
    std::vector<std::pair<int, int>> seen;
    ASSERT_GE(PlayUntil([&] {
                  OpeningNode* o = room->GetOpening();
                  if (room->GetState() == GameMainLayer::kStateOpening && o) {
                      // State and step together name a point of the opening, since the same step
                      // number may occur in more than one state.
                      std::pair<int, int> at{o->GetState(), o->GetStep()};
                      if (seen.empty() || seen.back() != at) {
                          seen.push_back(at);
                          room->EnterBackground();
                          EXPECT_EQ(record()->m_gameState, 4) << at.first << "/" << at.second;
                          // Coming back at once lets the same play-through go on, so one run can
                          // try leaving at each point.
                          room->EnterForeground();
                      }
                  }
                  return room->GetState() == GameMainLayer::kStateInitTalk;
              }),
              0);
    EXPECT_GE(seen.size(), 12u + 21u) << "every step of both scenes";

    SaveBeforeTheEnding();
    std::vector<int> steps;
    bool waited = false;
    ASSERT_GE(PlayUntil(
                  [&] {
                      if (room->GetState() != GameMainLayer::kStateEnding) return !steps.empty();
                      int step = room->GetSubState();
                      bool waiting = room->GetLastPage() && room->GetLastPage()->IsStateWaitInput();
                      // The last page starts to wait while the step stays at 17, yet the saved
                      // value changes from 2 to 3 there. So the first waiting frame is tried as
                      // well as each new step; waited keeps that to one extra try.
                      if (steps.empty() || steps.back() != step || (waiting && !waited)) {
                          // The extra try for the waiting page adds no step, which keeps the count
                          // below at 19, for steps 0 to 18.
                          if (steps.empty() || steps.back() != step) steps.push_back(step);
                          waited = waited || waiting;
                          room->EnterBackground();
                          EXPECT_EQ(record()->m_gameState, waiting ? 3 : 2) << "step " << step;
                          // Leaving must not move the month on: it stays 3 until the reset.
                          EXPECT_EQ(record()->m_month, 3);
                          room->EnterForeground();
                      }
                      return false;
                  },
                  60 * 60 * 20),
              0);
    EXPECT_TRUE(waited);
    EXPECT_EQ(steps.size(), 19u);
    // The loop stopped on the first frame after the ending, so this leaves before the new opening
    // has begun.
    room->EnterBackground();
    EXPECT_EQ(record()->m_gameState, 4) << "after the reset";
}

} // namespace
