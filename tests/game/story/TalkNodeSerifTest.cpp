// Talk bubbles: placement under a speaker on the left or right (with the clamps at the screen's
// edges), narration in the centre, a free position; the line's timeline from the fade-in to
// wait-delete; the wait button and which touches reach it; long frames.
#include "game/story/TalkNodeSerif.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "game/common/MessageWaitButton.h"
#include "game/story/SerifNode.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

constexpr float kDt = 1.0f / 32;
// Where the wait button stands: (160, 400) from the top.
const engine::Point kButton(160, 80);
const engine::Size kFit(-1, -1);
const std::string kShort = "Hi";
const std::string kLong = "A line long enough to reach past the edge";

class TalkNodeSerifTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        scene = runScene();
    }
    TalkNodeSerif* make(const std::string& text, engine::Point position, engine::Size size = kFit,
                        float ledgeScale = 1) {
        TalkNodeSerif* serif =
            TalkNodeSerif::create(text, size, position, engine::Point(0, 0), 0.65f, ledgeScale);
        scene->addChild(serif, 0);
        return serif;
    }
    void tickFrames(TalkNodeSerif* serif, int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            serif->tick(dt);
            frames(1, dt);
        }
    }
    void tapAt(TalkNodeSerif* serif, engine::Point at, int id = 1) {
        engine::Touch touch(id, at);
        engine::TouchSet set{&touch};
        serif->TouchesBegan(&set);
        serif->TouchesEnded(&set);
    }
    // Ticks until the state is reached; the ticks taken, or -1.
    int ticksUntilState(TalkNodeSerif* serif, int state, int limit = 200, float dt = kDt) {
        for (int i = 1; i <= limit; ++i) {
            tickFrames(serif, 1, dt);
            if (serif->GetState() == state) return i;
        }
        return -1;
    }

    engine::Scene* scene = nullptr;
};

enum class Side { Left, Right, Centre };

struct PlaceCase {
    const char* name;
    Side side;
    const std::string* text;
};
std::ostream& operator<<(std::ostream& os, const PlaceCase& c) {
    return os << c.name;
}

const PlaceCase kPlaceCases[] = {
    {"LeftShort", Side::Left, &kShort},   {"LeftLong", Side::Left, &kLong},
    {"RightShort", Side::Right, &kShort}, {"RightLong", Side::Right, &kLong},
    {"CentreLong", Side::Centre, &kLong},
};

class TalkNodeSerifPlace : public TalkNodeSerifTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(TalkNodeSerifPlace, HangsUnderTheSpeakerInsideTheScreen) {
    const PlaceCase c = GetParam();
    const float positionX = c.side == Side::Left ? 0 : c.side == Side::Right ? 320 : 160;
    const float speakerX = c.side == Side::Left ? 80 : c.side == Side::Right ? 256 : 160;
    TalkNodeSerif* serif = make(*c.text, engine::Point(positionX, 480 + 1));
    EXPECT_EQ(serif->GetSerif(), nullptr);
    tickFrames(serif, 1);
    SerifNode* bubble = serif->GetSerif();
    ASSERT_NE(bubble, nullptr);
    const float w = bubble->GetSize().width;
    const float h = bubble->GetSize().height;
    EXPECT_FLOAT_EQ(h, 40) << "one line";
    if (c.text == &kShort) {
        EXPECT_FLOAT_EQ(w, 96);
    }
    if (c.text == &kLong) {
        ASSERT_GT(w, 2 * (80 - 8)) << "the long text must reach the edge";
    }

