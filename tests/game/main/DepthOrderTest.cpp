// The room's depth order kept over time: while March's visitors walk among the items, every frame
// draws what stands lower on the screen in front, whether the order just changed or not.
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/CSettings.h"
#include "game/main/EventCharInfo.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "tests/game/GameFixture.h"

#include <algorithm>

namespace {

constexpr int64_t kNow = 1800000000;

class DepthOrderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameClock::SetSimulated(kNow);
        GameRandom::Seed(11);
        host.AnswerVoid("PlayEffectAsync");
        CSettings* s = CSettings::sharedSettings();
        s->Load();
        s->m_month = 3;
        s->m_gameState = 0;
        s->m_point = 0;
        s->m_money = 0;
        s->m_timePause = int32_t(kNow);
        s->m_saveItemInfo.clear();
        // A row of items across the visitors' walking band (y 120-240 from the top).
        for (int i = 0; i < 8; ++i)
            s->AddSaveItemInfo(i, {float(40 + 30 * i), float(480 - 130 - 14 * i)});
    }
    void TearDown() override {
        room.reset();
        GameTest::TearDown();
        CSettings::sharedSettings()->m_saveItemInfo.clear();
        GameClock::UseSystem();
    }
    engine::RefPtr<GameMainLayer> room;
};

TEST_F(DepthOrderTest, WalkingVisitorsAndItemsStayInScreenOrderEveryFrame) {
    engine::Scene* scene = GameMainLayer::scene();
    engine::Director::shared()->runWithScene(scene);
    room = engine::RefPtr<GameMainLayer>(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)));
    frames(40);
    ASSERT_EQ(room->GetState(), GameMainLayer::kStateGame);
    ASSERT_GE(room->GetVisitors().size(), 5u);

    std::vector<const engine::Node*> previous;
    int changes = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        frames(1);
        // The key of each figure: how far down the screen it stands (an idle item by its centre
        // plus half its 64-point picture, a visitor by its feet).
        auto keyOf = [&](const engine::Node* sprite) -> float {
            for (const auto& item : room->GetItems())
                if (item->GetSprite() == sprite && item->IsStateIdle())
                    return 480 - sprite->getPosition().y + 32;
            for (const auto& visitor : room->GetVisitors())
                if (visitor->GetSprite() == sprite) return 480 - sprite->getPosition().y;
            return -1; // not a figure of the floor
        };
        std::vector<const engine::Node*> order;
        float last = -1e9f;
        for (const engine::Node* child : room->GetCharBatch()->getChildren()) {
            float key = keyOf(child);
            if (key < 0) continue;
            ASSERT_GE(key, last) << "frame " << frame << ": a figure higher on the screen drawn in front";
            last = key;
            order.push_back(child);
        }
        if (!previous.empty() && order != previous) ++changes;
        previous = order;
    }
    EXPECT_GT(changes, 3) << "the visitors crossed the items' rows";
}

// Each tick gives every figure z 100, then z 0 again in depth order, so a sprite that joins the
// batch at z 0 later, while no figure moves, still ends up behind all of them on the next frame.
TEST_F(DepthOrderTest, ASpriteJoiningTheBatchAtZeroIsDrawnBehindTheFiguresOnTheNextFrame) {
    engine::Scene* scene = GameMainLayer::scene();
    engine::Director::shared()->runWithScene(scene);
    room = engine::RefPtr<GameMainLayer>(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)));
    frames(40);
    ASSERT_EQ(room->GetState(), GameMainLayer::kStateGame);
    engine::SpriteBatchNode* batch = room->GetCharBatch();
    auto figuresAfter = [&](const engine::Node* stranger) {
        const auto& children = batch->getChildren();
        auto at = std::find(children.begin(), children.end(), stranger);
        EXPECT_NE(at, children.end());
        for (auto it = children.begin(); it != at; ++it) {
            for (const auto& item : room->GetItems())
                if (item->GetSprite() == *it && item->IsStateIdle()) return false;
            for (const auto& visitor : room->GetVisitors())
                if (visitor->GetSprite() == *it) return false;
        }
        return true;
    };
    for (int round = 0; round < 3; ++round) {
        engine::Sprite* stranger =
            engine::Sprite::createWithTexture(batch->getTexture(), engine::Rect(0, 0, 1, 1));
        batch->addChild(stranger, 0);
        ASSERT_FALSE(figuresAfter(stranger)) << "the stranger arrived last";
        frames(1);
        EXPECT_TRUE(figuresAfter(stranger)) << "round " << round;
        stranger->removeFromParent();
    }
}

} // namespace
