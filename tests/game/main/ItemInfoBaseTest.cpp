// An item on its own, ticked by hand as the room ticks it: the spawn jump nine tenths of the way
// and the bound onto the floor position, silent items, the box that needs two touches, the touch
// that opened a box, the star's flight with its sway and the delegate call at its end, fading,
// reordering and what destruction leaves behind.
#include "game/main/ItemInfoBase.h"
#include "commonlib/CSettingsBase.h"
#include "commonlib/GameRandom.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/common/ItemInfoDefine.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Where the room spawns items from: the main character, (160, 240) from the top.
const engine::Point kOrigin(160, 240);
constexpr float kSpawnSeconds = 0.5f;

// Appends each call instead of setting a flag, so a second call for the same item would show up as
// a second entry. The pointers are kept for comparison and own nothing.
class RecordingDelegate : public ItemInfoDelegate {
public:
    void ItemInfoDelegateEndDestroy(ItemInfoBase* item) override { ended.push_back(item); }
    std::vector<ItemInfoBase*> ended;
};

// Gives each test a running scene with a layer and, inside it, the sprite batch that items are
// created in. The scene tree owns both nodes, so plain pointers are enough here, while items are
// held by the RefPtr that make() returns.
class ItemTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        // Another test of this program may have made the settings object; the sounds need it on.
        if (CSettingsBase* settings = CSettingsBase::Instance()) {
            m_soundBefore = settings->m_settingSound;
            settings->m_settingSound = true;
        }
        layer = engine::Node::create();
        runScene()->addChild(layer);
        batch = engine::SpriteBatchNode::create("main_char.png", 10);
        ASSERT_NE(batch, nullptr);
        layer->addChild(batch);
    }
    void TearDown() override {
        // The instance is asked for again because the settings object may have appeared since
        // SetUp. In that case the saved value is still its default, true.
        if (CSettingsBase* settings = CSettingsBase::Instance()) settings->m_settingSound = m_soundBefore;
        GameTest::TearDown();
    }
    // The type alone decides whether the item starts as a closed box, so a test gets a box just by
    // passing a type such as 14. The item is given the address of the fixture's delegate and so
    // must not outlive the fixture.
    engine::RefPtr<ItemInfoBase> make(int type, engine::Point at, bool silent) {
        return engine::RefPtr<ItemInfoBase>(
            ItemInfoBase::create(batch, type, at, silent, ItemInfoDefine::IsInitStateBox(type), &delegate));
    }
    // Lists the second argument of each effect call in call order. Calls without exactly two
    // arguments are skipped, but a missing text is kept as an empty entry and so still breaks a
    // comparison.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const HostCall& call : host.CallsTo("PlayEffectAsync"))
            if (call.args.size() == 2) out.push_back(call.args[1].text.value_or(""));
        return out;
    }
    // Compares addresses and never reads through the pointer, so it may be given a sprite that has
    // already been released.
    bool batchHolds(const engine::Sprite* sprite) const {
        const auto& children = batch->getChildren();
        return std::find(children.begin(), children.end(), sprite) != children.end();
    }

    engine::Node* layer = nullptr;
    engine::SpriteBatchNode* batch = nullptr;
    RecordingDelegate delegate;
    engine::Touch touchA{1, {0, 0}};
    engine::Touch touchB{2, {0, 0}};

private:
    bool m_soundBefore = true;
};

// For points computed by interpolation, where float rounding differs slightly. End points are
// compared with EXPECT_EQ instead, because the item must land on them exactly.
void ExpectPointNear(engine::Point actual, engine::Point expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << where;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << where;
}

// --- pictures ---

struct PictureCase {
    int type;
    engine::Rect rect;
};

class ItemPicture : public ItemTest, public ::testing::WithParamInterface<PictureCase> {};

