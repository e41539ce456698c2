// The room's talk scenes: every month opens with its own talk, the room changes only behind the
// backdrop, touches in the talk reach only the talk, and a kill at any moment from the month's end
// to the letter's payment replays the month's talk and pays the month's money once.
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "game/CSettings.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/main/EventCharInfo.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "game/main/StatusBarNode.h"
#include "game/story/TalkNode.h"
#include "game/story/TalkNodeSerif.h"
#include "tests/game/RoomFixture.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

class TalkRoomTest : public RoomFixture {
protected:
    TalkRoomTest() : RoomFixture(9, 60 * 300) {}
    void SetUp() override { StartRoom(3, {"PlayEffectAsync"}); }
    // The app goes away and dies there; the next start reads what the store holds.
    void BackgroundKillAndRestart() {
        // EnterBackground writes the record, so it has to come before the kill; the restarted room
        // can only resume from what was stored by then.
        room->EnterBackground();
        KillAndRestart();
    }
    // Returns the text keys the game asked the host for, in call order and with repeats kept. The
    // tests use this as the trace of which lines were played.
    std::vector<std::string> LookedUp(const std::string& prefix) const {
        std::vector<std::string> keys;
        for (const HostCall& c : host.CallsTo("LocalizedString")) {
            const std::string key = c.args[0].text.value_or("");
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a "starts with" test.
            if (key.rfind(prefix, 0) == 0) keys.push_back(key);
        }
        return keys;
    }
    // The keys a complete talk asks for, numbered from 1: Keys(2, 12) runs from TalkEvent2_1 to
    // TalkEvent2_12. Comparing it with LookedUp fails on a skipped, repeated or misplaced line
    // alike.
    static std::vector<std::string> Keys(int event, int lines) {
        std::vector<std::string> keys;
        for (int n = 1; n <= lines; ++n)
            keys.push_back("TalkEvent" + std::to_string(event) + "_" + std::to_string(n));
        return keys;
    }
    // A record in month `month` whose points are all collected: the month ends at once.
    void MonthAboutToEnd(int month, int money) {
        record()->m_month = month;
        record()->m_money = money;
        // Enough for month 4, the one month the tests here pass in. Month 5 has a goal of 100, so
        // a test that starts from a later month needs its own number.
        record()->m_point = 30;
        record()->m_timePause = int32_t(kNow);
        Open();
    }
};

// The events count from April: month 4 plays event 1 and month 12 event 9, then month 1 goes on
// with event 10 and month 3 ends with event 12.
struct MonthCase {
    int month;
    int event;
    int lines;
};
// GoogleTest prints a failing case's parameter through this operator; without it the message would
// show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const MonthCase& c) {
    return os << "month" << c.month;
}

// Month 4 plays event 1 ... month 3 event 12; the number of lines of each.
const MonthCase kMonths[] = {{4, 1, 1},   {5, 2, 12},  {6, 3, 14},  {7, 4, 17},  {8, 5, 16},  {9, 6, 16},
                             {10, 7, 15}, {11, 8, 20}, {12, 9, 14}, {1, 10, 13}, {2, 11, 12}, {3, 12, 12}};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TalkRoomMonth : public TalkRoomTest, public ::testing::WithParamInterface<MonthCase> {};

// Starts straight at the month's talk through saved state 1, so no earlier month has to be played.
// The money must still be 0 during the talk and 10000 in free play, which places the payment after
// the talk.
TEST_P(TalkRoomMonth, OpensWithItsTalkThenItsTitle) {
    const MonthCase c = GetParam();
    record()->m_month = c.month;
    record()->m_gameState = 1;
    record()->m_timePause = int32_t(kNow);
    Open();
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateTalk; }), 0);
    TalkNode* talk = room->GetTalk();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->GetEventNo(), c.event);
    EXPECT_EQ(talk->getZOrder(), 100);
    EXPECT_EQ(record()->m_money, 0);
    // Waits for any state other than the talk, so the next check sees the state that follows
    // directly. Waiting for the title itself would let a detour through another state go
    // unnoticed.
    ASSERT_GE(PlayUntil([&] { return room->GetState() != GameMainLayer::kStateTalk; }), 0);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateInitBeginMonth);
    // A null pointer shows only that the room has let go of the talk; the loop below also makes
    // sure that no talk node is left among its children.
    EXPECT_EQ(room->GetTalk(), nullptr);
    EXPECT_EQ(LookedUp("TalkEvent"), Keys(c.event, c.lines));
    for (engine::Node* child : room->getChildren())
        EXPECT_EQ(dynamic_cast<TalkNode*>(child), nullptr) << "removed from the room";
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    EXPECT_EQ(record()->m_money, 10000);
}

