/*
 * Tests how a layer and a node follow a single finger, and what a layer does with the back key and
 * with a share's answer. GetTouch with true captures a touch when none is held; with false it only
 * finds the captured one in the set. An end or a cancel releases the capture only if its set holds
 * that touch, and a null set cancels whatever is held. ButtonLayer records what reaches it, so the
 * tests can tell a touch that fired from one that was merely dropped.
 */
#include "commonlib/LayerBase.h"
#include "commonlib/NativeCallbacks.h"
#include "commonlib/NodeTouch.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

namespace {

using engine::Touch;
using engine::TouchSet;

// Reacts to a touch that ends on it, as the buttons do; a null set must not count as one.
class ButtonLayer : public LayerBase {
public:
    static ButtonLayer* create() { return engine::createAutoreleased<ButtonLayer>(); }
    void touchesBegan(TouchSet* set, engine::Event*) override { began = GetTouch(set, true); }
    void touchesEnded(TouchSet* set, engine::Event* e) override {
        if (Touch* t = GetTouch(set, false)) fired.push_back(t);
        // Adds one when the set is null, so a cancel passed on as an end would be noticed.
        nullEnds += set == nullptr;
        // Called last: the base handler releases the capture, and GetTouch above still needs it.
        LayerBase::touchesEnded(set, e);
    }
    void SendTweetEnd(int result) override { tweetResults.push_back(result); }
    Touch* began = nullptr;
    std::vector<Touch*> fired;
    int nullEnds = 0;
    std::vector<int> tweetResults;
};

// The touches are members, so their addresses stay the same for a whole test; captures are
// compared by pointer. Draining the pool afterwards frees the autoreleased layers and nodes.
class LayerBaseTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
    Touch a{1, {10, 10}}, b{2, {20, 20}}, c{3, {30, 30}};
};

// Goes through one whole capture: of two fingers arriving together the first in the set is taken,
// the other neither replaces it nor ends it, and a third is accepted once the first has lifted.
TEST_F(LayerBaseTest, OneFingerAtATime) {
    ButtonLayer* layer = ButtonLayer::create();
    TouchSet both{&a, &b};
    layer->touchesBegan(&both, nullptr);
    EXPECT_EQ(layer->began, &a);
    TouchSet second{&b};
    layer->touchesBegan(&second, nullptr);
    EXPECT_EQ(layer->began, nullptr) << "a second finger is ignored while the first is down";
    layer->touchesEnded(&second, nullptr);
    EXPECT_TRUE(layer->fired.empty());
    EXPECT_EQ(layer->GetCapturedTouch(), &a) << "an end without the captured touch keeps the capture";
    TouchSet first{&a};
    layer->touchesEnded(&first, nullptr);
    EXPECT_EQ(layer->fired, std::vector<Touch*>{&a});
    TouchSet third{&c};
    layer->touchesBegan(&third, nullptr);
    EXPECT_EQ(layer->began, &c) << "after the first finger lifts a new one is captured";
}

TEST_F(LayerBaseTest, ACancelReleasesTheCaptureWithoutEndingTheTouch) {
    ButtonLayer* layer = ButtonLayer::create();
    TouchSet first{&a}, second{&b};
    layer->touchesBegan(&first, nullptr);
    layer->TouchCancel();
    EXPECT_EQ(layer->nullEnds, 0) << "the touches-ended handler never runs for a cancel";
    EXPECT_TRUE(layer->fired.empty());
    EXPECT_EQ(layer->GetCapturedTouch(), nullptr);
    // A null set has no touch to give, even when asked to capture.
    EXPECT_EQ(layer->GetTouch(nullptr, true), nullptr);
    // A cancelled set: only the captured touch in it releases the capture, and nothing fires.
    layer->touchesBegan(&first, nullptr);
    EXPECT_FALSE(layer->IsCapturedIn(&second));
    layer->touchesCancelled(&second, nullptr);
    EXPECT_EQ(layer->GetCapturedTouch(), &a);
    EXPECT_TRUE(layer->IsCapturedIn(&first));
    EXPECT_TRUE(layer->IsCapturedIn(nullptr)) << "a null set cancels everything";
    layer->touchesCancelled(&first, nullptr);
    EXPECT_TRUE(layer->fired.empty());
    EXPECT_EQ(layer->GetCapturedTouch(), nullptr);
    layer->touchesEnded(&first, nullptr);
    EXPECT_TRUE(layer->fired.empty()) << "an end after the cancel finds nothing captured";
}