    const engine::Vec2 centre = bubble->getPosition();
    // The top edge at 296 from the top.
    EXPECT_FLOAT_EQ(centre.y + h / 2, 184);
    if (c.side == Side::Left) {
        EXPECT_GE(centre.x - w / 2, 8 - 1e-3f);
        if (c.text == &kShort) {
            EXPECT_FLOAT_EQ(centre.x, 80);
        }
        if (c.text == &kLong) {
            EXPECT_FLOAT_EQ(centre.x - w / 2, 8);
        }
    } else if (c.side == Side::Right) {
        EXPECT_LE(centre.x + w / 2, 312 + 1e-3f);
        if (c.text == &kShort) {
            EXPECT_FLOAT_EQ(centre.x, 256);
        }
        if (c.text == &kLong) {
            EXPECT_FLOAT_EQ(centre.x + w / 2, 312);
        }
    } else {
        EXPECT_FLOAT_EQ(centre.x, 160);
    }
    // The tail above the window, under the speaker, pointing up.
    ASSERT_NE(bubble->GetLedgeSprite(), nullptr);
    EXPECT_FLOAT_EQ(centre.x + bubble->GetLedgeSprite()->getPosition().x, speakerX);
    EXPECT_FLOAT_EQ(bubble->GetLedgeSprite()->getPosition().y, h / 2 + 8);
    EXPECT_TRUE(bubble->GetLedgeSprite()->isFlipY());
    // It fades in from nothing.
    EXPECT_LT(bubble->getOpacity(), 255);
    tickFrames(serif, 8);
    EXPECT_EQ(bubble->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Sides, TalkNodeSerifPlace, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TalkNodeSerifTest, NarrationIsBareTextCentredOnTheStage) {
    // As the scripts pass it: (160, 320) from the top, 224 x 48, no ledge.
    TalkNodeSerif* serif = make(kLong, engine::Point(160, 160), engine::Size(224, 48), 0);
    tickFrames(serif, 1);
    SerifNode* bubble = serif->GetSerif();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetWindow(), nullptr);
    EXPECT_EQ(bubble->GetLedgeSprite(), nullptr);
    EXPECT_EQ(bubble->GetSize(), engine::Size(224, 48));
    EXPECT_EQ(bubble->getPosition(), engine::Vec2(160, 160));
}

TEST_F(TalkNodeSerifTest, AnyOtherXKeepsTheGivenPositionAndTail) {
    TalkNodeSerif* serif = make(kShort, engine::Point(100, 300));
    tickFrames(serif, 1);
    SerifNode* bubble = serif->GetSerif();
    EXPECT_EQ(bubble->getPosition(), engine::Vec2(100, 300));
    EXPECT_EQ(bubble->GetLedgeSprite()->getPosition(), engine::Vec2(0, 0));
}

TEST_F(TalkNodeSerifTest, OneLineFromFadeInToWaitDelete) {
    TalkNodeSerif* serif = make(kShort, engine::Point(320, -1));
    EXPECT_EQ(serif->GetState(), TalkNodeSerif::kStateInitShow);
    tickFrames(serif, 1);
    EXPECT_EQ(serif->GetState(), TalkNodeSerif::kStateShow);
    // 0.65 s of show time, then the button comes.
    const int shown = ticksUntilState(serif, TalkNodeSerif::kStateInitWaitButton);
    EXPECT_EQ(shown, int(std::ceil(0.65f / kDt)));
    tickFrames(serif, 1);
    ASSERT_EQ(serif->GetState(), TalkNodeSerif::kStateWaitButton);
    MessageWaitButton* button = serif->GetWaitButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), kButton);
    // It waits for the tap, however long.
    tickFrames(serif, 200);
    EXPECT_EQ(serif->GetState(), TalkNodeSerif::kStateWaitButton);
    tapAt(serif, kButton);
    EXPECT_EQ(button->GetState(), MessageWaitButton::kStateWaitInitDelete);
    // The button's tenth of a second, then the hold of 0.25 s.
    const int untilHold = ticksUntilState(serif, TalkNodeSerif::kStateInitHide);
    EXPECT_NEAR(untilHold, 0.1f / kDt, 1.5);
    EXPECT_EQ(serif->GetWaitButton(), nullptr);
    SerifNode* bubble = serif->GetSerif();
    const int untilFade = ticksUntilState(serif, TalkNodeSerif::kStateHide);
    EXPECT_EQ(untilFade, int(0.25f / kDt));
    EXPECT_EQ(bubble, serif->GetSerif());
    // The bubble fades out over 0.15 s and goes; the line ends 0.4 s after the fade began.
    int removedAt = -1, deleteAt = -1;
    for (int i = 1; i <= 40 && deleteAt < 0; ++i) {
        tickFrames(serif, 1);
        if (removedAt < 0 && !serif->GetSerif()) removedAt = i;
        if (serif->IsWaitDelete()) deleteAt = i;
    }
    EXPECT_NEAR(removedAt, 0.15f / kDt, 1.5);
    EXPECT_EQ(deleteAt, int(std::ceil(0.4f / kDt)));
    EXPECT_TRUE(serif->getChildren().empty());
}

