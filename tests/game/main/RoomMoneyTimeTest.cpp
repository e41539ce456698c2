// The room's money and time rules, each by itself: every path that pays a picked-up bonus, the
// catch-up after time away, the points cap, the month end's reset of the bonus, where the bonus
// waits, no purchase while money counts up, the spawn interval's range and its reset after a
// purchase at the character.
#include "game/main/ItemInfoBase.h"
#include "game/main/StatusBarNode.h"
#include "game/menu/MenuNode.h"
#include "tests/game/RoomFixture.h"

#include <set>

namespace {

class RoomMoneyTimeTest : public PopupRoomTest {
protected:
    // A record resumed in free play of `month` with one item lying at `at`.
    void ResumeWithItem(int month, int type, engine::Vec2 at, int money = 0) {
        record()->AddSaveItemInfo(type, at);
        ResumeAt(month, money);
    }
    void Restart() {
        Close();
        ResetRecord();
    }
    // Picks up the first item and waits until it has reached the status bar.
    void CollectFirstItem() {
        const size_t before = room->GetItems().size();
        room->GetItem(room->GetItems()[0].get(), nullptr);
        ASSERT_GE(Until([&] { return room->GetItems().size() < before; }, 240), 0) << "never arrived";
    }
    static constexpr engine::Vec2 kFloorSpot{100, 300};
    // Inside the main character's body, clear of every main button and of the floor spot.
    static constexpr engine::Vec2 kOnCharacter{160, 230};
};

TEST_F(RoomMoneyTimeTest, APickedUpBonusIsPaidWhenThePopUpCloseIsPressedAndOnReturnToTheForeground) {
    // Closing the menu: the room resumes at the press and pays there, once.
    ResumeAt(9, 500);
    Tap(kMenuButton);
    ASSERT_GE(Until([&] { return room->GetMenu() && room->GetMenu()->IsStateIdle(); }), 0);
    frames(2);
    record()->m_bonusType = 4; // picked up in the menu, payment pending
    Tap(kCloseButton);
    EXPECT_EQ(record()->m_money, 10500) << "paid as the close button is pressed";
    EXPECT_EQ(record()->m_bonusType, 3);
    ASSERT_GE(Until([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    EXPECT_EQ(record()->m_money, 10500) << "and only once";

    // Back from the background with a payment pending (picked up just before leaving).
    Restart();
    ResumeAt(9, 700);
    room->EnterBackground();
    record()->m_bonusType = 4;
    room->EnterForeground();
    EXPECT_EQ(record()->m_money, 10700);
    EXPECT_EQ(record()->m_bonusType, 3);
    frames(1);
    EXPECT_TRUE(room->GetStatusBar()->IsStateCountUp()) << "the bonus is counted up on the status bar";
    room->EnterBackground();
    room->EnterForeground();
    EXPECT_EQ(record()->m_money, 10700) << "a paid bonus is not paid again";
}

TEST_F(RoomMoneyTimeTest, TimeAwayIsCaughtUpOnReturnOneSilentItemPerThreeToFifteenSeconds) {
    ResumeAt(5);
    ASSERT_TRUE(room->GetItems().empty());
    room->EnterBackground();
    GameClock::Advance(120);
    room->EnterForeground();
    const size_t placed = room->GetItems().size();
    // Two minutes at one item per 3 to 15 seconds (the first interval is 3).
    EXPECT_GE(placed, 8u);
    EXPECT_LE(placed, 30u);
    for (const auto& item : room->GetItems())
        EXPECT_TRUE(item->IsStateIdle()) << "placed at once";
    EXPECT_EQ(SoundsOf("se09"), 0) << "silently";
    EXPECT_LT(room->GetSpawnTime().m_time, 0.01) << "what is left of the time away is dropped";

    // An hour away fills the floor up to thirty and no further.
    room->EnterBackground();
    GameClock::Advance(3600);
    room->EnterForeground();
    EXPECT_EQ(room->GetItems().size(), 30u);
}

TEST_F(RoomMoneyTimeTest, TheMonthsPointsStopAtItsTarget) {
    // Month 5 needs 100; a 9-point item at 95 makes 100, not 104.
    ResumeWithItem(5, 13, kFloorSpot);
    record()->m_point = 95;
    CollectFirstItem();
    EXPECT_EQ(record()->m_point, 100);
}

TEST_F(RoomMoneyTimeTest, AnUnclaimedBonusAndItsMarkGoAtTheMonthsEnd) {
    record()->m_bonusType = 1; // offered in the album, never picked up
    ResumeWithItem(8, 0, kFloorSpot);
    ASSERT_TRUE(room->GetMainButton()->GetAlbumBonusMark()->isVisible());
    record()->m_point = room->GetMaxPoint() - 1;
    room->GetItem(room->GetItems()[0].get(), nullptr);
    ASSERT_GE(Until([&] { return room->GetState() == GameMainLayer::kStateEndMonth; }, 300), 0);
    EXPECT_EQ(record()->m_bonusType, 0);
    EXPECT_FALSE(room->GetMainButton()->GetAlbumBonusMark()->isVisible()) << "the mark goes with the card";
    EXPECT_FALSE(room->GetMainButton()->GetMenuBonusMark()->isVisible());
    ASSERT_GE(Until([&] { return room->GetState() == GameMainLayer::kStateTalk; }, 600), 0);
    EXPECT_EQ(record()->m_month, 9);
    EXPECT_EQ(record()->m_bonusType, 0) << "the next month starts without an offer";
}

TEST_F(RoomMoneyTimeTest, TheBonusIsOfferedAtHalfTheMonthsPointsInTheAlbumOrInTheMenuByTheDraw) {
    std::set<int> places;
    for (int seed = 1; seed <= 12; ++seed) {
        Restart();
        record()->AddSaveItemInfo(1, {250, 300});
        ResumeWithItem(8, 0, kFloorSpot);
        GameRandom::Seed(seed);
        record()->m_point = room->GetMaxPoint() / 2 - 2;
        CollectFirstItem();
        ASSERT_EQ(record()->m_bonusType, 0) << "a point short of half: no offer yet";
        CollectFirstItem(); // this one reaches half
        const int type = record()->m_bonusType;
        EXPECT_TRUE(type == 1 || type == 2) << "seed " << seed << ": " << type;
        places.insert(type);
        const bool inAlbum = type == 1;
        EXPECT_EQ(room->GetMainButton()->GetAlbumBonusMark()->isVisible(), inAlbum) << "seed " << seed;
        EXPECT_EQ(room->GetMainButton()->GetMenuBonusMark()->isVisible(), !inAlbum) << "seed " << seed;
    }
    EXPECT_EQ(places, (std::set<int>{1, 2})) << "both places over twelve draws";
}

TEST_F(RoomMoneyTimeTest, NothingIsBoughtWhileTheMoneyCountsUp) {
    ResumeAt(5, 5000);
    room->GetStatusBar()->SetMoney(15000, true); // the letter's money counting up
    record()->m_money = 15000;
    ASSERT_TRUE(room->GetStatusBar()->IsStateCountUp());
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(room->GetRandomNonFreeItemNo(), -1) << "draw " << i;
    // A touch on the character buys nothing either.
    Tap(kOnCharacter);
    for (const auto& item : room->GetItems())
        EXPECT_LT(item->GetType(), 8) << "only free items";
    EXPECT_EQ(record()->m_money, 15000);
    ASSERT_GE(Until([&] { return !room->GetStatusBar()->IsStateCountUp(); }, 1200), 0);
    std::set<int> bought;
    for (int i = 0; i < 200; ++i)
        bought.insert(room->GetRandomNonFreeItemNo());
    EXPECT_GT(bought.size(), 1u) << "once counted, bought items are drawn again";
}

TEST_F(RoomMoneyTimeTest, TheSpawnIntervalIsAWholeThreeToFifteenSecondsWithBothEndsDrawn) {
    ResumeAt(5);
    EXPECT_FLOAT_EQ(room->GetSpawnInterval(), 3.0f) << "the first interval";
    std::set<int> drawn;
    for (int i = 0; i < 600; ++i) {
        room->GetSpawnTime().m_time = 0;
        ASSERT_TRUE(room->tickSpawnItem(room->GetSpawnInterval()) || room->GetItems().size() >= 30);
        const float interval = room->GetSpawnInterval();
        ASSERT_EQ(interval, std::floor(interval)) << "whole seconds";
        drawn.insert(int(interval));
    }
    std::set<int> expected;
    for (int s = 3; s <= 15; ++s)
        expected.insert(s);
    EXPECT_EQ(drawn, expected);
}

TEST_F(RoomMoneyTimeTest, AnItemBoughtAtTheCharacterRestartsTheSpawnTime) {
    ResumeAt(5, 5000);
    ASSERT_FLOAT_EQ(room->GetSpawnInterval(), 3.0f);
    room->GetSpawnTime().m_time = 2.9; // a free item due in a tenth of a second
    Tap(kOnCharacter);
    ASSERT_EQ(room->GetItems().size(), 1u);
    EXPECT_GE(room->GetItems()[0]->GetType(), 8) << "a bought item";
    EXPECT_LT(record()->m_money, 5000);
    frames(60);
    EXPECT_EQ(room->GetItems().size(), 1u) << "the next spawn waits a whole interval again";
    frames(2 * 60 + 5);
    EXPECT_EQ(room->GetItems().size(), 2u);
}

} // namespace