// NodeTouch offers the capture without the layer's handlers, so each step is called directly. The
// end of b leaves a captured, a null cancel frees it, and after b is captured a cancel naming only
// a changes nothing.
TEST_F(LayerBaseTest, NodeTouchCapturesLikeTheLayer) {
    auto* node = engine::createAutoreleased<NodeTouch>();
    TouchSet both{&a, &b}, second{&b}, first{&a};
    EXPECT_EQ(node->GetTouch(&both, true), &a);
    EXPECT_EQ(node->GetTouch(&second, false), nullptr);
    node->EndCapture(&second);
    EXPECT_EQ(node->GetCapturedTouch(), &a);
    node->CancelCapture(nullptr);
    EXPECT_EQ(node->GetCapturedTouch(), nullptr);
    EXPECT_EQ(node->GetTouch(&second, true), &b);
    node->CancelCapture(&first);
    EXPECT_EQ(node->GetCapturedTouch(), &b);
}

// The pressed tint belongs to the captured touch: only a cancel containing that touch clears the
// pressed sprite, and the colour it gets back is white.
TEST_F(LayerBaseTest, ANodesCancelRestoresThePressedSpriteItsTouchHeld) {
    auto* node = engine::createAutoreleased<NodeTouch>();
    auto* sprite = new engine::Sprite();
    sprite->autorelease();
    TouchSet first{&a}, second{&b};
    const engine::Color3B grey(128, 128, 128);
    ASSERT_EQ(node->GetTouch(&first, true), &a);
    node->SetPressedSprite(sprite, grey);
    EXPECT_EQ(sprite->getColor(), grey);
    node->CancelCapture(&second);
    EXPECT_EQ(node->GetPressedSprite(), sprite) << "another finger's cancel keeps the press";
    EXPECT_EQ(sprite->getColor(), grey);
    node->CancelCapture(&first);
    EXPECT_EQ(node->GetPressedSprite(), nullptr);
    EXPECT_EQ(sprite->getColor(), engine::Color3B::white());
    EXPECT_EQ(node->GetCapturedTouch(), nullptr);
}

// The host is created before the key press so that it can record the call. The signature \"()V\"
// means no arguments and no result.
TEST_F(LayerBaseTest, BackKeyAsksTheHostToQuit) {
    RecordingHost host;
    ButtonLayer::create()->keyBackClicked();
    auto calls = host.CallsTo("ShowQuitMessageBox");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].signature, "()V");
}

TEST_F(LayerBaseTest, ShareEndReachesOnlyARegisteredLayer) {
    ButtonLayer* layer = ButtonLayer::create();
    NativeCallbacks::SendTweetEnd(0, 5);
    // A handle no layer was given: the answer must be dropped, not sent to the nearest layer.
    NativeCallbacks::SendTweetEnd(layer->GetHandle() + 1000, 6);
    EXPECT_TRUE(layer->tweetResults.empty());
    NativeCallbacks::SendTweetEnd(layer->GetHandle(), 7);
    EXPECT_EQ(layer->tweetResults, std::vector<int>{7});
    // Copied out first, because the drain deletes the layer and its pointer may not be used
    // afterwards.
    int handle = layer->GetHandle();
    engine::AutoreleasePool::shared().drain(); // the layer is gone
    EXPECT_EQ(LayerBase::FindByHandle(handle), nullptr);
    NativeCallbacks::SendTweetEnd(handle, 8); // must not touch freed memory
}

} // namespace
