/*
 * Covers the node tree: the order and version of a child list, bounding boxes, transforms between
 * spaces, removal during a tick, and how long nodes live. Order and geometry are checked on loose
 * nodes with no scene. The tick and lifetime tests run a scene and step it with frames(), since
 * updates and the release of autoreleased objects happen there. A test that needs a node beyond
 * that point holds its own reference and gives it back at the end.
 */
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "tests/engine/EngineFixture.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

class NodeTest : public EngineTest {};

// Reads the child order back as tags, which the tests assign through the third argument of
// addChild; the second is z.
std::vector<int> tags(Node* parent) {
    std::vector<int> out;
    for (Node* c : parent->getChildren())
        out.push_back(c->getTag());
    return out;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenByWhenTheirZWasLastSet) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1, 1);
    parent->addChild(b, 0, 2);
    parent->addChild(c, 1, 3);
    parent->addChild(d, -1, 4);
    // By z: d at -1, b at 0, then a and c at 1 in the order they were added.
    EXPECT_EQ(tags(parent), (std::vector<int>{4, 2, 1, 3}));
    // Setting the same z again moves a node behind its equals: this is how depth sorting works.
    parent->reorderChild(a, 1);
    EXPECT_EQ(tags(parent), (std::vector<int>{4, 2, 3, 1}));
    b->setZOrder(1);
    // b rises from z 0 to 1 and lands behind c and a, which already had that z.
    EXPECT_EQ(tags(parent), (std::vector<int>{4, 3, 1, 2}));
    EXPECT_EQ(parent->getChildByTag(3), c);
    parent->removeChildByTag(3);
    EXPECT_EQ(tags(parent), (std::vector<int>{4, 1, 2}));
}

// A changed version is how a caller learns that the list of children may differ from the one it
// checked; a version seen twice, on any node, would let it miss a change.
TEST_F(NodeTest, EveryChangeOfTheChildrenGivesANeverUsedVersion) {
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    std::vector<uint64_t> seen{parent->getChildrenVersion()};
    // Looks through the versions recorded so far from both nodes and then adds the new one.
    // Counters kept per node would fail here as soon as one repeated a number of the other.
    auto changed = [&](Node* n, const char* what) {
        const uint64_t v = n->getChildrenVersion();
        EXPECT_EQ(std::find(seen.begin(), seen.end(), v), seen.end()) << what;
        seen.push_back(v);
    };
    parent->addChild(a, 0);
    changed(parent, "add");
    other->addChild(b, 0);
    changed(other, "add to another node");
    parent->reorderChild(a, 0);
    changed(parent, "the same z again");
    a->setZOrder(3);
    changed(parent, "a new z");
    const uint64_t before = parent->getChildrenVersion();
    a->setPosition(Vec2(5, 5));
    a->setVisible(false);
    EXPECT_EQ(parent->getChildrenVersion(), before) << "a child's own properties are not the list";
    a->removeFromParent();
    changed(parent, "remove");
    // Keeps b alive on the test's own account after its parent lets it go, since it is added to
    // another node below. The release at the end pairs with this.
    b->retain();
    b->removeFromParentAndCleanup(false);
    changed(other, "remove without cleanup");
    // The parent is empty by now, so it needs a child again for removeAllChildren to change
    // anything.
    parent->addChild(b, 0);
    parent->removeAllChildren();
    changed(parent, "remove all");
    b->release();
}

struct BoxCase {
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Rect box;
};

class BoundingBox : public NodeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundingBox, InTheParentsSpace) {
    const BoxCase& c = GetParam();
    Node* n = Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    Rect r = n->boundingBox();
    EXPECT_NEAR(r.minX(), c.box.minX(), 1e-3);
    EXPECT_NEAR(r.minY(), c.box.minY(), 1e-3);
    EXPECT_NEAR(r.size.width, c.box.size.width, 1e-3);
    EXPECT_NEAR(r.size.height, c.box.size.height, 1e-3);
}

