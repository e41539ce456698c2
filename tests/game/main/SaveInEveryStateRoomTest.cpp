// A trip to the background in any state of the room, then the process killed: the next start
// resumes where the player was. And the two promises a kill must not break: the month's bonus is
// offered and paid at most once, and a bought item is never charged without being on the floor.
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/common/ItemInfoDefine.h"
#include "game/main/ItemInfoBase.h"
#include "game/story/EndingNode4.h"
#include "tests/game/RoomFixture.h"

#include <vector>

namespace {

using L = GameMainLayer;

// The record a case starts from.
enum class Start { kFirst, kFreePlay, kMonthEnd, kMarchEnd, kResumedTalk, kResumedEnding, kResumedLastPage };

class SaveInEveryStateTest : public PopupRoomTest {
protected:
    // The built-in player from seed 5, and time enough to reach any state.
    SaveInEveryStateTest() : PopupRoomTest(5, 20000) {}

    // A fresh store holding the record a start begins from.
    void Begin(Start start) {
        Close();
        ResetRecord();
        CSettings* s = record();
        s->m_timePause = int32_t(kNow);
        switch (start) {
        case Start::kFirst:
            s->m_timePause = 0;
            break;
        case Start::kFreePlay:
            s->m_month = 8;
            s->m_money = 20000;
            break;
        case Start::kMonthEnd: // the month's points reached, its bonus paid
            s->m_month = 8;
            s->m_money = 15000;
            s->m_point = 400;
            s->m_bonusType = 3;
            s->AddSaveItemInfo(0, {60, 300});
            s->AddSaveItemInfo(2, {250, 200});
            break;
        case Start::kMarchEnd:
            s->m_month = 3;
            s->m_money = 3000;
            s->m_point = 700;
            break;
        case Start::kResumedTalk:
            s->m_month = 6;
            s->m_money = 2500;
            s->m_gameState = 1;
            break;
        case Start::kResumedEnding:
        case Start::kResumedLastPage:
            s->m_month = 3;
            s->m_money = 3000;
            s->m_gameState = start == Start::kResumedEnding ? 2 : 3;
            break;
        }
        s->Save();
        KillAndRestart();
    }
    // Kills and starts again; the state the room goes to once its fade-in has passed.
    int RestartAndLeaveTheFade() {
        KillAndRestart();
        Until([&] { return room->GetState() != L::kStateWaitFadeIn; }, 120);
        return room->GetState();
    }
};

struct StateCase {
    const char* name;
    Start start;
    int state;
    int subState;   // -1 any
    int pushButton; // pressed in free play to get there (1 album, 3 menu), 0 none
    int saved;
};

constexpr Start kFirst = Start::kFirst, kFreePlay = Start::kFreePlay, kMonthEnd = Start::kMonthEnd,
                kMarchEnd = Start::kMarchEnd, kResumedTalk = Start::kResumedTalk,
                kResumedEnding = Start::kResumedEnding, kResumedLastPage = Start::kResumedLastPage;
constexpr int kLastPageWaits = 99; // a sub-state that stands for the last page waiting for input

const StateCase kStateCases[] = {
    {"first start, before the fade", kFirst, L::kStateWaitFadeIn, -1, 0, 4},
    {"the opening's first frame", kFirst, L::kStateInitOpening, -1, 0, 4},
    {"the opening", kFirst, L::kStateOpening, -1, 0, 4},
    {"the first talk's first frame", kFirst, L::kStateInitTalk, -1, 0, 4},
    {"the first talk", kFirst, L::kStateTalk, -1, 0, 4},
    {"the first title's first frame", kFirst, L::kStateInitBeginMonth, -1, 0, 4},
    {"the first title", kFirst, L::kStateBeginMonth, -1, 0, 4},
    {"the first letter's first frame", kFirst, L::kStateInitRemittance, -1, 0, 4},
    {"the first letter, unpaid", kFirst, L::kStateRemittance, 1, 0, 4},
    {"the first letter, paid", kFirst, L::kStateRemittance, 3, 0, 4},
    {"the tutorial's first frame", kFirst, L::kStateInitTutorial, -1, 0, 0},
    {"the tutorial", kFirst, L::kStateTutorial, -1, 0, 0},
    {"free play after the tutorial", kFirst, L::kStateGame, -1, 0, 0},
    {"resumed free play, before the fade", kFreePlay, L::kStateWaitFadeIn, -1, 0, 0},
    {"free play", kFreePlay, L::kStateGame, -1, 0, 0},
    {"the menu's first frame", kFreePlay, L::kStateInitMenu, -1, 3, 0},
    {"the menu", kFreePlay, L::kStateMenu, -1, 3, 0},
    {"the album's first frame", kFreePlay, L::kStateInitAlbum, -1, 1, 0},
    {"the album", kFreePlay, L::kStateAlbum, -1, 1, 0},
    {"the month's end, first frame", kMonthEnd, L::kStateInitEndMonth, -1, 0, 0},
    {"the month's end card", kMonthEnd, L::kStateEndMonth, -1, 0, 0},
    {"the next month's talk, first frame", kMonthEnd, L::kStateInitTalk, -1, 0, 1},
    {"the next month's talk", kMonthEnd, L::kStateTalk, -1, 0, 1},
    {"the next month's title, first frame", kMonthEnd, L::kStateInitBeginMonth, -1, 0, 1},
    {"the next month's title", kMonthEnd, L::kStateBeginMonth, -1, 0, 1},
    {"the next month's letter, first frame", kMonthEnd, L::kStateInitRemittance, -1, 0, 1},
    {"the next month's letter, unpaid", kMonthEnd, L::kStateRemittance, 1, 0, 1},
    {"the next month's letter, paid", kMonthEnd, L::kStateRemittance, 3, 0, 0},
    {"March's end card", kMarchEnd, L::kStateEndMonth, -1, 0, 0},
    {"the ending's first frame", kMarchEnd, L::kStateInitEnding, -1, 0, 2},
    {"the ending's first talk", kMarchEnd, L::kStateEnding, 1, 0, 2},
    {"resumed talk, before the fade", kResumedTalk, L::kStateWaitFadeIn, -1, 0, 1},
    {"resumed ending, before the fade", kResumedEnding, L::kStateWaitFadeIn, -1, 0, 2},
    {"resumed last page, before the fade", kResumedLastPage, L::kStateWaitFadeIn, -1, 0, 3},
    {"resumed last page, the ending's first frame", kResumedLastPage, L::kStateInitEnding, -1, 0, 3},
    {"resumed last page, being rebuilt", kResumedLastPage, L::kStateEnding, 16, 0, 3},
    {"the last page waiting", kResumedLastPage, L::kStateEnding, kLastPageWaits, 0, 3},
};

TEST_F(SaveInEveryStateTest, EveryRoomStateSavedAndRestartedResumesThere) {
    for (const StateCase& c : kStateCases) {
        SCOPED_TRACE(c.name);
        Begin(c.start);
        const auto there = [&] {
            if (room->GetState() != c.state) return false;
            if (c.subState == kLastPageWaits)
                return room->GetLastPage() && room->GetLastPage()->IsStateWaitInput();
            return c.subState < 0 || room->GetSubState() == c.subState;
        };
        if (c.pushButton) {
            ASSERT_GE(Until([&] { return room->GetState() == L::kStateGame; }), 0);
            room->MainButtonNodeDelegatePushButton(c.pushButton); // as the button does
            if (!there()) frames(1);
        } else {
            ASSERT_GE(PlayUntil(there), 0);
        }
        ASSERT_TRUE(there());
        const int month = record()->m_month, money = record()->m_money;
        room->EnterBackground();
        EXPECT_EQ(record()->m_gameState, c.saved);
        const int resumed = RestartAndLeaveTheFade();
        switch (c.saved) {
        case 4: // a new play-through: month and money from nothing, its opening first
            EXPECT_EQ(resumed, L::kStateInitOpening);
            EXPECT_EQ(record()->m_month, 4);
            EXPECT_EQ(record()->m_money, 0);
            EXPECT_EQ(room->GetItems().size(), 30u);
            break;
        case 1: // the month's talk again, its money still to come
            EXPECT_EQ(resumed, L::kStateInitTalk);
            EXPECT_EQ(record()->m_month, month);
            EXPECT_EQ(record()->m_money, money);
            break;
        case 0:
            EXPECT_EQ(resumed, L::kStateGame);
            EXPECT_EQ(record()->m_month, month);
            break;
        case 2:
        case 3:
            EXPECT_EQ(resumed, L::kStateInitEnding);
            EXPECT_EQ(room->IsResumeEndingWait(), c.saved == 3);
            EXPECT_EQ(record()->m_month, 3);
            EXPECT_EQ(record()->m_money, money);
            break;
        default:
            ADD_FAILURE() << "no such saved state";
        }
    }
}

// Killed in any frame of the month's end (its bonus already paid), the next start may give the
// player an item or two before the month ends again: the bonus is not offered again, and the next
// month begins with the money the month ended with.
TEST_F(SaveInEveryStateTest, AKillInAnyFrameOfTheMonthsEndNeverOffersOrPaysItsBonusAgain) {
    Begin(Start::kMonthEnd);
    ASSERT_GE(PlayUntil([&] { return room->GetState() == L::kStateInitEndMonth; }), 0);
    int cardFrames = PlayUntil([&] { return room->GetState() == L::kStateInitTalk; });
    ASSERT_GT(cardFrames, 60) << "the card shows for well over a second";
    for (int f = 0; f <= cardFrames; ++f) {
        SCOPED_TRACE(f);
        Begin(Start::kMonthEnd);
        ASSERT_GE(PlayUntil([&] { return room->GetState() == L::kStateInitEndMonth; }), 0);
        for (int i = 0; i < f; ++i) {
            player.Step();
            frames(1);
        }
        const size_t floor = room->GetItems().size();
        const int money = record()->m_money;
        room->EnterBackground();
        KillAndRestart();
        EXPECT_EQ(room->GetItems().size(), floor) << "the floor as it was";
        EXPECT_EQ(record()->m_money, money);
        ASSERT_GE(Until([&] { return room->GetState() != L::kStateWaitFadeIn; }), 0);
        if (room->GetState() == L::kStateGame) {
            // The player takes the nearest item at once; it reaches the bar before the month ends.
            ASSERT_FALSE(room->GetItems().empty());
            ItemInfoBase* item = room->GetItems().front().get();
            Tap(item->GetPosition());
            ASSERT_GE(Until([&] { return room->GetState() != L::kStateGame; }, 200), 0);
            EXPECT_NE(record()->m_bonusType, 1) << "offered again in the album";
            EXPECT_NE(record()->m_bonusType, 2) << "offered again in the menu";
        }
        ASSERT_GE(PlayUntil([&] { return room->GetState() == L::kStateInitRemittance; }), 0);
        EXPECT_EQ(record()->m_month, 9);
        EXPECT_EQ(record()->m_money, 15000) << "nothing paid between the month's end and the letter";
        EXPECT_EQ(record()->m_bonusType, 0) << "the new month's bonus is still to come";
    }
}

// Killed in any frame of a bought item's landing, the money and the floor agree: the item is
// there, where it lands, and its price is taken once.
TEST_F(SaveInEveryStateTest, AKillInAnyFrameOfABoughtItemsLandingKeepsTheItemItsMoneyPaidFor) {
    int type = -1;
    for (int t = 0; t < ItemInfoDefine::GetItemTypeCount() && type < 0; ++t)
        if (ItemInfoDefine::GetPrice(t) > 0 && ItemInfoDefine::IsFloorType(t)) type = t;
    ASSERT_GE(type, 0);
    const int price = ItemInfoDefine::GetPrice(type);
    for (int f = 0;; ++f) {
        SCOPED_TRACE(f);
        Begin(Start::kFreePlay);
        ASSERT_GE(Until([&] { return room->GetState() == L::kStateGame; }), 0);
        const size_t before = room->GetItems().size();
        room->SpawnItemInfo(type, false);
        ItemInfoBase* bought = room->GetItems().back().get();
        const engine::Vec2 lands = bought->GetRestPosition();
        frames(f);
        const bool landed = bought->IsStateIdle();
        EXPECT_EQ(record()->m_money, 20000 - price);
        room->EnterBackground();
        KillAndRestart();
        EXPECT_EQ(record()->m_money, 20000 - price) << "charged once";
        ASSERT_EQ(room->GetItems().size(), before + 1) << "the bought item is on the floor";
        EXPECT_EQ(room->GetItems().back()->GetType(), type);
        EXPECT_EQ(room->GetItems().back()->GetPosition(),
                  engine::Vec2(float(int(lands.x)), float(int(lands.y))));
        if (landed) break;
        ASSERT_LT(f, 60) << "lands within half a second";
    }
}

// Pictures that go missing from some step of the ending on: every talk and presentation that
// cannot be made is skipped, and the ending still ends in the new play-through's start.
TEST_F(SaveInEveryStateTest, AnEndingWhosePicturesAreMissingGoesOnToItsEnd) {
    const std::filesystem::path empty = dataDir() / "no-pictures"; // goes with the data directory
    std::filesystem::create_directories(empty);
    for (int from : {0, 4, 10, 14, 16}) {
        SCOPED_TRACE(from);
        engine::FileUtils::shared()->setResourceRoot(PENNOW_ASSETS_DIR);
        Begin(Start::kResumedEnding);
        ASSERT_GE(
            PlayUntil([&] { return room->GetState() == L::kStateEnding && room->GetSubState() == from; }), 0);
        engine::FileUtils::shared()->setResourceRoot(empty.string());
        engine::TextureCache::shared()->removeAllTextures();
        std::vector<int> steps;
        ASSERT_GE(PlayUntil(
                      [&] {
                          if (room->GetState() == L::kStateEnding &&
                              (steps.empty() || steps.back() != room->GetSubState()))
                              steps.push_back(room->GetSubState());
                          return room->GetState() == L::kStateWaitFadeIn;
                      },
                      60 * 60),
                  0);
        EXPECT_EQ(steps.back(), 18) << "through to the last step";
        EXPECT_EQ(room->GetLastPage(), nullptr);
        EXPECT_EQ(record()->m_month, 0);
        EXPECT_EQ(record()->m_gameState, 4) << "saved as the next play-through's start";
    }
    engine::FileUtils::shared()->setResourceRoot(PENNOW_ASSETS_DIR);
    engine::TextureCache::shared()->removeAllTextures();
}

} // namespace
