// The ending presentations on their own: the first one's figures leaving one by one, the second
// one's pop-ups keeping their rhythm whatever the frame length, the final page's buttons and its
// fast rebuild.
#include "engine/core/Touch.h"
#include "engine/nodes/Scene.h"
#include "game/common/MessageWaitButton.h"
#include "game/story/EndingNode1.h"
#include "game/story/EndingNode2.h"
#include "game/story/EndingNode4.h"
#include "game/story/SerifNode.h"
#include "game/story/TextDrawNode.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class EndingNodesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        host.AnswerVoid("OpenURL");
        host.Strings({{"TalkEvent13_32", "The end."}, {"TalkEvent13_36", "Thank you!"}});
        scene = runScene();
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const HostCall& c : host.CallsTo("PlayEffectAsync"))
            out.push_back(*c.args[1].text);
        return out;
    }
    int count(const std::string& sound) const {
        int n = 0;
        for (const std::string& s : sounds())
            n += s == sound;
        return n;
    }
    // One touch: begins at a, ends at b.
    template <class N> void touch(N* node, engine::Vec2 a, engine::Vec2 b) {
        engine::Touch t(1, a);
        engine::TouchSet set{&t};
        node->TouchesBegan(&set);
        t.moveTo(b);
        node->TouchesMoved(&set);
        node->TouchesEnded(&set);
    }
    // One touch that begins at a and ends at b with no move reported between.
    template <class N> void jump(N* node, engine::Vec2 a, engine::Vec2 b) {
        engine::Touch t(1, a);
        engine::TouchSet set{&t};
        node->TouchesBegan(&set);
        t.moveTo(b);
        node->TouchesEnded(&set);
    }
    engine::Scene* scene = nullptr;
};

// The first tick n (1-based) at which n steps of dt reach t seconds.
int FirstTickAt(double t, double dt) {
    return int(std::ceil(t / dt - 1e-4));
}

TEST_F(EndingNodesTest, EndingNode1FadesTheCoverOutThenEachFigureInTurn) {
    EndingNode1* node = EndingNode1::create();
    scene->addChild(node, 100);
    EXPECT_EQ(node->GetCover()->getOpacity(), 255);
    for (int i = 0; i < EndingNode1::kFigureCount; ++i) {
        ASSERT_NE(node->GetFigure(i), nullptr);
        EXPECT_EQ(node->GetFigure(i)->getAnchorPoint(), engine::Vec2(0.5f, 0));
    }
    EXPECT_EQ(node->GetFigure(5)->getPosition(), engine::Vec2(243, 222));
    // dt = 1/4: every pause and fade is a whole number of ticks.
    const float dt = 0.25f;
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i)
            node->tick(dt);
    };
    tick(3);
    EXPECT_EQ(node->GetCover()->getOpacity(), 0) << "0.5 s after the state's first tick";
    for (int i = 0; i < EndingNode1::kFigureCount; ++i) {
        tick(i == 0 ? 1 + 1 + 4 : 1 + 4); // (the Init state,) the step that sets the pause, 1.0 s
        ASSERT_NE(node->GetFigure(i), nullptr) << i;
        EXPECT_EQ(node->GetFigure(i)->getOpacity(), 255) << i;
        tick(2);
        EXPECT_EQ(node->GetFigure(i)->getOpacity(), 127) << "half-way through its 1.0 s fade";
        if (i + 1 < EndingNode1::kFigureCount) {
            EXPECT_EQ(node->GetFigure(i + 1)->getOpacity(), 255);
        }
        tick(2);
        EXPECT_EQ(node->GetFigure(i), nullptr) << i << " removed when faded";
    }
    EXPECT_FALSE(node->IsStateIdle());
    tick(1);
    EXPECT_TRUE(node->IsStateIdle());
    EXPECT_NE(node->getParent(), nullptr) << "it stays as the backdrop";
}

class EndingNode2Rhythm : public EndingNodesTest, public ::testing::WithParamInterface<float> {};