// The type is not the atlas index: type 8 uses index 2, whose square starts at 272 + 2 x 64 = 400.
// The static lookup and the sprite of a created item must agree on the rectangle.
TEST_P(ItemPicture, TextureIndexSelectsASquareOfTheAtlas) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(ItemInfoBase::GetItemTextureRect(c.type), c.rect);
    auto item = make(c.type, kOrigin, true);
    EXPECT_EQ(item->GetSprite()->getTextureRect(), c.rect);
    EXPECT_EQ(item->GetTextureSize(), engine::Size(64, 64));
    ExpectPointNear(item->GetPosition(), kOrigin, "created at the origin");
}

// In the second row index 14 starts at x = 528, so index 17 is at 528 + 3 x 64 = 720.
INSTANTIATE_TEST_SUITE_P(Types, ItemPicture,
                         ::testing::Values(PictureCase{0, {272, 0, 64, 64}},  // index 0
                                           PictureCase{8, {400, 0, 64, 64}},  // index 2
                                           PictureCase{2, {528, 64, 64, 64}}, // index 14: second row
                                           PictureCase{3, {720, 64, 64, 64}}, // index 17
                                           PictureCase{13, {592, 0, 64, 64}}, // index 5
                                           PictureCase{18, {784, 64, 64, 64}} // index 18
                                           ));

// --- spawn jump ---

// Where the sprite should be after a tick of the spawn.
enum class At { Origin, JumpTop, BeforeGoal, Goal, BoundTop, BeforeTarget, Target };

// One step of the script: the time to tick, then the state and place expected right after it.
struct SpawnTick {
    float dt;
    int state;
    At at;
};

struct SpawnCase {
    engine::Point target;
    // Nine tenths of the way from the origin, each offset cut toward zero.
    engine::Point goal;
};

class ItemSpawn : public ItemTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(ItemSpawn, JumpsNineTenthsThenBoundsOntoTheTarget) {
    const SpawnCase& c = GetParam();
    auto item = make(0, kOrigin, false);
    item->Spawn(c.target, kSpawnSeconds);
    EXPECT_FALSE(item->IsStateIdle());

    // The init tick only starts the jump of 0.5 - 0.1 s; the bound takes 0.1 s.
    const SpawnTick ticks[] = {
        {0.1f, ItemInfoBase::kStateSpawn, At::Origin},
        {0.2f, ItemInfoBase::kStateSpawn, At::JumpTop},
        {0.19f, ItemInfoBase::kStateSpawn, At::BeforeGoal},
        {0.02f, ItemInfoBase::kStateBound, At::Goal},
        {0.05f, ItemInfoBase::kStateBound, At::BoundTop},
        {0.04f, ItemInfoBase::kStateBound, At::BeforeTarget},
        {0.02f, ItemInfoBase::kStateIdle, At::Target},
    };
    // Both arcs peak at half time, 128 above the midpoint for the jump and 16 for the bound. For
    // target (105, 315) and goal (111, 307) that gives (135.5, 401.5) and (108, 327).
    const engine::Point jumpTop = kOrigin + (c.goal - kOrigin) * 0.5f + engine::Point(0, 128);
    const engine::Point boundTop = c.goal + (c.target - c.goal) * 0.5f + engine::Point(0, 16);
    for (size_t i = 0; i < std::size(ticks); ++i) {
        const SpawnTick& t = ticks[i];
        item->tick(t.dt);
        const std::string where = "tick " + std::to_string(i);
        EXPECT_EQ(item->GetState(), t.state) << where;
        EXPECT_EQ(item->IsStateIdle(), t.state == ItemInfoBase::kStateIdle) << where;
        const engine::Point p = item->GetPosition();
        switch (t.at) {
        case At::Origin:
            EXPECT_EQ(p, kOrigin) << where;
            break;
        case At::JumpTop:
            ExpectPointNear(p, jumpTop, where);
            break;
        case At::BeforeGoal:
            EXPECT_GT(p.distance(c.goal), 0.1f) << where;
            break;
        case At::Goal:
            // Exact although the tick overshoots the jump by 0.01 s: the item is set on the goal,
            // not extrapolated beyond it.
            EXPECT_EQ(p, c.goal) << where;
            break;
        case At::BoundTop:
            ExpectPointNear(p, boundTop, where);
            break;
        case At::BeforeTarget:
            EXPECT_GT(p.distance(c.target), 0.1f) << where;
            break;
        case At::Target:
            EXPECT_EQ(p, c.target) << where;
            break;
        }
    }
    // A long tick in the idle state must neither move the item nor restart anything.
    item->tick(1);
    EXPECT_EQ(item->GetPosition(), c.target);
    EXPECT_TRUE(item->IsStateIdle());
}

