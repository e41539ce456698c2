// The first month's hint: its timeline (the 0.25 s dim, then the band, the line and the button),
// its tap, and taps that come too early, before the button or while it grows.
#include "engine/core/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "game/main/TutorialNode.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A power of two, so that 0.25 s is exactly eight ticks.
constexpr float kDt = 1.0f / 32;
// The tap button, at (160, 400) from the top.
const engine::Point kButton(160, 80);

class TutorialTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        host.Strings({{"TalkEvent1_2", "Tap the things on the floor"}});
        tutorial = TutorialNode::create();
        ASSERT_NE(tutorial, nullptr);
        runScene()->addChild(tutorial, 100);
    }
    // As the room does: the node's tick, then the frame's actions.
    void tickFrame() {
        tutorial->tick(kDt);
        frames(1, kDt);
    }
    void tap() {
        engine::Touch touch(1, kButton);
        engine::TouchSet set{&touch};
        tutorial->TouchesBegan(&set);
        tutorial->TouchesEnded(&set);
    }
    std::vector<std::string> takeSounds() {
        std::vector<std::string> sounds;
        for (const HostCall& call : host.CallsTo("PlayEffectAsync"))
            sounds.push_back(*call.args[1].text);
        host.Clear();
        return sounds;
    }
    TutorialNode* tutorial = nullptr;
};

struct StateRun {
    int state;
    int ticks;
};

struct TimelineCase {
    const char* name;
    // Before these ticks the button is tapped.
    std::vector<int> tapsBefore;
    // The states after each tick of kDt, as runs.
    std::vector<StateRun> runs;
    // The sounds asked for, by tick.
    std::map<int, std::string> sounds;
};

void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialTimeline : public TutorialTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(TutorialTimeline, StatesSoundsAndTaps) {
    const TimelineCase& c = GetParam();
    std::map<int, std::string> sounds;
    int tick = 0;
    for (const StateRun& run : c.runs) {
        for (int i = 0; i < run.ticks; ++i) {
            ++tick;
            for (int t : c.tapsBefore)
                if (t == tick) tap();
            tickFrame();
            for (const std::string& s : takeSounds())
                sounds[tick] += s;
            ASSERT_EQ(tutorial->GetState(), run.state) << "tick " << tick;
        }
    }
    EXPECT_EQ(tutorial->IsWaitDelete(), c.runs.back().state == TutorialNode::kStateWaitDelete);
    EXPECT_EQ(sounds, c.sounds);
}

// 1 tick of InitShow, 8 of the 0.25 s dim; then the button takes 1 tick to appear, 4 to grow (0.1 s),
// and it ends 0.1 s (4 ticks) after its tap.
INSTANTIATE_TEST_SUITE_P(
    Table, TutorialTimeline,
    ::testing::Values(
        TimelineCase{"TappedWhenReady", {15}, {{2, 8}, {0, 9}, {3, 1}}, {{9, "se03.ogg"}, {15, "se02.ogg"}}},
        TimelineCase{"Untouched", {}, {{2, 8}, {0, 20}}, {{9, "se03.ogg"}}},
        TimelineCase{"TappedWhileDimming", {3, 9}, {{2, 8}, {0, 20}}, {{9, "se03.ogg"}}},
        TimelineCase{"TappedWhileTheButtonGrows",
                     {10, 14, 20},
                     {{2, 8}, {0, 14}, {3, 1}},
                     {{9, "se03.ogg"}, {20, "se02.ogg"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, DimThenBandWithTheLineAndTheButton) {
    for (int i = 0; i < 9; ++i)
        tickFrame();
    const engine::SpriteBatchNode* batch = tutorial->GetBatch();
    ASSERT_EQ(batch->getChildrenCount(), 2u);
    const auto* dim = dynamic_cast<const engine::Sprite*>(batch->getChildren()[0]);
    const auto* band = dynamic_cast<const engine::Sprite*>(batch->getChildren()[1]);
    ASSERT_TRUE(dim && band);
    EXPECT_EQ(dim->getTextureRect(), engine::Rect(60, 16, 1, 1));
    EXPECT_EQ(dim->getOpacity(), 178);
    EXPECT_EQ(dim->getPosition(), engine::Point(160, 240));
    EXPECT_EQ(band->getTextureRect(), engine::Rect(320, 16, 1, 1));
    EXPECT_EQ(band->getPosition(), engine::Point(160, 168));
    EXPECT_FLOAT_EQ(band->getScaleX(), 320);
    EXPECT_FLOAT_EQ(band->getScaleY(), 32);
    ASSERT_NE(tutorial->GetText(), nullptr);
    EXPECT_EQ(tutorial->GetText()->getString(), "Tap the things on the floor");
    EXPECT_EQ(tutorial->GetText()->getFontName(), "Arial");
    EXPECT_EQ(tutorial->GetText()->getPosition(), engine::Point(160, 168));
    EXPECT_EQ(tutorial->GetText()->getColor(), engine::Color3B(255, 255, 255));
    ASSERT_NE(tutorial->GetButton(), nullptr);
    EXPECT_EQ(tutorial->GetButton()->getPosition(), kButton);
}

} // namespace
