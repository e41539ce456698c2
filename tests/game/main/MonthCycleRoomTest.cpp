// The month cycle as the room plays it: the title, the letter and its money, the tutorial, the
// month's end; and a kill at the wrong moment never pays a month's money or a bonus twice.
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/services/KeyValueStore.h"
#include "game/CSettings.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "game/main/StatusBarNode.h"
#include "tests/game/RoomFixture.h"

#include <algorithm>

namespace {

// Plays a real room frame by frame and checks what a month leaves in the record, on the status bar
// and in the host's call log. Each test takes a fresh record or writes one, then lets PlayUntil
// run the room until its predicate holds; a negative result means it never did. A kill is
// KillAndRestart, preceded by EnterBackground or Save, so the restarted room has just the saved
// record to go by. The host's log runs on across restarts until host.Clear, which the letter
// counts rely on.
class MonthCycleRoomTest : public RoomFixture {
protected:
    MonthCycleRoomTest() : RoomFixture(5, 3000) {}
    void SetUp() override { StartRoom(11, {"PlayEffectAsync"}); }
    std::vector<std::string> LookedUp(const std::string& prefix) {
        std::vector<std::string> keys;
        for (const HostCall& c : host.CallsTo("LocalizedString")) {
            const std::string key = c.args[0].text.value_or("");
            // rfind from position 0 can match just at the start, so this is a starts-with test.
            if (key.rfind(prefix, 0) == 0) keys.push_back(key);
        }
        return keys;
    }
};

TEST_F(MonthCycleRoomTest, TheFirstMonthFromTitleToTheNextMonthsTitle) {
    Open();
    std::vector<int> states;
    int shownBeforeGame = -1;
    // The predicate also records: it keeps the run of states without consecutive repeats, and the
    // highest amount shown in sub-state 3, after the payment. If that sub-state were never
    // sampled, the -1 would stay and fail the check below.
    ASSERT_GE(PlayUntil([&] {
                  int s = room->GetState();
                  if (states.empty() || states.back() != s) states.push_back(s);
                  if (s == GameMainLayer::kStateRemittance && room->GetSubState() == 3)
                      shownBeforeGame = std::max(shownBeforeGame, room->GetStatusBar()->GetMoneyShown());
                  return s == GameMainLayer::kStateGame;
              }),
              0);
    // Captures states by reference, so after the clear below it answers for the second stretch of
    // play.
    auto seen = [&](int s) { return std::find(states.begin(), states.end(), s) != states.end(); };
    EXPECT_TRUE(seen(GameMainLayer::kStateBeginMonth));
    EXPECT_TRUE(seen(GameMainLayer::kStateRemittance));
    EXPECT_TRUE(seen(GameMainLayer::kStateTutorial)) << "month 4 has the tutorial";
    // The signature's key shares the prefix, so each letter adds two entries: the month's text,
    // then the signature.
    EXPECT_EQ(LookedUp("RemittanceText"), (std::vector<std::string>{"RemittanceText1", "RemittanceText_2"}));
    EXPECT_EQ(record()->m_money, 10000);
    EXPECT_GT(shownBeforeGame, 0);
    EXPECT_LT(shownBeforeGame, 10000) << "counted up, not set at once";
    EXPECT_EQ(room->GetStatusBar()->GetMoneyShown(), 10000);

    // Free play to the month's 30 points, then the month's end and the next month's title.
    states.clear();
    ASSERT_GE(PlayUntil(
                  [&] {
                      int s = room->GetState();
                      if (states.empty() || states.back() != s) states.push_back(s);
                      return record()->m_month == 5 && s == GameMainLayer::kStateBeginMonth;
                  },
                  60 * 600),
              0);
    EXPECT_TRUE(seen(GameMainLayer::kStateEndMonth));
    EXPECT_EQ(record()->m_point, 0);
    EXPECT_EQ(room->GetMaxPoint(), 100);
    // The states since the clear are kept, so the tutorial check covers the end of month 4 as well
    // as the start of month 5.
    ASSERT_GE(PlayUntil([&] {
                  int s = room->GetState();
                  if (states.back() != s) states.push_back(s);
                  return s == GameMainLayer::kStateGame;
              }),
              0);
    EXPECT_FALSE(seen(GameMainLayer::kStateTutorial)) << "no tutorial after the first month";
    // Entries 0 and 1 are month 4's text and signature, so 2 is month 5's text.
    EXPECT_EQ(LookedUp("RemittanceText").at(2), "RemittanceText2");
}

TEST_F(MonthCycleRoomTest, MarchsLetterIsTheTwelfth) {
    record()->m_month = 3;
    record()->m_gameState = 1; // the month's opening sequence had not finished
    record()->m_timePause = int32_t(kNow);
    Open();
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    // Texts are numbered from April: month 4 gives 1, month 6 gives 3, and month 3 wraps round to
    // 12.
    EXPECT_EQ(LookedUp("RemittanceText").at(0), "RemittanceText12");
    EXPECT_EQ(record()->m_money, 10000);
}

TEST_F(MonthCycleRoomTest, AKillDuringTheLetterReplaysTheMonthsOpeningAndPaysOnce) {
    record()->m_month = 6;
    record()->m_money = 2500;
    record()->m_gameState = 1;
    record()->m_timePause = int32_t(kNow);
    Open();
    // Up to the letter waiting for its tap, then the app goes away and is killed.
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateRemittance; }), 0);
    room->EnterBackground();
    EXPECT_EQ(record()->m_gameState, 1);
    KillAndRestart();
    EXPECT_EQ(record()->m_money, 2500) << "the month's money was not paid yet";
    // Forgets the letter looked up before the first kill, so the counts below cover the replay
    // alone.
    host.Clear();
    // Killed again just after the payment, while the money still counts up on the status bar.
    ASSERT_GE(PlayUntil([&] {
                  return room->GetState() == GameMainLayer::kStateRemittance && room->GetSubState() == 3;
              }),
              0);
    EXPECT_EQ(LookedUp("RemittanceText"), (std::vector<std::string>{"RemittanceText3", "RemittanceText_2"}));
    room->EnterBackground();
    EXPECT_EQ(record()->m_gameState, 0) << "the money is paid: the month's opening is over";
    // Both ends of the count are saved, 2500 and 2500 + 10000 = 12500, so a restarted status bar
    // can go on counting without a second payment.
    EXPECT_EQ(record()->m_moneyCountFrom, 2500);
    EXPECT_EQ(record()->m_moneyCountTo, 12500);
    KillAndRestart();
    EXPECT_TRUE(room->GetStatusBar()->IsStateCountUp()) << "the count-up goes on where it was";
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    EXPECT_EQ(record()->m_money, 12500);
    EXPECT_EQ(LookedUp("RemittanceText").size(), 2u) << "no second letter";
}

TEST_F(MonthCycleRoomTest, ABonusPickedUpBeforeAKillIsPaidOnceAtTheNextStart) {
    record()->m_month = 9;
    record()->m_money = 700;
    record()->m_bonusType = 4; // picked up in the menu; the app died before the menu closed
    record()->m_timePause = int32_t(kNow);
    record()->Save();
    KillAndRestart();
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    EXPECT_EQ(record()->m_money, 10700);
    // The type moves from 4 to 3 with the payment (700 + 10000 = 10700), so the second start finds
    // nothing left to pay.
    EXPECT_EQ(record()->m_bonusType, 3);
    room->EnterBackground();
    KillAndRestart();
    ASSERT_GE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    EXPECT_EQ(record()->m_money, 10700) << "paid once";
}

} // namespace