// In the first case the offsets are -49.5 and 67.5, cut to -49 and 67, which gives 160 - 49 = 111
// and 240 + 67 = 307. Rounding down would turn -49.5 into -50 and miss the goal by one.
INSTANTIATE_TEST_SUITE_P(Targets, ItemSpawn,
                         ::testing::Values(SpawnCase{{105, 315}, {111, 307}}, // 0.9 x (-55, 75)
                                           SpawnCase{{235, 125}, {227, 137}}, // 0.9 x (75, -115)
                                           SpawnCase{{160, 135}, {160, 146}}, // 0.9 x (0, -105)
                                           SpawnCase{{45, 205}, {57, 209}})); // 0.9 x (-115, -35)

// Spawn ignores its duration for a silent item: position and state are already final before the
// first tick.
TEST_F(ItemTest, SilentItemIsPlacedAtOnceAndStaysIdle) {
    const engine::Point target(72, 200);
    auto item = make(5, kOrigin, true);
    item->Spawn(target, kSpawnSeconds);
    EXPECT_EQ(item->GetPosition(), target);
    EXPECT_TRUE(item->IsStateIdle());
    item->tick(0.25f);
    EXPECT_EQ(item->GetPosition(), target);
    EXPECT_TRUE(item->IsStateIdle());
}

// --- boxes and touches ---

struct BoxCase {
    int type;
    engine::Rect opened;
};

class ItemBox : public ItemTest, public ::testing::WithParamInterface<BoxCase> {};

// Destroy does two things depending on the state. On a closed box it only swaps the picture, plays
// se07.ogg and remembers the touch; on an opened one it plays se06.ogg and starts the pickup.
TEST_P(ItemBox, FirstTouchOpensItSecondTouchPicksItUp) {
    const BoxCase& c = GetParam();
    const engine::Point floor(200, 180), bar(264, 456);
    auto item = make(c.type, floor, true);
    ASSERT_TRUE(item->IsBox());
    EXPECT_EQ(item->GetSprite()->getTextureRect(), engine::Rect(208, 0, 64, 64));

    item->Destroy(bar, &touchA);
    EXPECT_FALSE(item->IsBox());
    EXPECT_TRUE(item->IsStateIdle());
    EXPECT_EQ(item->GetSprite()->getTextureRect(), c.opened);
    EXPECT_EQ(sounds(), std::vector<std::string>{"se07.ogg"});
    // A full second is longer than the flight, so an item wrongly sent to the bar by the first
    // touch would have left the floor by now.
    item->tick(1);
    EXPECT_EQ(item->GetPosition(), floor) << "an opened box stays on the floor";

    item->Destroy(bar, &touchB);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se07.ogg", "se06.ogg"}));
    // Destroy itself only sets this state; the flight is set up by the next tick.
    EXPECT_EQ(item->GetState(), ItemInfoBase::kStateInitDestroy);
    EXPECT_TRUE(item->IsEnableTouchID(&touchA)) << "picking up forgets the touch that opened it";
}

INSTANTIATE_TEST_SUITE_P(Boxes, ItemBox,
                         ::testing::Values(BoxCase{14, {656, 0, 64, 64}}, BoxCase{15, {720, 0, 64, 64}},
                                           BoxCase{16, {784, 0, 64, 64}}, BoxCase{17, {848, 0, 64, 64}}));

