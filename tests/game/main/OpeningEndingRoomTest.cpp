// The opening and the ending as the room plays them: a new play-through's opening before the
// first talk, what a kill or a trip to the background at any point of them brings back, and the
// ending's order, its last page and its reset.
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/services/KeyValueStore.h"
#include "game/CSettings.h"
#include "game/main/AutoPlayer.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "game/main/MessageWaitButton.h"
#include "game/story/OpeningNode.h"
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kNow = 1800000000;

class OpeningEndingRoomTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameClock::SetSimulated(kNow);
        GameRandom::Seed(11);
        host.AnswerVoid("PlayEffectAsync");
        host.AnswerVoid("OpenURL");
        host.Strings({});
        CSettings::sharedSettings()->Load(); // a first launch on the fresh data directory
        Reset();
    }
    void TearDown() override {
        Close();
        GameTest::TearDown();
        Reset();
        GameClock::UseSystem();
    }
    static void Reset() {
        CSettings* s = CSettings::sharedSettings();
        s->m_month = s->m_gameState = s->m_money = s->m_point = s->m_bonusType = 0;
        s->m_moneyCountFrom = s->m_moneyCountTo = s->m_timePause = 0;
        s->m_saveItemInfo.clear();
    }
    CSettings* record() { return CSettings::sharedSettings(); }
    void Open() {
        engine::Scene* scene = GameMainLayer::scene();
        engine::Director::shared()->runWithScene(scene);
        room = engine::RefPtr<GameMainLayer>(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)));
    }
    void Close() {
        room.reset();
        engine::Director::shared()->reset();
        engine::AutoreleasePool::shared().drain();
    }
    // The process dies: nothing more is saved; the next start reads what the store holds.
    void KillAndRestart() {
        Close();
        Reset();
        engine::KeyValueStore::purgeShared();
        record()->Load();
        Open();
    }
    // Frames with the built-in player tapping the wait buttons, until `done` or the limit.
    template <class Done> int PlayUntil(Done done, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            player.Step();
            frames(1);
        }
        return -1;
    }
    engine::RefPtr<GameMainLayer> room;
    AutoPlayer player{5};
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
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 4),
              (std::vector<int>{GameMainLayer::kStateWaitFadeIn, GameMainLayer::kStateInitOpening,
                                GameMainLayer::kStateOpening, GameMainLayer::kStateInitTalk}));
    EXPECT_EQ(room->GetOpening(), nullptr) << "removed once done";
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
        Close();
        Reset();
        record()->Save();
        KillAndRestart();
        ASSERT_GE(PlayUntil([&] {
                      return room->GetState() == p.state &&
                             (p.subState < 0 || room->GetSubState() == p.subState);
                  }),
                  0);
        const int32_t pause = record()->m_timePause;
        room->EnterBackground();
        EXPECT_EQ(record()->m_gameState, 4);
        EXPECT_EQ(record()->m_timePause, pause) << "the spawn clock is not paused during the opening";
        host.Clear();
        room->EnterForeground();
        EXPECT_TRUE(host.CallsTo("showAdBanner").empty()) << "the foreground skips Load";
        KillAndRestart();
        EXPECT_EQ(record()->m_month, 0);
        EXPECT_EQ(record()->m_money, 0);
        ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateOpening; }), 0);
        EXPECT_EQ(room->GetItems().size(), 30u) << "only the new play-through's free items";
        EXPECT_EQ(record()->m_money, 0);
    }
}

} // namespace