TEST_F(TalkNodeSerifTest, TouchesOnlyCountWhileTheButtonWaits) {
    TalkNodeSerif* serif = make(kShort, engine::Point(0, -1));
    // Before the button exists.
    tickFrames(serif, 1);
    tapAt(serif, kButton);
    ASSERT_GT(ticksUntilState(serif, TalkNodeSerif::kStateWaitButton), 0);
    // While it grows in, and away from it.
    tapAt(serif, kButton);
    tapAt(serif, engine::Point(160, 300), 2);
    tickFrames(serif, 10);
    tapAt(serif, engine::Point(160, 300), 3);
    tickFrames(serif, 40);
    EXPECT_EQ(serif->GetState(), TalkNodeSerif::kStateWaitButton);
    EXPECT_EQ(serif->GetWaitButton()->GetState(), MessageWaitButton::kStateWaitTap);
    // The tap that counts; more taps after it change nothing.
    tapAt(serif, kButton, 4);
    ASSERT_GT(ticksUntilState(serif, TalkNodeSerif::kStateInitHide), 0);
    tapAt(serif, kButton, 5);
    const int untilDelete = ticksUntilState(serif, TalkNodeSerif::kStateWaitDelete);
    EXPECT_EQ(untilDelete, int(std::ceil(0.25f / kDt)) + int(std::ceil(0.4f / kDt)));
}

TEST_F(TalkNodeSerifTest, ACancelledTouchReleasesTheButtonWithoutGoingOn) {
    TalkNodeSerif* serif = make(kShort, engine::Point(320, -1));
    ASSERT_GT(ticksUntilState(serif, TalkNodeSerif::kStateWaitButton), 0);
    tickFrames(serif, 10);
    MessageWaitButton* button = serif->GetWaitButton();
    ASSERT_EQ(button->GetState(), MessageWaitButton::kStateWaitTap);
    engine::Touch touch(1, kButton);
    engine::TouchSet set{&touch};
    serif->TouchesBegan(&set);
    ASSERT_NE(button->GetPressedSprite(), nullptr);
    serif->TouchesCancelled(&set);
    EXPECT_EQ(button->GetPressedSprite(), nullptr);
    EXPECT_EQ(button->GetCapturedTouch(), nullptr);
    // The end of the cancelled touch, should it still come, fires nothing.
    serif->TouchesEnded(&set);
    tickFrames(serif, 40);
    EXPECT_EQ(serif->GetState(), TalkNodeSerif::kStateWaitButton);
    EXPECT_EQ(button->GetState(), MessageWaitButton::kStateWaitTap);
    // A fresh tap still works.
    tapAt(serif, kButton, 2);
    EXPECT_EQ(button->GetState(), MessageWaitButton::kStateWaitInitDelete);
}

TEST_F(TalkNodeSerifTest, LongFramesStillFadeAndRemoveTheBubble) {
    TalkNodeSerif* serif = make(kShort, engine::Point(320, -1));
    ASSERT_GT(ticksUntilState(serif, TalkNodeSerif::kStateWaitButton, 10, 1.0f), 0);
    // The button grows in within one long frame and waits from the next.
    tickFrames(serif, 2, 1.0f);
    ASSERT_EQ(serif->GetWaitButton()->GetState(), MessageWaitButton::kStateWaitTap);
    tapAt(serif, kButton);
    ASSERT_GT(ticksUntilState(serif, TalkNodeSerif::kStateWaitDelete, 10, 1.0f), 0);
    EXPECT_EQ(serif->GetSerif(), nullptr);
    EXPECT_TRUE(serif->getChildren().empty());
}

TEST_F(TalkNodeSerifTest, RemovedWhileFadingOutIsSafe) {
    TalkNodeSerif* serif = make(kShort, engine::Point(320, -1));
    ASSERT_GT(ticksUntilState(serif, TalkNodeSerif::kStateWaitButton), 0);
    tickFrames(serif, 10);
    tapAt(serif, kButton);
    ASSERT_GT(ticksUntilState(serif, TalkNodeSerif::kStateHide), 0);
    tickFrames(serif, 1);
    // Gone mid-fade, without clean-up: the fade's call-back must not reach it.
    serif->removeFromParentAndCleanup(false);
    frames(20, kDt);
}

} // namespace
