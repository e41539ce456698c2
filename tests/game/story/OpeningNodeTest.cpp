// The opening: both scenes in order, the typed texts that cannot be skipped, the wait buttons that
// wait forever, the letterbox bars and the main character's half-size, unflipped tail.
#include "game/story/OpeningNode.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Scene.h"
#include "game/common/MessageWaitButton.h"
#include "game/story/SerifNode.h"
#include "game/story/TextDrawNode.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60;
const engine::Point kButton(160, 80); // (160, 400) from the top

class OpeningNodeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        host.Strings({{"OpeningText1", "Spring."}, {"OpeningText2", "My room."}, {"CharSerif1", "Hello!"}});
        opening = OpeningNode::create();
        ASSERT_NE(opening, nullptr);
        runScene()->addChild(opening, 100);
    }
    void tickFrame(float dt = kDt) {
        opening->tick(dt);
        frames(1, dt);
    }
    void tap() {
        engine::Touch touch(1, kButton);
        engine::TouchSet set{&touch};
        opening->TouchesBegan(&set);
        opening->TouchesEnded(&set);
    }
    bool buttonWaits() const {
        return opening->GetWaitButton() &&
               opening->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap;
    }
    // Ticks until the wait button takes taps; the seconds it took, or -1.
    float untilButton(float limit = 30) {
        for (float t = 0; t < limit; t += kDt) {
            if (buttonWaits()) return t;
            tickFrame();
        }
        return -1;
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const HostCall& c : host.CallsTo("PlayEffectAsync"))
            out.push_back(*c.args[1].text);
        return out;
    }
    OpeningNode* opening = nullptr;
};

TEST_F(OpeningNodeTest, TapsBeforeTheTextIsTypedDoNothingAndWithoutATapItWaitsForever) {
    // Tap on the button's place on every frame until the text has been typed: nothing moves on.
    while (!opening->GetText() || !opening->GetText()->IsStateIdle()) {
        tap();
        tickFrame();
        ASSERT_EQ(opening->GetState(), OpeningNode::kStateScene1);
        ASSERT_LE(opening->GetStep(), 6);
    }
    // The button only comes 0.5 s after the text is complete; taps in that pause do nothing.
    for (int i = 0; i < 25; ++i) {
        tap();
        tickFrame();
        EXPECT_EQ(opening->GetWaitButton(), nullptr) << "tick " << i;
    }
    ASSERT_GE(untilButton(), 0);
    // Ten minutes without a tap: still at the first button.
    for (int i = 0; i < 60 * 600; ++i)
        opening->tick(kDt);
    EXPECT_EQ(opening->GetState(), OpeningNode::kStateScene1);
    EXPECT_TRUE(buttonWaits());
    EXPECT_NE(opening->GetPicture(), nullptr);
}

TEST_F(OpeningNodeTest, BothScenesInOrder) {
    // Scene 1: 0.5 s (after the state's first tick and the step that sets the timer), then the
    // picture fades in over 1.45 s.
    int ticks = 0;
    while (!opening->GetPicture() && ticks < 100) {
        tickFrame();
        ++ticks;
    }
    EXPECT_GE(ticks, 2 + 30 + 1);
    EXPECT_LE(ticks, 2 + 31 + 1);
    ASSERT_NE(opening->GetPicture(), nullptr);
    EXPECT_EQ(opening->GetPicture()->getOpacity(), 0);
    for (int i = 0; i < 86; ++i)
        tickFrame();
    EXPECT_LT(opening->GetPicture()->getOpacity(), 255);
    tickFrame();
    tickFrame();
    EXPECT_EQ(opening->GetPicture()->getOpacity(), 255);
    EXPECT_EQ(opening->GetPicture()->getPosition(), engine::Vec2(160, 240));
    ASSERT_GE(untilButton(), 0);
    ASSERT_NE(opening->GetText(), nullptr);
    EXPECT_EQ(opening->GetText()->getPosition(), engine::Vec2(160, 136));
    EXPECT_TRUE(opening->GetBackground()->isVisible());
    tap();

    // The cover fades in over 0.2 s; then the text and picture go and scene 2 opens the slit.
    while (opening->GetState() == OpeningNode::kStateScene1)
        tickFrame();
    EXPECT_EQ(opening->GetText(), nullptr);
    tickFrame();
    tickFrame();
    ASSERT_EQ(opening->GetState(), OpeningNode::kStateScene2);
    EXPECT_FALSE(opening->GetBackground()->isVisible());
    engine::Sprite* upper = opening->GetPicture();
    engine::Sprite* lower = opening->GetLowerBar();
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->getPosition(), engine::Vec2(160, 392));
    EXPECT_EQ(lower->getPosition(), engine::Vec2(160, 88));
    EXPECT_EQ(upper->getScaleY(), 176);
    EXPECT_EQ(lower->getScaleX(), 320);
    EXPECT_GT(opening->GetCover()->getOpacity(), 200) << "the cover fades out over 0.95 s";

    ASSERT_GE(untilButton(), 0);
    EXPECT_EQ(opening->GetCover()->getOpacity(), 0);
    EXPECT_TRUE(sounds().empty() || sounds().back() != "se08.ogg");
    tap();

    // 0.95 s after the button, the bubble with its half-size tail pointing down, and "se08".
    ASSERT_GE(untilButton(), 0.95f);
    SerifNode* bubble = opening->GetBubble();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->GetLedgeSprite(), nullptr);
    EXPECT_FLOAT_EQ(bubble->GetLedgeSprite()->getScaleX(), 0.5f);
    EXPECT_FALSE(bubble->GetLedgeSprite()->isFlipY());
    EXPECT_EQ(bubble->getOpacity(), 255);
    EXPECT_EQ(bubble->getPosition(), engine::Vec2(160, 324)) << "risen by 8 from (160, 316)";
    EXPECT_EQ(sounds().back(), "se08.ogg");
    tap();

    // The bubble fades, then 0.3 s, then both bars leave over 1.45 s, then 1.15 s more.
    ticks = 0;
    while (!opening->IsWaitDelete() && ticks < 60 * 10) {
        tickFrame();
        ++ticks;
    }
    ASSERT_TRUE(opening->IsWaitDelete());
    EXPECT_EQ(opening->GetBubble(), nullptr);
    EXPECT_EQ(opening->GetText(), nullptr);
    EXPECT_EQ(upper->getPosition(), engine::Vec2(160, 568)) << "off the top";
    EXPECT_EQ(lower->getPosition(), engine::Vec2(160, -88)) << "off the bottom";
    // 0.1 s button, 0.1 s fade, 0.3 s, 1.45 s, 1.15 s: about 3.1 s, a few ticks for the steps.
    EXPECT_GE(ticks, 186);
    EXPECT_LE(ticks, 200);
}

} // namespace