TEST_P(EndingNode2Rhythm, PopupsAppearOnTheFirstTickAtOrAfterTheirTimes) {
    const float dt = GetParam();
    EndingNode2* node = EndingNode2::create();
    scene->addChild(node, 100);
    // The text, typed and tapped on.
    for (int i = 0; i < 10000 && node->GetState() <= EndingNode2::kStateShowText; ++i) {
        if (node->GetWaitButton() && node->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap)
            touch(node, {160, 80}, {160, 80});
        node->tick(dt);
        frames(1, dt);
    }
    ASSERT_EQ(node->GetState(), EndingNode2::kStateInitShowImage);
    EXPECT_EQ(node->GetText(), nullptr);
    EXPECT_EQ(count("se12.ogg"), 0);
    node->tick(dt); // the Init state
    node->tick(dt); // the step that sets the first pause
    int ticks = 0;
    while (node->GetPopupCount() == 0 && ticks < 1000) {
        node->tick(dt);
        ++ticks;
    }
    EXPECT_EQ(ticks, FirstTickAt(1.0, dt)) << "the first pop-up 1.0 s into the images";
    EXPECT_EQ(count("se12.ogg"), 1) << "the pop-ups' sound comes with the first one";
    EXPECT_EQ(sounds().back(), "se12.ogg");
    ASSERT_NE(node->GetPopup(0), nullptr);
    EXPECT_EQ(node->GetPopup(0)->getPosition(), engine::Vec2(84, 351));

    // From the first pop-up: 0.25 s, 0.25 s, 0.25 s, 0.45 s, then 2.5 s until the fade-out.
    const double times[] = {0.25, 0.5, 0.75, 1.2};
    const int endTick = FirstTickAt(3.7, dt);
    for (int n = 1; n <= endTick; ++n) {
        node->tick(dt);
        int expected = 1;
        for (double t : times)
            expected += FirstTickAt(t, dt) <= n;
        ASSERT_EQ(node->GetPopupCount(), expected) << "tick " << n;
        ASSERT_EQ(node->GetState() == EndingNode2::kStateInitFadeOut, n == endTick) << "tick " << n;
    }
    EXPECT_EQ(node->GetPopup(4)->getPosition(), engine::Vec2(160, 207));
    EXPECT_EQ(count("se12.ogg"), 1);
    // It ends covered.
    for (int i = 0; i < 1000 && !node->IsStateIdle(); ++i)
        node->tick(dt);
    ASSERT_TRUE(node->IsStateIdle());
    EXPECT_EQ(node->GetCover()->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, EndingNode2Rhythm, ::testing::Values(1.0f / 60, 1.0f / 7, 1.0f));

class EndingNode4Fast : public EndingNodesTest, public ::testing::WithParamInterface<float> {};

TEST_P(EndingNode4Fast, WaitsForInputOnTheEighteenthTickSilently) {
    const float dt = GetParam();
    EndingNode4* node = EndingNode4::create(true);
    scene->addChild(node, 100);
    for (int n = 1; n <= 18; ++n) {
        ASSERT_FALSE(node->IsStateWaitInput()) << "before tick " << n;
        node->tick(dt);
    }
    EXPECT_TRUE(node->IsStateWaitInput());
    EXPECT_EQ(node->GetTitle()->getOpacity(), 255) << "the title at once";
    ASSERT_NE(node->GetIcon(), nullptr);
    EXPECT_TRUE(sounds().empty()) << "no sound while it is rebuilt";
    // Moves and fades take 0.01 s: after one frame of actions everything is in place.
    frames(1, 0.01f);
    frames(1, 0.01f);
    EXPECT_EQ(node->GetReviewButton()->getPosition(), engine::Vec2(160, 48));
    EXPECT_EQ(node->GetContinueButton()->getPosition(), engine::Vec2(72, 456));
    EXPECT_EQ(node->GetBubble()->getOpacity(), 255);
    EXPECT_EQ(node->GetBubble()->getPosition(), engine::Vec2(160, 316));
    // Once it waits, a press sounds as usual and the closing fade keeps its 0.5 s.
    touch(node, {72, 456}, {72, 456});
    EXPECT_EQ(sounds(), std::vector<std::string>{"se02.ogg"});
    int ticks = 0;
    while (!node->IsStateIdle() && ticks < 1000) {
        node->tick(1.0f / 60);
        ++ticks;
    }
    EXPECT_EQ(ticks, 1 + 30) << "the Init state, then 0.5 s";
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, EndingNode4Fast, ::testing::Values(1.0f / 60, 0.5f, 30.0f));

class EndingNode4Test : public EndingNodesTest {
protected:
    void SetUp() override {
        EndingNodesTest::SetUp();
        node = EndingNode4::create(false);
        scene->addChild(node, 100);
    }
    // Plays the page at 1/60 s until the continue button is in place.
    int untilWaitInput() {
        int ticks = 0;
        while (!node->IsStateWaitInput() && ticks < 60 * 60) {
            node->tick(1.0f / 60);
            frames(1);
            ++ticks;
        }
        frames(30); // the last button's slide
        return ticks;
    }
    EndingNode4* node = nullptr;
    const engine::Vec2 kReview{160, 48}, kContinue{72, 456};
};

TEST_F(EndingNode4Test, TheTimelineAndItsSounds) {
    int ticks = untilWaitInput();
    // 0.45 + 0.95 + 1.9 + 0.95 + 1.95 + 3.95 + 5.4 s = 15.55 s, plus a tick for each step.
    EXPECT_GE(ticks, 933);
    EXPECT_LE(ticks, 933 + 20);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"se08.ogg", "se04.ogg"}));
    EXPECT_EQ(node->GetReviewButton()->getPosition(), kReview);
    EXPECT_EQ(node->GetContinueButton()->getPosition(), kContinue);
    EXPECT_EQ(node->GetBubble()->getPosition(), engine::Vec2(160, 316));
}