// Position is where the anchor lands, and scale and rotation work around it. In the third row the
// anchor is the top left corner: 40 x 20 doubled is 80 x 40, hanging from y 10 down to -30. A
// negative scale still gives a positive height. A turn of 90 degrees swaps the sides around the
// centre (100, 100). At 45 degrees clockwise the corner (10, 0) goes to about (7.07, -7.07), which
// sets the lowest y, and (10, 10) goes to (14.14, 0), which sets the width.
INSTANTIATE_TEST_SUITE_P(
    Nodes, BoundingBox,
    ::testing::Values(BoxCase{{160, 240}, {0.5f, 0.5f}, {64, 96}, 1, 1, 0, {128, 192, 64, 96}},
                      BoxCase{{160, 240}, {0.5f, 0}, {64, 96}, 1, 1, 0, {128, 240, 64, 96}},
                      BoxCase{{10, 10}, {0, 1}, {40, 20}, 2, 2, 0, {10, -30, 80, 40}},
                      BoxCase{{0, 0}, {0.5f, 0.5f}, {40, 20}, 1, -1, 0, {-20, -10, 40, 20}},
                      BoxCase{{100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 90, {90, 80, 20, 40}},
                      BoxCase{{0, 0},
                              {0, 0},
                              {10, 10},
                              1,
                              1,
                              45,
                              {0, -10 * std::sqrt(2.0f) / 2, 10 * std::sqrt(2.0f), 10 * std::sqrt(2.0f)}}));

TEST_F(NodeTest, WorldTransformChainsParentsAndRotatesClockwise) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120. On the way back the 2
    // points above the child's origin shrink to 1.
    EXPECT_EQ(child->convertToWorldSpace(Vec2(0, 0)), Vec2(120, 50));
    Vec2 back = child->convertToNodeSpace(Vec2(120, 52));
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    parent->setRotation(90); // clockwise: +x of the child points down the screen
    // The offset (10, 0) becomes 20 long and turns to point down, so the child sits at (100, 50 -
    // 20).
    Vec2 p = child->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 30, 1e-3);
}

class SelfRemover : public Node {
public:
    static SelfRemover* create() { return createAutoreleased<SelfRemover>(); }
    void update(float) override {
        ++ticks;
        // The first tick removes the chosen sibling. The pointer is cleared right after, because
        // removal may have destroyed that node.
        if (removeSibling && getParent()) getParent()->removeChild(removeSibling);
        removeSibling = nullptr;
        // Has to stay the last statement: the parent may hold the last reference, and then this
        // object is gone when the call returns.
        if (ticks == 2) removeFromParent();
    }
    int ticks = 0;
    Node* removeSibling = nullptr;
};

TEST_F(NodeTest, NodesMayRemoveThemselvesAndTheirSiblingsDuringTheirTick) {
    Scene* scene = runScene();
    auto* a = SelfRemover::create();
    auto* b = SelfRemover::create();
    scene->addChild(a);
    scene->addChild(b);
    a->scheduleUpdate();
    b->scheduleUpdate();
    a->removeSibling = b; // b is removed before its own tick in the same frame
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // a removes itself in its second tick, and the extra frames would expose a tick that still
    // reached a removed node. Removal must also have taken both nodes out of the scheduler, or its
    // size would not be 0.
    frames(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Director::shared()->getScheduler()->size(), 0u);
}

TEST_F(NodeTest, AutoreleasedObjectsLiveThroughTheirFrameOnlyWhenNotRetained) {
    runScene();
    Node* kept = Node::create();
    kept->retain();
    Node* dropped = Node::create();
    bool droppedGone = false;
    // The destructor reports the death through flag without a null check, so flag must be set
    // before the object can be destroyed.
    struct Probe : Node {
        bool* flag = nullptr;
        ~Probe() override { *flag = true; }
    };
    auto* probe = new Probe();
    probe->flag = &droppedGone;
    // Hands the reference that came with new to the pool. Nobody else holds the probe, so it dies
    // when the frame lets go of the pool's objects.
    probe->autorelease();
    (void)dropped;
    EXPECT_TRUE(AutoreleasePool::shared().contains(kept));
    frames(1);
    EXPECT_TRUE(droppedGone);
    // The pool's reference is gone and the test's own is the one left.
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
}

TEST_F(NodeTest, RemovingAParentLetsItsChildrenGo) {
    Scene* scene = runScene();
    bool childGone = false;
    struct Probe : Node {
        bool* flag = nullptr;
        ~Probe() override { *flag = true; }
    };
    Node* parent = Node::create();
    auto* child = new Probe();
    child->flag = &childGone;
    parent->addChild(child);
    // Gives up the reference from new, which leaves the parent as the child's only owner.
    child->release();
    scene->addChild(parent);
    // This frame drops the pool's reference to the parent, so from here on the scene alone keeps
    // parent and child alive.
    frames(1);
    EXPECT_FALSE(childGone);
    parent->removeFromParent();
    frames(1);
    EXPECT_TRUE(childGone);
}

} // namespace
