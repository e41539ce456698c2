// The room's characters, ticked by hand as the room ticks them: the main character's blink table,
// its sink and where it can be touched; the TV's flicker; the visitors' move areas, waits, eased
// moves and the retry that keeps them off the main character; tints and fades of the two nodes.
#include "commonlib/GameRandom.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/common/CharInfoDefine.h"
#include "game/main/BackTVNode.h"
#include "game/main/EventCharInfo.h"
#include "game/main/MainCharNode.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Where the room puts them: (160, 240) and (160, 336) from the top.
const engine::Point kMainCharPos(160, 240);
const engine::Point kTVPos(160, 144);
// Around the main character's feet, from the top: no move may end on it.
const engine::Rect kMainCharFeet(130, 200, 60, 40);

// Mirrors y within the 480-point-high design space, between the engine's y from the bottom and the
// game's y from the top. It is its own inverse, so the same call converts both ways: 190 from the
// top becomes 290, and 290 becomes 190 again.
engine::Point FromTop(engine::Point p) {
    return {p.x, 480 - p.y};
}

class CharTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
    }
    engine::Scene* scene = nullptr;
};

// --- main character ---

class MainCharTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        node = MainCharNode::create();
        ASSERT_NE(node, nullptr);
        node->setPosition(kMainCharPos);
        scene->addChild(node);
    }
    // The body's frames lie side by side in the texture, 64 wide, so the left edge of the shown
    // rectangle gives the frame: x = 64 is frame 1.
    int shownFrame() const { return int(node->GetBody()->getTextureRect().origin.x / 64); }
    MainCharNode* node = nullptr;
};

// A frame to show and how long it stays. Row i of the table stands for step 2i, and the odd step
// after it is the wait.
struct BlinkRow {
    int frame;
    float seconds;
};

// Even steps show a frame for a time; odd steps wait it out; step 12 starts over.
const BlinkRow kBlinkTable[] = {{0, 2.95f}, {1, 0.05f}, {0, 2.85f}, {1, 0.05f}, {0, 0.05f}, {1, 0.05f}};

// Each row is entered with a tick of 0, which runs the even step, and is left by crossing the end
// of its wait. A full round lasts 2.95 + 0.05 + 2.85 + 0.05 + 0.05 + 0.05 = 6 seconds. The second
// round shows that starting over leaves nothing behind.
TEST_F(MainCharTest, BlinksByItsTableAndStartsOver) {
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(kBlinkTable); ++i) {
            const BlinkRow& row = kBlinkTable[i];
            const std::string where = "round " + std::to_string(round) + " step " + std::to_string(2 * i);
            node->tick(0);
            EXPECT_EQ(shownFrame(), row.frame) << where;
            EXPECT_EQ(node->GetBlinkFrame(), row.frame) << where;
            EXPECT_EQ(node->GetBody()->getTextureRect().size, engine::Size(64, 96)) << where;
            // Stops 0.01 s short of the end, and the tick of 0.02 below passes it, so float
            // rounding can't decide whether the wait is over.
            node->tick(row.seconds - 0.01f);
            node->tick(0);
            EXPECT_EQ(shownFrame(), row.frame) << where << ": its wait still runs";
            node->tick(0.02f);
        }
        // Starting over takes a tick of its own. Without this one the next round's first tick
        // would be spent on it and frame 1 would still be showing where the table expects frame 0.
        node->tick(0); // step 12: back to step 0
    }
}

// One tick of the sink and what must hold right after it.
struct SinkTick {
    float dt;
    float scaleY;
    bool touchable;
};

