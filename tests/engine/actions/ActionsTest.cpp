/*
 * Checks the actions in two ways. The table of StepCase entries drives single actions by calling
 * startWithTarget and step directly, without the director, and compares one value of the node at
 * chosen times. The ActionManagerTest cases attach actions to nodes with runAction and advance
 * whole frames of 1/60 second, which brings in the start frame, the removal of finished actions
 * and the references held on targets. Both groups rely on EngineTest to reset the director around
 * each test.
 */
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "tests/engine/EngineFixture.h"

#include <cmath>
#include <functional>

using namespace engine;

namespace {

// Steps an action by hand on a fresh node and reads one value after each elapsed time.
struct StepCase {
    const char* name;
    // A factory rather than an action, so that the action is created inside the test, after SetUp,
    // and not while the table is being registered.
    std::function<Action*()> make;
    std::function<float(Node*)> read;
    // Times must not decrease, since the test steps by the difference from the previous entry.
    std::vector<std::pair<float, float>> timeToValue; // elapsed seconds (cumulative) -> expected
};

// EngineTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SteppedActions : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SteppedActions, ValuesAtChosenTimes) {
    const StepCase& c = GetParam();
    Sprite* node = Sprite::createWithTexture(Texture2D::createWithImage(Image(4, 4), 1));
    // The expected positions in the table are worked out from this start of (10, 20).
    node->setPosition(10, 20);
    Action* action = c.make();
    action->startWithTarget(node);
    float elapsed = 0;
    for (auto [t, expected] : c.timeToValue) {
        // step takes the time since the last step, not the total: for times 0.5 and 2 the calls
        // are step(0.5) and step(1.5).
        action->step(t - elapsed);
        elapsed = t;
        EXPECT_NEAR(c.read(node), expected, 1e-3) << c.name << " at t=" << t;
    }
}

float posX(Node* n) {
    return n->getPosition().x;
}
float posY(Node* n) {
    return n->getPosition().y;
}
float opacity(Node* n) {
    // Works only for a Sprite, which is what the stepped test always passes.
    return dynamic_cast<Sprite*>(n)->getOpacity();
}