TEST_F(EndingNode4Test, TouchesBeforeTheButtonsDoNothing) {
    // Up to the continue button's arrival: taps where the buttons will be.
    for (int i = 0; i < 60 * 15; ++i) {
        if (!node->GetReviewButton()) touch(node, kReview, kReview);
        touch(node, kContinue, kContinue);
        node->tick(1.0f / 60);
        frames(1);
    }
    EXPECT_TRUE(host.CallsTo("OpenURL").empty());
    EXPECT_EQ(count("se02.ogg"), 0);
    EXPECT_EQ(node->GetState(), EndingNode4::kStateShowSerif);
    EXPECT_NE(node->GetReviewButton(), nullptr);
    EXPECT_FALSE(node->IsStateWaitInput());
}

TEST_F(EndingNode4Test, ReviewAnyNumberOfTimesOnlyContinueEndsIt) {
    untilWaitInput();
    for (int i = 0; i < 5; ++i) {
        touch(node, kReview, kReview);
        node->tick(1.0f / 60);
    }
    EXPECT_EQ(host.CallsTo("OpenURL").size(), 5u);
    EXPECT_EQ(count("se02.ogg"), 5);
    EXPECT_EQ(node->GetState(), EndingNode4::kStateShowSerif);
    EXPECT_EQ(node->GetPushButton(), nullptr);
    EXPECT_EQ(node->GetReviewButton()->getColor(), engine::Color3B(255, 255, 255));

    // Began on review, ended on continue: nothing; and the other way round: nothing either.
    touch(node, kReview, kContinue);
    touch(node, kContinue, kReview);
    jump(node, kReview, kContinue);
    jump(node, kContinue, kReview);
    node->tick(1.0f / 60);
    EXPECT_EQ(host.CallsTo("OpenURL").size(), 5u);
    EXPECT_EQ(count("se02.ogg"), 5);
    EXPECT_EQ(node->GetState(), EndingNode4::kStateShowSerif);
    EXPECT_EQ(node->GetContinueButton()->getColor(), engine::Color3B(255, 255, 255));

    // A press held, then cancelled by the system, fires nothing.
    {
        engine::Touch t(1, kContinue);
        engine::TouchSet set{&t};
        node->TouchesBegan(&set);
        EXPECT_EQ(node->GetContinueButton()->getColor(), engine::Color3B(128, 128, 128));
        node->TouchesCancelled(&set);
        node->TouchesEnded(&set);
    }
    EXPECT_EQ(node->GetContinueButton()->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(node->GetState(), EndingNode4::kStateShowSerif);

    // The 16-point margin below the button counts.
    touch(node, kContinue - engine::Vec2(0, 16 + 14), kContinue - engine::Vec2(0, 16 + 14));
    EXPECT_EQ(node->GetState(), EndingNode4::kStateInitFadeOut);
    EXPECT_EQ(count("se02.ogg"), 6);
    for (int i = 0; i < 40; ++i)
        node->tick(1.0f / 60);
    EXPECT_TRUE(node->IsStateIdle());
    EXPECT_EQ(node->GetCover()->getOpacity(), 255);
}

} // namespace
