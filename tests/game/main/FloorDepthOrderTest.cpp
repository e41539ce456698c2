// The floor's depth order on its own: what stands lower on the screen is drawn in front, an item in
// motion over every idle one, and an order that is already right moves no sprite.
#include "game/main/FloorDepthOrder.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/main/EventCharInfo.h"
#include "game/main/ItemInfoBase.h"
#include "tests/game/GameFixture.h"

#include <algorithm>

namespace {

class FloorDepthOrderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        batch = engine::SpriteBatchNode::create("main_char.png");
        runScene()->addChild(batch);
    }
    // Idle on the floor at (160, yTop from the top).
    ItemInfoBase* Add(float yTop, bool silent = true) {
        auto* item = ItemInfoBase::create(batch, 1, {160, 480 - yTop}, silent, false, nullptr);
        items.emplace_back(item);
        return item;
    }
    // Where each item's sprite stands among the batch's children, back to front.
    std::vector<int> DrawOrder() const {
        std::vector<int> order;
        for (const engine::Node* child : batch->getChildren())
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i]->GetSprite() == child) order.push_back(int(i));
        return order;
    }
    engine::SpriteBatchNode* batch = nullptr;
    std::vector<engine::RefPtr<ItemInfoBase>> items;
    std::vector<engine::RefPtr<EventCharInfo>> visitors;
    FloorDepthOrder depth;
};

TEST_F(FloorDepthOrderTest, LowerOnTheScreenIsDrawnInFrontAndTiesKeepTheFloorsOrder) {
    Add(300); // 0: lowest on the screen
    Add(200); // 1: highest
    Add(250); // 2
    Add(250); // 3: the same depth as 2, listed after it
    depth.Update(items, visitors);
    EXPECT_EQ(DrawOrder(), (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(FloorDepthOrderTest, AnOrderThatIsAlreadyRightMovesNothing) {
    Add(200);
    Add(300);
    depth.Update(items, visitors);
    uint64_t version = batch->getChildrenVersion();
    depth.Update(items, visitors);
    depth.Update(items, visitors);
    EXPECT_EQ(batch->getChildrenVersion(), version);
    EXPECT_EQ(DrawOrder(), (std::vector<int>{0, 1}));
}

TEST_F(FloorDepthOrderTest, AnItemThatLeavesIdleComesInFrontOfEveryIdleOne) {
    Add(300);
    Add(200, false);
    depth.Update(items, visitors);
    ASSERT_EQ(DrawOrder(), (std::vector<int>{1, 0}));
    items[1]->Spawn({160, 480 - 150.0f}, 0.5f); // jumping: not idle
    depth.Update(items, visitors);
    EXPECT_EQ(DrawOrder(), (std::vector<int>{0, 1}));
}

} // namespace