// Some expected values traced: the fade is at 255 * 0.9 = 229.5 after 0.1 s, cut to 229. The
// single jump goes from y 20 to 0, so half way it is at 10 plus the height of 128. Ease in at rate
// 2 turns 0.5 into 0.25, giving x = 10 + 25; ease out turns 0.25 into its root 0.5, giving 10 +
// 50. The repeated move at 1.25 s has done one full round and a quarter of the next: 10 + 10 +
// 2.5.
INSTANTIATE_TEST_SUITE_P(
    Actions, SteppedActions,
    ::testing::Values(
        StepCase{"move to",
                 [] { return MoveTo::create(2, Vec2(30, 20)); },
                 posX,
                 {{0, 10}, {0.5f, 15}, {2, 30}, {3, 30}}},
        StepCase{"move by", [] { return MoveBy::create(1, Vec2(0, -40)); }, posY, {{0.25f, 10}, {1, -20}}},
        StepCase{"scale to x",
                 [] { return ScaleTo::create(1, 3, 0.5f); },
                 [](Node* n) { return n->getScaleX(); },
                 {{0.5f, 2}, {1, 3}}},
        StepCase{"scale to y",
                 [] { return ScaleTo::create(1, 3, 0.5f); },
                 [](Node* n) { return n->getScaleY(); },
                 {{0.5f, 0.75f}, {1, 0.5f}}},
        // The opacity is cut to an integer, never rounded up.
        StepCase{"fade to", [] { return FadeTo::create(1, 0); }, opacity, {{0.1f, 229}, {0.5f, 127}, {1, 0}}},
        // One jump of height 128: the top of the arc at half time, landing exactly on the goal.
        StepCase{"jump to",
                 [] { return JumpTo::create(1, Vec2(10, 0), 128, 1); },
                 posY,
                 {{0.5f, 128 + 10}, {1, 0}}},
        StepCase{"two jumps",
                 [] { return JumpTo::create(1, Vec2(10, 20), 16, 2); },
                 posY,
                 {{0.25f, 36}, {0.5f, 20}, {0.75f, 36}}},
        StepCase{"ease in rate 2",
                 [] { return EaseIn::create(MoveBy::create(1, Vec2(100, 0)), 2); },
                 posX,
                 {{0.5f, 35}, {1, 110}}},
        StepCase{"ease out rate 2",
                 [] { return EaseOut::create(MoveBy::create(1, Vec2(100, 0)), 2); },
                 posX,
                 {{0.25f, 60}, {1, 110}}},
        StepCase{
            "ease in-out rate 1.5",
            [] { return EaseInOut::create(MoveBy::create(1, Vec2(100, 0)), 1.5f); },
            posX,
            {{0.25f, 10 + 50 * std::pow(0.5f, 1.5f)}, {0.5f, 60}, {0.75f, 110 - 50 * std::pow(0.5f, 1.5f)}}},
        StepCase{"sequence",
                 [] {
                     // The middle move goes nowhere and acts as a pause: x is 20 from 1 s to 2 s.
                     // At 3 s the last move is half done, 20 + 10 = 30.
                     return Sequence::create({MoveBy::create(1, Vec2(10, 0)), MoveBy::create(1, Vec2(0, 0)),
                                              MoveBy::create(2, Vec2(20, 0))});
                 },
                 posX,
                 {{0.5f, 15}, {1.5f, 20}, {3, 30}, {4, 40}}},
        // A frame that spans the end of the first move still finishes it before the second starts.
        StepCase{
            "sequence across a boundary",
            [] {
                // The single step of 1.5 s uses 1 s for the first move and leaves 0.5 s for the
                // second, so y is 20 + 100 / 2 = 70.
                return Sequence::create({MoveTo::create(1, Vec2(50, 20)), MoveTo::create(1, Vec2(50, 120))});
            },
            posY,
            {{1.5f, 70}}},
        StepCase{"spawn",
                 [] {
                     // The move ends after 1 s but the fade must run its full 2 s: from 255 to 55,
                     // it is at 155 half way.
                     return Spawn::create({MoveBy::create(1, Vec2(10, 0)), FadeTo::create(2, 55)});
                 },
                 opacity,
                 {{1, 155}, {2, 55}}},
        StepCase{"repeat forever carries the overshoot",
                 [] { return RepeatForever::create(MoveBy::create(1, Vec2(10, 0))); },
                 posX,
                 {{0.5f, 15}, {1.25f, 22.5f}, {2.5f, 35}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "ease in-out
        // rate 1.5" becomes "ease_in_out_rate_1_5". Names must stay distinct after this change.
        // The cast is needed because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

class ActionManagerTest : public EngineTest {};

TEST_F(ActionManagerTest, AnActionStartedDuringAFrameShowsItsStartThenRunsFromTheNextFrame) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    // The first frame applies no time to the new action, so the node is still at its start.
    frames(1);
    EXPECT_FLOAT_EQ(node->getPosition().x, 0);
    // 30 frames of 1/60 s make half of the one-second move, so x is 30.
    frames(30);
    EXPECT_NEAR(node->getPosition().x, 30, 1e-3);
    // In total 70 frames have counted, more than the 60 needed; the move stops at its goal and is
    // dropped from the node's running actions.
    frames(40);
    EXPECT_NEAR(node->getPosition().x, 60, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, CallFuncAfterDelayFiresOnceOnTheFrameTheDelayEnds) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })}));
    frames(1); // zero step
    // 29/60 s is about 0.483 s, still short of the delay.
    frames(29);
    EXPECT_EQ(calls, 0);
    // Two frames, not one, leave room for rounding: thirty float steps of 1/60 may add up to
    // slightly less than 0.5.
    frames(2);
    EXPECT_EQ(calls, 1);
    frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionManagerTest, ActionsOfANodeOutsideTheRunningTreeWait) {
    runScene();
    Node* node = Node::create();
    // No scene holds this node, so the test keeps its own reference across the frames.
    node->retain();
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(30);
    EXPECT_FLOAT_EQ(node->getPosition().x, 0);
    // The waiting action is still registered and must be stopped for the manager to let go of the
    // node.
    node->stopAllActions();
    node->release();
}

TEST_F(ActionManagerTest, RunningActionKeepsItsTargetAliveAndRemovalWithCleanupStopsIt) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(10, Vec2(60, 0)));
    node->retain();
    // With false the node leaves the scene without cleanup, so its action stays registered.
    scene->removeChild(node, false);
    frames(1);
    // One reference is the test's own retain, the other the manager's; the scene has given up its
    // share. Stopping the actions must bring the count down to 1.
    EXPECT_EQ(node->referenceCount(), 2u) << "the action manager holds the target";
    node->stopAllActions();
    EXPECT_EQ(node->referenceCount(), 1u);
    node->release();
}

TEST_F(ActionManagerTest, ACallbackThatRemovesItsOwnNodeIsSafe) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    // The move after RemoveSelf makes the sequence go on past the point where its node has left
    // the tree.
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), MoveBy::create(1, Vec2(5, 0))}));
    // The first frame adds no time, so 19/60 s or about 0.32 s passes, well beyond the 0.1 s
    // delay.
    frames(20);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