// The body's height follows 0.8 + 0.2 b, where b is the square root of the elapsed part of 0.2 s.
// After 0.05 + 0.0625 = 0.1125 s, the part is 0.5625, b is 0.75 and the scale 0.95. The ticks add
// up, so their order in the table matters.
TEST_F(MainCharTest, SinksAndSpringsBackInAFifthOfASecond) {
    // In the middle of the first long wait, with 0.05 s of it left.
    node->tick(0);
    // The first wait is 2.95 s long, so 2.9 s leaves the 0.05 s that the end of the test measures.
    node->tick(2.9f);
    node->PlayAnimeSink();
    const SinkTick ticks[] = {
        {0, 1.0f, false},        // InitSink
        {0, 0.8f, false},        // squashed at once
        {0.05f, 0.9f, false},    // b = (0.05 / 0.2)^0.5 = 0.5
        {0.0625f, 0.95f, false}, // b = 0.5625^0.5 = 0.75
        {0.1f, 1.0f, false},     // b = 1 (the timer stops at 0.2): done, not yet idle
        {0, 1.0f, true},         // idle again
    };
    for (size_t i = 0; i < std::size(ticks); ++i) {
        node->tick(ticks[i].dt);
        EXPECT_NEAR(node->GetBody()->getScaleY(), ticks[i].scaleY, 1e-5) << "tick " << i;
        // The node's own position is the middle of its touch box, so a miss here can only come
        // from the sink.
        EXPECT_EQ(node->IsTouchChar(kMainCharPos), ticks[i].touchable) << "tick " << i;
        EXPECT_EQ(shownFrame(), 0) << "tick " << i;
    }
    // The blink paused while it sank: the wait has its 0.05 s left.
    node->tick(0.04f);
    // 0.04 of the remaining 0.05 s has passed, so the old frame must hold. The next 0.02 s goes
    // past the end, and the tick of 0 after it shows frame 1. Had the sink used up the wait, frame
    // 1 would appear already here.
    node->tick(0);
    EXPECT_EQ(shownFrame(), 0);
    node->tick(0.02f);
    node->tick(0);
    EXPECT_EQ(shownFrame(), 1);
}

struct TouchCase {
    engine::Point location;
    bool hit;
};

class MainCharTouch : public MainCharTest, public ::testing::WithParamInterface<TouchCase> {};

// The box is the 64 x 96 body centred on the node at (160, 240): x from 128 to 192 and y from 192
// to 288. Points on the corners hit, and points half a unit outside an edge miss.
TEST_P(MainCharTouch, BodyBoxMovedByTheNodeEdgesIncluded) {
    EXPECT_EQ(node->IsTouchChar(GetParam().location), GetParam().hit);
    // No tick follows, so the touch has to be refused from the call itself, not from the first
    // step of the sink.
    node->PlayAnimeSink();
    EXPECT_FALSE(node->IsTouchChar(GetParam().location)) << "not while it sinks";
}

INSTANTIATE_TEST_SUITE_P(Points, MainCharTouch,
                         ::testing::Values(TouchCase{{160, 240}, true}, TouchCase{{128, 192}, true},
                                           TouchCase{{192, 288}, true}, TouchCase{{128, 288}, true},
                                           TouchCase{{192, 192}, true}, TouchCase{{127.5f, 240}, false},
                                           TouchCase{{192.5f, 240}, false}, TouchCase{{160, 191.5f}, false},
                                           TouchCase{{160, 288.5f}, false}));

// --- TV ---

class TVTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        tv = BackTVNode::create();
        ASSERT_NE(tv, nullptr);
        tv->setPosition(kTVPos);
        scene->addChild(tv);
    }
    int light() const { return tv->GetLight()->getOpacity(); }
    BackTVNode* tv = nullptr;
};

struct FlickerCase {
    long seed;
    bool isDouble;
};

class TVFlicker : public TVTest, public ::testing::WithParamInterface<FlickerCase> {};