INSTANTIATE_TEST_SUITE_P(Months, TalkRoomMonth, ::testing::ValuesIn(kMonths),
                         [](const auto& info) { return "month" + std::to_string(info.param.month); });

TEST_F(TalkRoomTest, TheRoomChangesForTheNewMonthOnlyBehindTheBackdrop) {
    // April ends; May brings a new visitor, who must not show up before the backdrop covers the room.
    MonthAboutToEnd(4, 0);
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateEndMonth; }), 0);
    const size_t before = room->GetVisitors().size();
    // Counts the polls at which the number of visitors differs from the last one seen. Exactly one
    // change means that May's visitors all appear together.
    int changes = 0;
    // Can only turn from true to false, and would stay true if no visitor ever came; the check on
    // the number of changes rules that out.
    bool coveredAtChange = true;
    size_t last = before;
    // The condition also does the observing: it runs at every step up to free play, so a change is
    // judged while the backdrop is still in the state it had at that moment.
    ASSERT_GE(PlayUntil([&] {
                  if (room->GetVisitors().size() != last) {
                      ++changes;
                      last = room->GetVisitors().size();
                      TalkNode* talk = room->GetTalk();
                      coveredAtChange = coveredAtChange && talk && talk->GetBackdrop()->isVisible() &&
                                        talk->GetBackdrop()->getOpacity() == 255;
                  }
                  return room->GetState() == GameMainLayer::kStateGame;
              }),
              0);
    EXPECT_EQ(changes, 1);
    EXPECT_GT(room->GetVisitors().size(), before);
    EXPECT_TRUE(coveredAtChange);
    EXPECT_EQ(record()->m_month, 5);
    EXPECT_EQ(LookedUp("TalkEvent"), Keys(2, 12));
}

// The tapped point is where a floor item lies, so a touch leaking through to the room would
// collect the item and raise the points. The exact list of lines at the end shows that the taps
// skipped none of the talk either.
TEST_F(TalkRoomTest, TouchesDuringTheTalkReachOnlyTheTalk) {
    record()->m_month = 6;
    record()->m_gameState = 1;
    record()->m_timePause = int32_t(kNow);
    record()->AddSaveItemInfo(0, engine::Vec2(60, 200));
    Open();
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateTalk; }), 0);
    ASSERT_EQ(room->GetItems().size(), 1u);
    const engine::Vec2 item = room->GetItems().front()->GetPosition();
    engine::Director* director = engine::Director::shared();
    // Each round taps the item and then the stage, with a frame after each touch event so that
    // press and release arrive separately: four frames a round, up to 1200 in all. The loop stops
    // early if the talk ends, which the next check reports.
    for (int i = 0; i < 300 && room->GetState() == GameMainLayer::kStateTalk; ++i) {
        director->queueTouches(engine::TouchPhase::Began, {{3, item}});
        frames(1);
        director->queueTouches(engine::TouchPhase::Ended, {{3, item}});
        frames(1);
        director->queueTouches(engine::TouchPhase::Began, {{3, engine::Vec2(160, 240)}});
        frames(1);
        director->queueTouches(engine::TouchPhase::Ended, {{3, engine::Vec2(160, 240)}});
        frames(1);
    }
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateTalk) << "no tap on the stage skips the talk";
    EXPECT_EQ(room->GetItems().size(), 1u);
    EXPECT_TRUE(room->GetItems().front()->IsStateIdle()) << "the room's items stay where they are";
    EXPECT_EQ(record()->m_point, 0);
    // Its line's button goes on.
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateInitBeginMonth; }), 0);
    EXPECT_EQ(LookedUp("TalkEvent"), Keys(3, 14));
}

// Kills from the month's end to the letter's payment.
struct KillCase {
    const char* name;
    // Polled as the room plays; the kill comes at the first moment it returns true.
    std::function<bool(GameMainLayer*)> at;
    // The money was already paid when the app went away.
    bool paid;
};
std::ostream& operator<<(std::ostream& os, const KillCase& c) {
    return os << c.name;
}

// The order of the checks matters: the room holds no talk outside its talk state, so the pointer
// is tested before it is used.
bool TalkIn(GameMainLayer* room, int talkState) {
    return room->GetState() == GameMainLayer::kStateTalk && room->GetTalk() &&
           room->GetTalk()->GetState() == talkState;
}

