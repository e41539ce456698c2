/*
 * Drives a vertical ScrollView with simulated drags and checks where its content ends up. The view
 * is 322 high and the content 800, so the offset runs from 322 - 800 = -478, with the top of the
 * content showing, to 0 at its bottom. Dragging up raises the offset.
 */
#include "engine/nodes/ScrollView.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

class ScrollViewTest : public EngineTest {
protected:
    ScrollView* makeView() {
        Scene* scene = runScene();
        auto* view = ScrollView::create(Size(320, 322), Node::create());
        view->setDirection(ScrollView::Direction::Vertical);
        view->setBounceable(false);
        view->setContentSize(Size(320, 800));
        view->setPosition(0, 120);
        // Comes after the content size is set, because the lowest offset depends on it.
        view->setContentOffset(view->minContainerOffset()); // the top of the content first
        scene->addChild(view);
        return view;
    }
    // One move per frame, evenly spaced: 200 to 260 in 6 steps is 10 points a frame, which gives
    // the view a speed to coast with. The x also shifts by 10, so a vertical view has sideways
    // movement to ignore.
    void drag(float fromY, float toY, int steps) {
        Director* d = Director::shared();
        d->queueTouches(TouchPhase::Began, {{1, {160, fromY}}});
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            d->queueTouches(TouchPhase::Moved, {{1, {170, fromY + (toY - fromY) * i / steps}}});
            frames(1);
        }
        d->queueTouches(TouchPhase::Ended, {{1, {170, toY}}});
        frames(1);
    }
};

TEST_F(ScrollViewTest, DragsVerticallyOnlyAndCoastsAfterTheFingerLifts) {
    ScrollView* view = makeView();
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 322 - 800);
    drag(200, 260, 6);
    float afterDrag = view->getContentOffset().y;
    // A lower bound only, since the view may already have coasted in the frame that delivers the
    // lift.
    EXPECT_GE(afterDrag, -478 + 60 - 1e-3);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    EXPECT_TRUE(view->isDecelerating());
    frames(10);
    EXPECT_GT(view->getContentOffset().y, afterDrag);
    view->stopDeceleration();
    float stopped = view->getContentOffset().y;
    frames(10);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, stopped);
}

TEST_F(ScrollViewTest, NeverLeavesTheContentWithoutBounce) {
    ScrollView* view = makeView();
    drag(150, 440, 3);
    frames(120);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    // Each drag covers 310 points, so two together exceed the 478 there are and push against the
    // limit.
    drag(440, 130, 2);
    drag(440, 130, 2);
    frames(120);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 322 - 800);
}

TEST_F(ScrollViewTest, IgnoresTouchesWhenDisabledOrOutsideTheView) {
    ScrollView* view = makeView();
    view->setTouchEnabled(false);
    drag(200, 300, 4);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 322 - 800);
    view->setTouchEnabled(true);
    drag(460, 470, 2); // starts above the view
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 322 - 800);
}

} // namespace