// The test makes the same random draws as the TV, in the same order, to learn the wait and the
// kind of flicker. It then seeds again so that the TV gets the same numbers. A change in the order
// of the TV's draws breaks this test.
TEST_P(TVFlicker, WaitsThenDimsOnceOrTwiceAndReturnsToFullLight) {
    const FlickerCase& c = GetParam();
    GameRandom::Seed(c.seed);
    // The wait is a whole number of twentieths of a second: a draw of 9 gives (9 + 1) x 0.05 = 0.5
    // s.
    const float wait = float(GameRandom::Choice(20) + 1) * 0.05f;
    const bool isDouble = !(GameRandom::Choice(2) > 0);
    // Stops here if the seed no longer yields the kind of flicker its row was chosen for. Without
    // this, the rows could all end up testing the same kind.
    ASSERT_EQ(isDouble, c.isDouble) << "table data";
    GameRandom::Seed(c.seed);

    tv->tick(0);
    EXPECT_EQ(tv->GetFlickerStep(), 1);
    tv->tick(wait - 0.01f);
    EXPECT_EQ(tv->GetFlickerStep(), 1) << "still waiting";
    EXPECT_EQ(light(), 255);
    tv->tick(0.02f);
    // A double flicker starts at step 2 and a single one enters at step 4, which skips the first
    // dim. Both end at step 6.
    EXPECT_EQ(tv->GetFlickerStep(), c.isDouble ? 2 : 4);

    for (int dim = 0; dim < (c.isDouble ? 2 : 1); ++dim) {
        // The tick of 0 begins a dim at full light, also the second time, when the light has just
        // been at 127.
        tv->tick(0);
        EXPECT_EQ(light(), 255) << "dim " << dim;
        // Half way between 255 and 127 is 191, with 1 allowed for rounding. The next tick brings
        // the total to 0.155 s, past the end of the dim, where the light must stop at 127 and not
        // go lower.
        tv->tick(0.075f);
        EXPECT_NEAR(light(), 191, 1) << "dim " << dim << ": half way";
        tv->tick(0.08f);
        EXPECT_EQ(light(), 127) << "dim " << dim << ": its lowest";
    }
    EXPECT_EQ(tv->GetFlickerStep(), 6);
    // The return to full light and to step 0 takes one more tick, after which the next wait can be
    // drawn.
    tv->tick(0);
    EXPECT_EQ(light(), 255);
    EXPECT_EQ(tv->GetFlickerStep(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TVFlicker,
                         ::testing::Values(FlickerCase{1, true}, FlickerCase{3, false}, FlickerCase{5, true},
                                           FlickerCase{10, false}));

// --- tints and fades of the two nodes ---

template <class T> void ExpectProtocolReachesEverySprite(T* node, engine::Node* batch) {
    // The three channels differ from each other and from full white, so a swapped, dropped or
    // unset one shows up. The node's own getters are checked first, then each sprite in its batch.
    // A failed ASSERT leaves only this function, and the calling test goes on.
    node->setColor(engine::Color3B(128, 64, 32));
    node->setOpacity(100);
    node->setOpacityModifyRGB(false);
    EXPECT_EQ(node->getColor(), engine::Color3B(128, 64, 32));
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_FALSE(node->isOpacityModifyRGB());
    for (engine::Node* child : batch->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getColor(), engine::Color3B(128, 64, 32));
        EXPECT_EQ(sprite->getOpacity(), 100);
        EXPECT_FALSE(sprite->isOpacityModifyRGB());
    }
}

// Looks at direct children only and gives the first sprite batch, or null when there is none, so
// callers check the result before use.
engine::Node* OnlyBatch(engine::Node* node) {
    for (engine::Node* child : node->getChildren())
        if (dynamic_cast<engine::SpriteBatchNode*>(child)) return child;
    return nullptr;
}

TEST_F(MainCharTest, ColourAndOpacityReachEverySprite) {
    engine::Node* batch = OnlyBatch(node);
    ASSERT_NE(batch, nullptr);
    ExpectProtocolReachesEverySprite(node, batch);
    // The fade sets the node's opacity step by step, starting from the 100 left by the check
    // above. Ten frames at 60 a second are about 0.17 s, enough for the 0.1 s fade to finish.
    node->runAction(engine::FadeTo::create(0.1f, 0));
    frames(10);
    for (engine::Node* child : batch->getChildren())
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(child)->getOpacity(), 0) << "a fade of the node";
}

TEST_F(TVTest, ColourAndOpacityReachEverySprite) {
    engine::Node* batch = OnlyBatch(tv);
    ASSERT_NE(batch, nullptr);
    ExpectProtocolReachesEverySprite(tv, batch);
}

// --- visitors ---

class VisitorTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        batch = engine::SpriteBatchNode::create("main_char.png", 10);
        ASSERT_NE(batch, nullptr);
        scene->addChild(batch);
    }
    // The RefPtr keeps the visitor alive beyond the frame in which the autorelease pool lets go of
    // it.
    engine::RefPtr<EventCharInfo> make(int character) {
        return engine::RefPtr<EventCharInfo>(EventCharInfo::create(batch, character));
    }
    // The visitor's own sprite, to put it where a case needs it.
    engine::Sprite* spriteOf(const EventCharInfo& visitor) {
        // Finds the sprite by exactly equal position, so it has to be called before a test moves
        // the sprite. With two visitors on one spot it gives the one drawn first.
        for (engine::Node* child : batch->getChildren())
            if (child->getPosition() == visitor.GetPosition()) return dynamic_cast<engine::Sprite*>(child);
        return nullptr;
    }
    // Runs the first wait out: the next tick finds a target.
    void untilInitMove(EventCharInfo& visitor) {
        // The tick of 0 draws the wait, which is at most 2 s, and 10 s then runs past it. The
        // visitor stops just before it draws a target, which lets a test seed the generator for
        // that draw.
        visitor.tick(0);
        visitor.tick(10);
        ASSERT_EQ(visitor.GetState(), EventCharInfo::kStateInitMove);
    }
    engine::SpriteBatchNode* batch = nullptr;
};

// The area is measured from the top of the screen, unlike the sprites' positions.
struct AreaCase {
    int character;
    engine::Rect area;
};

class VisitorArea : public VisitorTest, public ::testing::WithParamInterface<AreaCase> {};

// Character 0 is 60 wide, so its area starts at x = 30 and is 260 wide. Its picture is 85 high and
// needs a top of 48 + 85 = 133 instead of 120. The bottom edge stays at 240, which leaves a height
// of 107.
TEST_P(VisitorArea, WidthAndHeightOfThePictureShapeTheMoveArea) {
    GameRandom::Seed(1);
    auto visitor = make(GetParam().character);
    EXPECT_EQ(visitor->GetMoveArea(), GetParam().area);
    EXPECT_EQ(visitor->GetState(), EventCharInfo::kStateInitMoveWait);
}

// (w/2, 120, 320 - w, 120), its top moved down so that the picture stays 48 below the screen's top.
INSTANTIATE_TEST_SUITE_P(Characters, VisitorArea,
                         ::testing::Values(AreaCase{0, {30, 133, 260, 107}}, AreaCase{1, {38, 120, 244, 120}},
                                           AreaCase{2, {16, 120, 288, 120}}, AreaCase{3, {28, 120, 264, 120}},
                                           AreaCase{4, {28, 120, 264, 120}}, AreaCase{5, {60, 160, 200, 80}},
                                           AreaCase{6, {46, 172, 228, 68}}, AreaCase{7, {97, 198, 126, 42}},
                                           AreaCase{8, {60, 160, 200, 80}}));

struct WalkCase {
    int character;
    long seed;
};

class VisitorWalk : public VisitorTest, public ::testing::WithParamInterface<WalkCase> {};

// Runs 30 seconds of frames. Every position has to lie within the area, but only places where the
// visitor stands still are held against the main character's feet: it may cross them on the way.
TEST_P(VisitorWalk, StaysInItsAreaAndNeverStopsOnTheMainCharacter) {
    const WalkCase& c = GetParam();
    GameRandom::Seed(c.seed);
    auto visitor = make(c.character);
    const engine::Rect area = visitor->GetMoveArea();
    const float w = CharInfoDefine::GetTextureRectMainChar(c.character).size.width;
    // The edges count as inside, because a target limited to the area can lie exactly on one.
    auto inArea = [&](engine::Point top) {
        return top.x >= area.minX() && top.x <= area.maxX() && top.y >= area.minY() && top.y <= area.maxY();
    };
    engine::Point previous = visitor->GetPosition();
    EXPECT_TRUE(inArea(FromTop(previous))) << "placed inside";
    bool moved = false;
    std::vector<engine::Point> stops;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        visitor->tick(1.0f / 60);
        const engine::Point p = visitor->GetPosition();
        ASSERT_TRUE(inArea(FromTop(p))) << "frame " << frame << " at (" << p.x << ", " << p.y << ")";
        // Once it has walked, every standstill is the end of a move.
        if (moved && p == previous) stops.push_back(FromTop(p));
        // Updated after the check above, so standing still before the first move isn't taken for a
        // stop. The starting place is not tested against the main character.
        moved = moved || p != previous;
        previous = p;
    }
    // With no stops the loop below would pass without having checked anything.
    ASSERT_FALSE(stops.empty()) << "it walked and waited";
    for (const engine::Point& stop : stops)
        EXPECT_FALSE(engine::Rect(stop.x - w / 2, stop.y, w, 2).intersects(kMainCharFeet))
            << "stopped at (" << stop.x << ", " << stop.y << ") from the top";
}