// In the order the room passes through them. Only the last case is paid: the record already holds
// the money while the letter is still counting it.
const KillCase kKills[] = {
    {"EndCard", [](GameMainLayer* r) { return r->GetState() == GameMainLayer::kStateEndMonth; }, false},
    {"BetweenTheEndAndTheTalk",
     [](GameMainLayer* r) { return r->GetState() == GameMainLayer::kStateInitTalk; }, false},
    {"TalkFadeOut", [](GameMainLayer* r) { return TalkIn(r, TalkNode::kStateFadeOut); }, false},
    {"TalkLineWaiting",
     [](GameMainLayer* r) {
         // The talk can be in this state without a line to show, so the line is tested before its
         // state is read.
         return TalkIn(r, TalkNode::kStateTalk) && r->GetTalk()->GetSerif() &&
                r->GetTalk()->GetSerif()->GetState() == TalkNodeSerif::kStateWaitButton;
     },
     false},
    {"TalkFadeIn", [](GameMainLayer* r) { return TalkIn(r, TalkNode::kStateFadeIn); }, false},
    {"BetweenTheTalkAndTheTitle",
     [](GameMainLayer* r) { return r->GetState() == GameMainLayer::kStateInitBeginMonth; }, false},
    {"Title", [](GameMainLayer* r) { return r->GetState() == GameMainLayer::kStateBeginMonth; }, false},
    {"LetterWaiting",
     [](GameMainLayer* r) {
         return r->GetState() == GameMainLayer::kStateRemittance && r->GetSubState() == 1;
     },
     false},
    {"MoneyCounting",
     [](GameMainLayer* r) {
         // The room's state is the same as in the case above; sub-state 1 is the letter before
         // payment, 3 the letter after it.
         return r->GetState() == GameMainLayer::kStateRemittance && r->GetSubState() == 3;
     },
     true},
};

class TalkRoomKill : public TalkRoomTest, public ::testing::WithParamInterface<KillCase> {};

// Starts April's end with 500, so one payment of 10000 must leave 10500 wherever the kill falls. A
// second payment would show as 20500, a lost one as 500.
TEST_P(TalkRoomKill, ReplaysTheTalkUntilTheLetterHasPaidAndPaysOnce) {
    const KillCase c = GetParam();
    MonthAboutToEnd(4, 500);
    ASSERT_GE(PlayUntil([&] { return c.at(room.get()); }), 0);
    BackgroundKillAndRestart();
    EXPECT_EQ(record()->m_money, c.paid ? 10500 : 500);
    // Forgets the lookups made before the kill. Otherwise a kill late in the talk would leave its
    // lines in the list, and they would be counted together with the replay.
    host.Clear();
    ASSERT_GE(
        PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame && record()->m_month == 5; }),
        0);
    // Before the payment the talk plays again from its first line; after it, not at all.
    EXPECT_EQ(LookedUp("TalkEvent"), c.paid ? std::vector<std::string>{} : Keys(2, 12));
    EXPECT_EQ(LookedUp("RemittanceText").size(), c.paid ? 0u : 2u);
    // Lets the status bar settle before the last look at the money, so that a late second payment
    // would still be caught.
    ASSERT_GE(PlayUntil([&] { return room->GetStatusBar()->IsStateIdle(); }), 0);
    EXPECT_EQ(record()->m_money, 10500);
    EXPECT_EQ(record()->m_month, 5);
    EXPECT_EQ(room->GetMaxPoint(), 100);
}

// The second kill falls after the fade but before the talk has begun. The save made there must
// write 1 again; writing 0 would resume in free play and lose both the talk and its money. After
// two starts the 40 has grown by a single payment, to 10040.
TEST_F(TalkRoomTest, AKillAgainBeforeTheResumedTalkStartsStillBringsItBack) {
    record()->m_month = 8;
    record()->m_money = 40;
    record()->m_gameState = 1;
    record()->m_timePause = int32_t(kNow);
    Open();
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateInitTalk; }), 0);
    BackgroundKillAndRestart();
    EXPECT_EQ(record()->m_gameState, 1);
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    EXPECT_EQ(LookedUp("TalkEvent"), Keys(5, 16));
    EXPECT_EQ(record()->m_money, 10040);
}

INSTANTIATE_TEST_SUITE_P(Moments, TalkRoomKill, ::testing::ValuesIn(kKills),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
