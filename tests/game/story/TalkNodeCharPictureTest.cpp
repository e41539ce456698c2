// Each figure's picture in the strip, and where its exit slide ends and how long it takes: from its
// resting place it moves by its width, 8 points and the way to its edge, at 640 points a second.
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/story/TalkNodeChar.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

// Creates talk figures in a sprite batch and checks the texture rectangle that each id cuts and
// the x at which an exit slide stops. The fixture puts the batch into a running scene, and the
// tests advance a figure with tickFrames, which pairs the figure's own tick with one frame of
// scene actions. The exit test first lets the entrance finish, since the expected end is reckoned
// from the resting place, then calls Destroy and samples the sprite shortly before, just after and
// well after the computed end.
constexpr float kDt = 1.0f / 64;

struct ExitEndCase {
    const char* name;
    int id;
    int slot;
    // Resting centre x and picture width.
    float restX;
    float width;
};
std::ostream& operator<<(std::ostream& os, const ExitEndCase& c) {
    return os << c.name;
}

const ExitEndCase kCases[] = {
    {"MainRight", 1, 0, 260, 120},
    {"VisitorLeft", 7, 1, 80, 64},
    {"WideVisitorLeft", 5, 1, 80, 240},
    {"RightSlot", 5, 2, 256, 240},
};

class TalkNodeCharFigure : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        engine::Scene* scene = runScene();
        batch = engine::SpriteBatchNode::create("main_event_char.png", 10);
        ASSERT_NE(batch, nullptr);
        scene->addChild(batch, 0);
    }
    // Rounds the time up to whole steps: 0.24375 s takes 16 ticks, which is 0.25 s. A step of 1/64
    // is exact in binary, so t gathers no rounding error.
    void tickFrames(TalkNodeChar* figure, float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            figure->tick(kDt);
            frames(1, kDt);
        }
    }
    engine::SpriteBatchNode* batch = nullptr;
};

TEST_F(TalkNodeCharFigure, EachIdCutsItsOwnRectangle) {
    const struct {
        int id;
        engine::Rect rect;
    } expected[] = {
        {1, {0, 1, 120, 144}},     {2, {0, 172, 120, 140}},   {3, {120, 208, 152, 128}},
        {4, {336, 208, 112, 128}}, {5, {0, 336, 240, 143}},   {6, {560, 200, 184, 142}},
        {7, {272, 224, 64, 112}},  {8, {448, 200, 112, 136}}, {9, {240, 336, 240, 143}},
        {10, {0, 560, 64, 112}},   {11, {64, 560, 64, 112}},  {12, {128, 560, 64, 112}},
        {13, {192, 560, 64, 112}}, {14, {256, 560, 64, 112}},
    };
    // The slot must not affect the cut, so each id is tried in all three slots.
    for (const auto& e : expected)
        for (int slot : {TalkNodeChar::kSlotMain, TalkNodeChar::kSlotVisitor, TalkNodeChar::kSlotRight}) {
            engine::RefPtr<TalkNodeChar> figure(TalkNodeChar::create(batch, e.id, slot));
            ASSERT_NE(figure, nullptr);
            EXPECT_EQ(figure->GetSprite()->getTextureRect(), e.rect) << "id " << e.id << " slot " << slot;
        }
}

class TalkNodeCharExitEnd : public TalkNodeCharFigure, public ::testing::WithParamInterface<ExitEndCase> {};

TEST_P(TalkNodeCharExitEnd, SlidesItsWidthAndEightPointsPastItsEdge) {
    const ExitEndCase c = GetParam();
    engine::RefPtr<TalkNodeChar> figure(TalkNodeChar::create(batch, c.id, c.slot));
    ASSERT_NE(figure, nullptr);
    tickFrames(figure.get(), 1.0f); // the entrance has ended
    const engine::Sprite* sprite = figure->GetSprite();
    ASSERT_NEAR(sprite->getPosition().x, c.restX, 0.01f);

    const bool left = c.slot == TalkNodeChar::kSlotVisitor;
    // MainRight: 120 + 8 + (320 - 260) = 188 points, so it ends at x 448 after 0.29375 s.
    // VisitorLeft: 64 + 8 + 80 = 152 points, ending at x -72 after 0.2375 s.
    const float distance = c.width + 8 + (left ? c.restX : 320 - c.restX);
    const float endX = left ? c.restX - distance : c.restX + distance;
    const float seconds = distance / 640;
    figure->Destroy(false);
    tickFrames(figure.get(), seconds - 0.05f);
    EXPECT_GT(std::abs(sprite->getPosition().x - endX), 0.5f) << "still sliding shortly before its end";
    // The two extra steps leave room for the slide starting inside a tick and for its end falling
    // between frames.
    tickFrames(figure.get(), 0.05f + 2 * kDt);
    EXPECT_NEAR(sprite->getPosition().x, endX, 0.01f);
    tickFrames(figure.get(), 0.5f);
    EXPECT_NEAR(sprite->getPosition().x, endX, 0.01f) << "and stays there";
    EXPECT_TRUE(figure->IsWaitDelete());
}

INSTANTIATE_TEST_SUITE_P(Exits, TalkNodeCharExitEnd, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