INSTANTIATE_TEST_SUITE_P(Visitors, VisitorWalk,
                         ::testing::Values(WalkCase{0, 1}, WalkCase{1, 2}, WalkCase{2, 3}, WalkCase{3, 4},
                                           WalkCase{4, 5}, WalkCase{5, 6}, WalkCase{6, 7}, WalkCase{8, 8},
                                           WalkCase{5, 9}, WalkCase{2, 10}));

// The expected draws for a seed: tenths of a second on top of one second, and the number of moves.
// Seed 4 gives 1.7 s and three moves.
struct WaitCase {
    long seed;
    int tenths;
    int moves;
};

class VisitorWait : public VisitorTest, public ::testing::WithParamInterface<WaitCase> {};

// The wait and the number of moves are drawn together, in this order, at the visitor's first tick.
// The test draws them beforehand from the same seed and then seeds again for the visitor.
TEST_P(VisitorWait, WaitsOneToTwoSecondsThenWalksOneToFourMoves) {
    const WaitCase& c = GetParam();
    // Creating a visitor has its own seed, so that whatever it draws can't shift the draws under
    // test.
    GameRandom::Seed(1);
    auto visitor = make(2);
    GameRandom::Seed(c.seed);
    const float wait = 1 + float(GameRandom::Choice(11)) * 0.1f;
    const int moves = GameRandom::Choice(4) + 1;
    // Exact equality of floats holds here because both sides compute the same expression from the
    // same whole number.
    ASSERT_EQ(wait, 1 + float(c.tenths) * 0.1f) << "table data";
    ASSERT_EQ(moves, c.moves) << "table data";
    GameRandom::Seed(c.seed);

    visitor->tick(0);
    visitor->tick(wait - 0.05f);
    EXPECT_EQ(visitor->GetState(), EventCharInfo::kStateMoveWait);
    visitor->tick(0.1f);
    for (int move = 1; move <= moves; ++move) {
        ASSERT_EQ(visitor->GetState(), EventCharInfo::kStateInitMove) << "move " << move;
        visitor->tick(0);
        ASSERT_EQ(visitor->GetState(), EventCharInfo::kStateMove) << "move " << move;
        // A first attempt covers at most 47 units at 32 a second, under 1.5 s. When a move ends
        // the next begins without a wait, and the last one leads back to the wait.
        visitor->tick(10); // longer than any move
    }
    EXPECT_EQ(visitor->GetState(), EventCharInfo::kStateInitMoveWait);
}

INSTANTIATE_TEST_SUITE_P(Seeds, VisitorWait,
                         ::testing::Values(WaitCase{9, 0, 1}, WaitCase{1, 0, 2}, WaitCase{4, 7, 3},
                                           WaitCase{3, 8, 4}, WaitCase{2, 10, 1}));

// The first move from a chosen place, drawn as the visitor draws it: attempt k goes
// int(r x 32) + 16 + 2k units at int(r x 360) degrees, limited to the area, until its strip is
// clear of the main character.
struct ExpectedMove {
    engine::Point target; // from the top
    float seconds;
    int retries;
};

// Mirrors the visitor's own draws: the angle first, then the distance, two draws for each attempt.
// Swapping them would give other targets from the same seed. Angle 0 points down the screen, as y
// counts from the top here. The offset is cut to whole units: 41 units at 30 degrees give (20,
// 35).
ExpectedMove DrawMove(engine::Point from, const engine::Rect& area, float w) {
    for (int k = 0;; ++k) {
        float angle = float(GameRandom::Choice(360)) * 0.017453292f;
        int d = GameRandom::Choice(32) + 16 + 2 * k;
        engine::Point t = from + engine::Point(float(int(std::sin(angle) * float(d))),
                                               float(int(std::cos(angle) * float(d))));
        t.x = std::clamp(t.x, area.minX(), area.maxX());
        t.y = std::clamp(t.y, area.minY(), area.maxY());
        // The time comes from the drawn distance at 32 units a second, not from the way left after
        // limiting to the area. A draw of 20 on the first retry gives 20 + 16 + 2 = 38 units and
        // 1.1875 s, even if the edge shortens the move.
        if (!engine::Rect(t.x - w / 2, t.y, w, 2).intersects(kMainCharFeet)) return {t, float(d) / 32, k};
    }
}