// Which touches an item accepts, after what happened to it.
enum class Then { Nothing, OpenWithA, OpenWithAThenClear, PickUpWithA };

struct TouchCase {
    const char* name;
    int type;
    Then then;
    bool acceptsA;
    bool acceptsB;
};

class ItemTouch : public ItemTest, public ::testing::WithParamInterface<TouchCase> {};

// OpenWithA and PickUpWithA make the same call, and the item's type makes the difference: a box
// remembers touch A and refuses it, while a plain item is picked up at once and records no touch
// to refuse.
TEST_P(ItemTouch, OnlyTheTouchThatOpenedTheBoxIsRefused) {
    const TouchCase& c = GetParam();
    auto item = make(c.type, {100, 150}, true);
    switch (c.then) {
    case Then::Nothing:
        break;
    case Then::OpenWithA:
        item->Destroy({264, 456}, &touchA);
        break;
    case Then::OpenWithAThenClear:
        item->Destroy({264, 456}, &touchA);
        // Forgets the opening touch, after which the same touch is accepted again.
        item->ClearTouchID();
        break;
    case Then::PickUpWithA:
        item->Destroy({264, 456}, &touchA);
        break;
    }
    EXPECT_EQ(item->IsEnableTouchID(&touchA), c.acceptsA);
    EXPECT_EQ(item->IsEnableTouchID(&touchB), c.acceptsB);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemTouch,
    ::testing::Values(TouchCase{"ClosedBox", 14, Then::Nothing, true, true},
                      TouchCase{"OpenedByA", 14, Then::OpenWithA, false, true},
                      TouchCase{"OpenedByAWhichEnded", 14, Then::OpenWithAThenClear, true, true},
                      TouchCase{"PlainItemPickedByA", 3, Then::PickUpWithA, true, true}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

// --- flight ---

struct FlightCase {
    long seed;
    float swayDir;
};

class ItemFlight : public ItemTest, public ::testing::WithParamInterface<FlightCase> {};

// Predicts the flight by drawing from the same seed as the item, then follows it tick by tick to
// the bar. The item must make exactly these draws in this order, or the predicted side and width
// no longer match.
TEST_P(ItemFlight, StarSwaysShrinksAndArrivesAfterItsDuration) {
    const FlightCase& c = GetParam();
    const engine::Point start(100, 200), bar(264, 456);
    auto item = make(1, start, true);
    item->Destroy(bar, &touchA);

    // The flight draws its side first, then its width.
    GameRandom::Seed(c.seed);
    // A draw of exactly 50 still goes left, which is the edge that seed 98 covers.
    const float dir = GameRandom::Choice(100) <= 50 ? -1.0f : 1.0f;
    const float width = GameRandom::Uniform() * 112;
    // Stops early if a seed no longer gives the side listed for it, so a change in the generator
    // is not mistaken for a flight error.
    ASSERT_EQ(dir, c.swayDir) << "table data";
    // Rewinds the generator, so that the item's init tick draws the same two values. Nothing may
    // draw between here and that tick.
    GameRandom::Seed(c.seed);

    // Taken before the tick because the init tick replaces the item's sprite: the old one leaves
    // the batch and a new one is added straight to the layer.
    const engine::Sprite* itemSprite = item->GetSprite();
    item->tick(0.1f);
    const engine::Sprite* star = item->GetSprite();
    EXPECT_FALSE(batchHolds(itemSprite));
    EXPECT_EQ(star->getParent(), layer);
    EXPECT_EQ(star->getZOrder(), 10);
    EXPECT_EQ(star->getTextureRect(), engine::Rect(912, 0, 64, 64));
    EXPECT_EQ(star->getBlendFunc(), engine::BlendFunc::additive());
    EXPECT_EQ(star->getPosition(), start) << "the init tick does not move it";

    item->SetZOrder(3);
    float elapsed = 0;
    for (float dt : {0.05f, 0.1f, 0.1f, 0.1f}) {
        item->tick(dt);
        elapsed += dt;
        // Progress is fast at first and then slows. After 0.05 of 0.4 s, t is 0.125^(2/3) = 0.25,
        // so the star is already a quarter of the way, at (141, 264) before the sway, with scale 1
        // - 0.9 x 0.25 = 0.775.
        const float t = std::pow(elapsed / 0.4f, 2.0f / 3.0f);
        engine::Point expected = start + (bar - start) * t;
        // The sway is zero at both ends, through the sine at t = 0 and the factor (1 - t) at t =
        // 1, so it never shifts the start or the arrival point.
        expected.x += std::sin(2.5f * t) * width * (1 - t) * dir;
        const std::string where = "at " + std::to_string(elapsed) + " s";
        ExpectPointNear(item->GetPosition(), expected, where);
        EXPECT_NEAR(star->getScaleX(), 1 - 0.9f * t, 1e-5) << where;
        EXPECT_TRUE(delegate.ended.empty()) << where;
        EXPECT_EQ(star->getZOrder(), 10) << "a flying star keeps its place in front";
    }

    // Brings the flight to 0.45 s, past its 0.4 s. Progress stops at 1, which puts the star
    // exactly on the bar at scale 0.1, and the delegate is called within this same tick.
    item->tick(0.1f);
    EXPECT_EQ(item->GetPosition(), bar);
    EXPECT_NEAR(star->getScaleY(), 0.1f, 1e-6);
    EXPECT_TRUE(item->IsWaitDelete());
    EXPECT_EQ(delegate.ended, std::vector<ItemInfoBase*>{item.get()});
    item->tick(0.1f);
    EXPECT_EQ(delegate.ended, std::vector<ItemInfoBase*>{item.get()}) << "told once";

    item = nullptr;
    frames(1); // the autorelease pool lets go of it too
    for (engine::Node* child : layer->getChildren())
        EXPECT_NE(child, star) << "destroying the item takes the star";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ItemFlight,
                         ::testing::Values(FlightCase{1, -1}, FlightCase{3, 1}, FlightCase{6, -1},
                                           FlightCase{98, -1} /* draws exactly 50 */));

// --- showing, order, destruction ---

TEST_F(ItemTest, ShowFadesOverATenthOfASecond) {
    auto item = make(0, kOrigin, true);
    item->Show(false);
    // No item tick is made here, so running frames alone must drive the fade. At 60 frames a
    // second, 4 frames are about 0.07 s, inside the fade, and 8 are about 0.13 s, past its end.
    frames(4);
    EXPECT_GT(item->GetSprite()->getOpacity(), 0);
    EXPECT_LT(item->GetSprite()->getOpacity(), 255);
    frames(4);
    EXPECT_EQ(item->GetSprite()->getOpacity(), 0);
    item->Show(true);
    frames(8);
    EXPECT_EQ(item->GetSprite()->getOpacity(), 255);
}

TEST_F(ItemTest, IdleItemsReorderInTheBatchAndLeaveItWhenDestroyed) {
    auto first = make(0, {100, 150}, true);
    auto second = make(1, {200, 150}, true);
    // The first item was created before the second, so it has to move behind it in the child list.
    // No frame runs before the check, so the list must already be in order when asked for.
    first->SetZOrder(7);
    EXPECT_EQ(first->GetSprite()->getZOrder(), 7);
    EXPECT_EQ(batch->getChildren().back(), first->GetSprite()) << "drawn last";

    // The address has to be saved while the item still exists; afterwards it serves only for the
    // lookup in the batch.
    const engine::Sprite* firstSprite = first->GetSprite();
    first = nullptr;
    frames(1); // the autorelease pool lets go of it too
    EXPECT_FALSE(batchHolds(firstSprite));
    EXPECT_TRUE(batchHolds(second->GetSprite()));
}

} // namespace
