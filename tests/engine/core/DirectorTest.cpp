/*
 * Exercises the Director from outside: window pixels become design points, a fade replaces the
 * running scene, animation stops and restarts, and queued touches and keys reach layers. A scene
 * change or an input is queued first and shows its effect once frames() has run, so each check
 * sits after the frames it needs. RecordingLayer copies what its callbacks receive, which lets a
 * test examine a whole gesture after it is over.
 */
#include "engine/core/TransitionScene.h"
#include "engine/nodes/Layer.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

class DirectorTest : public EngineTest {};

struct ConversionCase {
    Size frame;
    Vec2 windowPixel; // origin top left
    Vec2 design;      // origin bottom left
};

class WindowToDesign : public DirectorTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(WindowToDesign, LetterboxedShowAll) {
    const ConversionCase& c = GetParam();
    Director::shared()->setFrameSize(c.frame);
    // The expected values follow from a 320 x 480 design fitted whole into the frame. For 800 x
    // 960 the scale is min(800 / 320, 960 / 480) = 2 and the bar is (800 - 640) / 2 = 80, so pixel
    // x 0 becomes (0 - 80) / 2 = -40. A pixel in a bar therefore gives a point outside the design
    // and is not clamped. The y axis flips: pixel y 0 becomes 480.
    Vec2 d = Director::shared()->convertToDesign(c.windowPixel);
    EXPECT_NEAR(d.x, c.design.x, 1e-3);
    EXPECT_NEAR(d.y, c.design.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WindowToDesign,
    ::testing::Values(
        ConversionCase{{320, 480}, {0, 0}, {0, 480}}, ConversionCase{{640, 960}, {320, 480}, {160, 240}},
        ConversionCase{{640, 960}, {0, 960}, {0, 0}},
        // Wider than 2:3: bars left and right (scale 2, 80 pixels each side).
        ConversionCase{{800, 960}, {80, 0}, {0, 480}}, ConversionCase{{800, 960}, {0, 0}, {-40, 480}},
        // Taller: bars top and bottom (scale 1.5, 60 pixels each).
        ConversionCase{{480, 840}, {240, 60}, {160, 480}}, ConversionCase{{480, 840}, {240, 780}, {160, 0}}));

TEST_F(DirectorTest, CrossFadeHasNoRunningSceneUntilItEnds) {
    // The reference keeps the old scene alive after the Director has replaced it; the last check
    // still calls isRunning() on it.
    RefPtr<Scene> keepFirst(runScene());
    Scene* first = keepFirst.get();
    EXPECT_EQ(Director::shared()->getRunningScene(), first);
    Scene* second = Scene::create();
    Director::shared()->replaceScene(TransitionFade::create(0.5f, second));
    EXPECT_EQ(Director::shared()->getRunningScene(), first) << "the change happens in the next frame";
    frames(1);
    EXPECT_EQ(Director::shared()->getRunningScene(), nullptr);
    EXPECT_TRUE(second->isRunning()) << "the incoming scene already ticks";
    // That makes 30 frames, with the half-second fade still in progress; two more must finish it.
    // The old scene counts as stopped only when the new one has become the running scene.
    frames(29);
    EXPECT_EQ(Director::shared()->getRunningScene(), nullptr);
    frames(2);
    EXPECT_EQ(Director::shared()->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    runScene();
    uint64_t before = Director::shared()->getTotalFrames();
    Director::shared()->stopAnimation();
    frames(5);
    EXPECT_EQ(Director::shared()->getTotalFrames(), before);
    Director::shared()->startAnimation();
    // The count rises by exactly five, so the frames asked for while animation was stopped are not
    // made up afterwards.
    frames(5);
    EXPECT_EQ(Director::shared()->getTotalFrames(), before + 5);
}

// Touch callbacks append to one list in the order they arrive, so an index into seen is also the
// position in the sequence of callbacks. Keys are only counted.
class RecordingLayer : public Layer {
public:
    static RecordingLayer* create() { return createAutoreleased<RecordingLayer>(); }
    struct Seen {
        char phase;
        std::vector<RefPtr<Touch>> kept; // the test looks at touches after their gesture ended
        std::vector<Touch*> touches;
    };
    // Both vectors are copies, because the set belongs to the caller. The references in kept stop
    // a touch from being destroyed; otherwise a later touch could get the same address and the
    // pointer comparisons in the tests would prove nothing.
    void record(char phase, TouchSet* t) { seen.push_back({phase, {t->begin(), t->end()}, *t}); }
    void touchesBegan(TouchSet* t, Event*) override { record('b', t); }
    void touchesMoved(TouchSet* t, Event*) override { record('m', t); }
    void touchesEnded(TouchSet* t, Event*) override { record('e', t); }
    void touchesCancelled(TouchSet* t, Event*) override { record('c', t); }
    void keyBackClicked() override { ++backs; }
    void keyMenuClicked() override { ++menus; }
    std::vector<Seen> seen;
    int backs = 0, menus = 0;
};

TEST_F(DirectorTest, TouchesKeepTheirIdentityAcrossAGestureAndReachOnlyEnabledLayers) {
    Scene* scene = runScene();
    auto* on = RecordingLayer::create();
    auto* off = RecordingLayer::create();
    on->setTouchEnabled(true);
    scene->addChild(on);
    scene->addChild(off);
    Director* d = Director::shared();
    // Each queued call arrives as its own callback, even when several fall in one frame: began
    // with 7 and 9, moved with 9, ended with 7. The second frame adds a move holding only 9 and a
    // cancel, which makes the five records.
    d->queueTouches(TouchPhase::Began, {{7, {10, 20}}, {9, {50, 60}}});
    d->queueTouches(TouchPhase::Moved, {{9, {55, 65}}});
    d->queueTouches(TouchPhase::Ended, {{7, {12, 22}}});
    frames(1);
    d->queueTouches(TouchPhase::Moved, {{9, {58, 68}}, {7, {0, 0}}}); // 7 has ended: not reported again
    d->queueTouches(TouchPhase::Cancelled, {{9, {58, 68}}});
    frames(1);
    ASSERT_EQ(on->seen.size(), 5u);
    EXPECT_TRUE(off->seen.empty());
    Touch* first = on->seen[0].touches[0];
    Touch* second = on->seen[0].touches[1];
    EXPECT_EQ(first->getID(), 7);
    // Pointers are compared here, not IDs: the object that began the gesture for finger 9 must
    // also report its moves.
    EXPECT_EQ(on->seen[1].touches, std::vector<Touch*>{second});
    EXPECT_EQ(on->seen[2].touches, std::vector<Touch*>{first});
    EXPECT_EQ(on->seen[3].touches, std::vector<Touch*>{second});
    EXPECT_EQ(on->seen[4].phase, 'c');
    EXPECT_EQ(d->activeTouchCount(), 0u);
}

TEST_F(DirectorTest, NoTouchesReachLayersDuringATransition) {
    Scene* scene = runScene();
    auto* layer = RecordingLayer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    Scene* next = Scene::create();
    // Both the outgoing and the incoming scene have a layer that accepts touches, so two empty
    // records show that the transition holds the touches back and not a disabled layer.
    auto* nextLayer = RecordingLayer::create();
    nextLayer->setTouchEnabled(true);
    next->addChild(nextLayer);
    Director::shared()->replaceScene(TransitionFade::create(0.5f, next));
    frames(1);
    Director::shared()->queueTouches(TouchPhase::Began, {{1, {10, 10}}});
    frames(1);
    EXPECT_TRUE(layer->seen.empty());
    EXPECT_TRUE(nextLayer->seen.empty());
}

TEST_F(DirectorTest, BackAndMenuKeysGoToKeypadEnabledLayers) {
    Scene* scene = runScene();
    auto* layer = RecordingLayer::create();
    layer->setKeypadEnabled(true);
    auto* deaf = RecordingLayer::create();
    scene->addChild(layer);
    scene->addChild(deaf);
    Director::shared()->queueKey(KeyCode::Back);
    Director::shared()->queueKey(KeyCode::Menu);
    Director::shared()->queueKey(KeyCode::Back);
    // All three keys are delivered in one frame, and the two Back presses are not merged into one.
    frames(1);
    EXPECT_EQ(layer->backs, 2);
    EXPECT_EQ(layer->menus, 1);
    EXPECT_EQ(deaf->backs + deaf->menus, 0);
}

} // namespace