struct RetryCase {
    int character;
    engine::Point from; // from the top, just above the main character's feet
    long seed;
};

class VisitorRetry : public VisitorTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(VisitorRetry, DrawsAgainFartherUntilClearOfTheMainCharacterEasingInAndOut) {
    const RetryCase& c = GetParam();
    GameRandom::Seed(1);
    auto visitor = make(c.character);
    untilInitMove(*visitor);
    engine::Sprite* sprite = spriteOf(*visitor);
    ASSERT_NE(sprite, nullptr);
    // The visitor takes its place from its sprite, so moving the sprite sets where the next move
    // starts.
    sprite->setPosition(FromTop(c.from));

    GameRandom::Seed(c.seed);
    const ExpectedMove move = DrawMove(c.from, visitor->GetMoveArea(),
                                       CharInfoDefine::GetTextureRectMainChar(c.character).size.width);
    // A seed whose first target is already clear would leave the retry untested.
    ASSERT_GE(move.retries, 1) << "table data: the first draw should hit the main character";
    GameRandom::Seed(c.seed);

    visitor->tick(0);
    ASSERT_EQ(visitor->GetState(), EventCharInfo::kStateMove);
    const engine::Point start = FromTop(c.from), end = FromTop(move.target);
    // Eased in and out: 0.5 u^1.5 for u = 2 t / T below 1, mirrored above.
    const struct {
        float timeFraction;
        float wayFraction;
    } eased[] = {{0.25f, 0.1767767f}, {0.5f, 0.5f}, {0.75f, 0.8232233f}};
    float elapsed = 0;
    for (const auto& e : eased) {
        // Ticks add up, so each gets only the time since the last sample. For a move of 1.5 s that
        // is 0.375 s each time.
        visitor->tick(e.timeFraction * move.seconds - elapsed);
        elapsed = e.timeFraction * move.seconds;
        const engine::Point expected = start + (end - start) * e.wayFraction;
        EXPECT_NEAR(visitor->GetPosition().x, expected.x, 1e-3) << "at " << e.timeFraction;
        EXPECT_NEAR(visitor->GetPosition().y, expected.y, 1e-3) << "at " << e.timeFraction;
        EXPECT_EQ(visitor->GetState(), EventCharInfo::kStateMove);
    }
    visitor->tick(move.seconds - elapsed);
    // The end is compared exactly: the visitor must land on the target itself, not on a rounded
    // result of the easing.
    EXPECT_EQ(visitor->GetPosition(), end);
    // Which state follows depends on how many moves were drawn, so only the end of the move is
    // checked.
    EXPECT_NE(visitor->GetState(), EventCharInfo::kStateMove);
}

INSTANTIATE_TEST_SUITE_P(Cases, VisitorRetry,
                         ::testing::Values(RetryCase{2, {160, 190}, 1}, RetryCase{2, {160, 190}, 2},
                                           RetryCase{2, {160, 190}, 31}, RetryCase{1, {160, 236}, 3},
                                           RetryCase{1, {160, 236}, 1}));

TEST_F(VisitorTest, ReordersInTheBatchAndLeavesItWhenDestroyed) {
    GameRandom::Seed(4);
    auto first = make(3);
    auto second = make(4);
    engine::Sprite* firstSprite = spriteOf(*first);
    ASSERT_NE(firstSprite, nullptr);
    first->SetZOrder(9);
    EXPECT_EQ(firstSprite->getZOrder(), 9);
    EXPECT_EQ(batch->getChildren().back(), firstSprite);
    first = nullptr;
    frames(1); // the autorelease pool lets go of it too
    const auto& children = batch->getChildren();
    // Only the pointer's value is compared, since the sprite may no longer exist.
    EXPECT_EQ(std::find(children.begin(), children.end(), firstSprite), children.end());
}

} // namespace
