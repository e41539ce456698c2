// A year played through in the room, month by month, against the game's own numbers: the
// month's title card, the letter's 10000, the points target, the visitors, that an item can be
// picked up in free play and is marked as obtained, 12 followed by 1 and 3 followed by the ending.
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/CSettings.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/main/BeginMonthNode.h"
#include "game/main/EventCharInfo.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr int64_t kNow = 1800000000;

struct MonthRow {
    int month;
    int target;
    std::set<int> visitors;
};

// Typed by hand, not read from the game's tables: points per month and who visits.
const MonthRow kYear[] = {
    {4, 30, {}},
    {5, 100, {0}},
    {6, 200, {0, 1}},
    {7, 250, {0, 1, 2}},
    {8, 400, {0, 1, 2, 3}},
    {9, 500, {0, 1, 2, 3, 4}},
    {10, 550, {0, 1, 2, 3, 4, 5}},
    {11, 600, {0, 1, 2, 3, 4, 5, 6}},
    {12, 650, {0, 1, 2, 3, 4, 6}},
    {1, 700, {0, 1, 2, 3, 4, 6}},
    {2, 700, {0, 1, 2, 3, 4, 6, 8}},
    {3, 700, {0, 1, 2, 3, 4, 6, 8}},
};

class YearTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameClock::SetSimulated(kNow);
        GameRandom::Seed(21);
        host.AnswerVoid("PlayEffectAsync");
        host.AnswerVoid("SetNoticeInterval");
        host.Strings({});
        CSettings::sharedSettings()->Load(); // a first start on the fresh data directory
        CSettings* s = CSettings::sharedSettings();
        s->m_month = s->m_gameState = s->m_money = s->m_point = s->m_bonusType = 0;
        s->m_saveItemInfo.clear();
    }
    void TearDown() override {
        room.reset();
        engine::Director::shared()->reset();
        engine::AutoreleasePool::shared().drain();
        GameTest::TearDown();
        GameClock::UseSystem();
    }
    CSettings* record() { return CSettings::sharedSettings(); }
    template <class T> T* Child() const {
        for (engine::Node* n : room->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    // Frames with the built-in player tapping through the talks, cards and letters.
    template <class Done> bool PlayUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            player.Step();
            frames(1);
        }
        return done();
    }
    std::set<int> Visitors() const {
        std::set<int> out;
        for (const auto& v : room->GetVisitors())
            out.insert(v->GetCharNo());
        return out;
    }
    // An idle free item lying on the floor away from the main character, or none.
    ItemInfoBase* FloorItem() const {
        for (const auto& item : room->GetItems()) {
            engine::Vec2 p = item->GetPosition();
            if (item->IsStateIdle() && !item->IsBox() && std::abs(p.x - 160) > 48) return item.get();
        }
        return nullptr;
    }

    engine::RefPtr<GameMainLayer> room;
    AutoPlayer player{4};
};

TEST_F(YearTest, EveryMonthFromAprilToMarchThenTheEnding) {
    engine::Scene* scene = GameMainLayer::scene();
    engine::Director::shared()->runWithScene(scene);
    room = engine::RefPtr<GameMainLayer>(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)));
    std::vector<int> months;
    for (const MonthRow& row : kYear) {
        SCOPED_TRACE("month " + std::to_string(row.month));
        // The month's title card names this month.
        ASSERT_TRUE(PlayUntil(
            [&] {
                auto* card = Child<BeginMonthNode>();
                return room->GetState() == GameMainLayer::kStateBeginMonth && card &&
                       card->GetState() == BeginMonthNode::kStateInitHide;
            },
            20000));
        months.push_back(record()->m_month);
        ASSERT_EQ(record()->m_month, row.month);
        BeginMonthNode* title = Child<BeginMonthNode>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetMonth(), row.month - 1);
        std::vector<engine::Rect> words;
        for (const engine::Node* n : title->GetBatch()->getChildren())
            if (auto* sprite = dynamic_cast<const engine::Sprite*>(n);
                sprite && sprite->getTextureRect().size == engine::Size(80, 32))
                words.push_back(sprite->getTextureRect());
        EXPECT_EQ(words, std::vector<engine::Rect>{engine::Rect(0, 166 + 32 * float(row.month - 1), 80, 32)})
            << "the word of this month on the card";
        // The letter pays 10000, and free play follows.
        const int moneyBefore = record()->m_money;
        ASSERT_TRUE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }, 20000));
        EXPECT_EQ(record()->m_money, moneyBefore + 10000) << "the letter's money";
        EXPECT_EQ(room->GetMaxPoint(), row.target);
        EXPECT_EQ(Visitors(), row.visitors);
        // One point short of the target: an item picked up ends the month.
        record()->m_point = row.target - 1;
        ItemInfoBase* item = FloorItem();
        ASSERT_NE(item, nullptr) << "items lie on the floor";
        const int type = item->GetType();
        record()->SetGetItemState(type, 0);
        engine::Vec2 at = item->GetPosition();
        engine::Director::shared()->queueTouches(engine::TouchPhase::Began, {{1, at}});
        frames(1);
        engine::Director::shared()->queueTouches(engine::TouchPhase::Ended, {{1, at}});
        frames(1);
        EXPECT_FALSE(item->IsStateIdle()) << "a tap in free play picks the item up";
        ASSERT_TRUE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateEndMonth; }, 600))
            << "the month ends once the item has arrived";
        EXPECT_EQ(record()->m_point, row.target);
        EXPECT_EQ(record()->GetItemState(type), 1) << "item type " << type << " is marked as obtained";
    }
    // After March comes the ending, not another month.
    ASSERT_TRUE(PlayUntil(
        [&] {
            int s = room->GetState();
            return s == GameMainLayer::kStateInitEnding || s == GameMainLayer::kStateEnding ||
                   s == GameMainLayer::kStateBeginMonth;
        },
        20000));
    EXPECT_TRUE(room->GetState() == GameMainLayer::kStateInitEnding ||
                room->GetState() == GameMainLayer::kStateEnding)
        << "state " << room->GetState();
    EXPECT_EQ(record()->m_month, 3);
    EXPECT_EQ(months, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3}));
}

} // namespace
