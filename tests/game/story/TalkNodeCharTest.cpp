// Talk figures: where each one comes to rest in each slot, the entrance from its side with its
// sound, idle while still sliding, the main character's faces, the visitors' fades, unknown ids,
// and the exit from any state with or without its sound.
#include "game/story/TalkNodeChar.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Drives talk figures through their states by hand and checks position, opacity, texture rectangle
// and the sounds sent to the host. Creating a figure starts its entrance, SetFaceType changes the
// picture or starts a fade, and Destroy starts the exit; none of these moves on until the figure
// is ticked and the scene runs a frame. Timing is therefore counted in ticks of 1/32 s, with one
// extra tick for a state to start. The recorded host calls are shared by the whole test, so sounds
// are drained before a later step is checked.
constexpr float kDt = 1.0f / 32;

class TalkNodeCharTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        engine::Scene* scene = runScene();
        batch = engine::SpriteBatchNode::create("main_event_char.png", 10);
        ASSERT_NE(batch, nullptr);
        scene->addChild(batch, 0);
    }
    // Returns the file names played since the last call, oldest first, and clears the record so
    // that the next call sees only newer sounds. The name is the second argument of the host call.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> sounds;
        for (const HostCall& call : host.CallsTo("PlayEffectAsync"))
            sounds.push_back(*call.args[1].text);
        host.Clear();
        return sounds;
    }
    // The returned reference keeps the figure alive once the pool has dropped its own; the batch
    // holds only the sprite.
    engine::RefPtr<TalkNodeChar> make(int id, int slot) {
        engine::RefPtr<TalkNodeChar> figure(TalkNodeChar::create(batch, id, slot));
        return figure;
    }
    // The figure's tick, then the frame's actions, as the talk node runs it.
    void tickFrames(TalkNodeChar* figure, int n) {
        for (int i = 0; i < n; ++i) {
            figure->tick(kDt);
            frames(1, kDt);
        }
    }
    // Ticks until idle (or wait-delete); the number of ticks taken.
    int ticksUntil(TalkNodeChar* figure, bool (TalkNodeChar::*done)() const, int limit = 400) {
        // The check follows the tick, so a state that already holds still costs one tick and gives
        // 1. The result -1 means the limit ran out.
        for (int i = 1; i <= limit; ++i) {
            tickFrames(figure, 1);
            if ((figure->*done)()) return i;
        }
        return -1;
    }

    engine::SpriteBatchNode* batch = nullptr;
};

struct RestCase {
    int id;
    int slot;
    float x;
    float y;
    // The picture's width: the length of the slide.
    float width;
};
std::ostream& operator<<(std::ostream& os, const RestCase& c) {
    return os << "char" << c.id << "_slot" << c.slot;
}

// Centre x after the entrance: 260 for the main figure; 80 in slot 1 (66 for character 2); 256 in
// slot 2 (242 for character 2). Centre y: 279 less the figure's y offset.
const RestCase kRestCases[] = {
    {1, 0, 260, 279, 120}, {2, 1, 66, 278, 120},  {3, 1, 80, 294, 152},  {4, 1, 80, 287, 112},
    {5, 1, 80, 279, 240},  {6, 1, 80, 279, 184},  {7, 1, 80, 265, 64},   {8, 1, 80, 277, 112},
    {9, 1, 80, 279, 240},  {10, 1, 80, 265, 64},  {11, 1, 80, 265, 64},  {12, 1, 80, 265, 64},
    {13, 1, 80, 265, 64},  {14, 1, 80, 265, 64},  {2, 2, 242, 278, 120}, {3, 2, 256, 294, 152},
    {4, 2, 256, 287, 112}, {5, 2, 256, 279, 240}, {6, 2, 256, 279, 184}, {7, 2, 256, 265, 64},
    {8, 2, 256, 277, 112}, {9, 2, 256, 279, 240}, {10, 2, 256, 265, 64}, {14, 2, 256, 265, 64},
};

class TalkNodeCharRest : public TalkNodeCharTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(TalkNodeCharRest, SlidesInFromItsSideAndRests) {
    const RestCase c = GetParam();
    auto figure = make(c.id, c.slot);
    ASSERT_TRUE(figure);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"se03.ogg"});
    engine::Sprite* sprite = figure->GetSprite();
    ASSERT_EQ(sprite->getParent(), batch);
    // It slides its own width in from the side it enters from.
    const float startX = sprite->getPosition().x;
    // Visitors start to the left of their resting place, the others to the right: character 5 in
    // slot 1 starts at 80 - 240 = -160, the main figure at 260 + 120 = 380.
    EXPECT_FLOAT_EQ(startX, c.slot == TalkNodeChar::kSlotVisitor ? c.x - c.width : c.x + c.width);
    tickFrames(figure.get(), 2);
    EXPECT_NE(sprite->getPosition().x, startX);
    EXPECT_FLOAT_EQ(sprite->getPosition().y, c.y);
    // With the two ticks above this makes 34, just over a second, while the widest picture needs
    // 240 / 640 = 0.375 s.
    tickFrames(figure.get(), 32);
    EXPECT_TRUE(figure->IsStateIdle());
    EXPECT_NEAR(sprite->getPosition().x, c.x, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->getPosition().y, c.y);
}

// GoogleTest needs unique names of letters, digits and underscores; the table holds each id and
// slot pair once, giving names such as char5_slot1.
INSTANTIATE_TEST_SUITE_P(Figures, TalkNodeCharRest, ::testing::ValuesIn(kRestCases), [](const auto& info) {
    return "char" + std::to_string(info.param.id) + "_slot" + std::to_string(info.param.slot);
});

TEST_F(TalkNodeCharTest, ReportsIdleAfterAFifthOfASecondWhileTheWidestStillSlides) {
    auto figure = make(5, TalkNodeChar::kSlotVisitor);
    EXPECT_EQ(figure->GetState(), TalkNodeChar::kStateInitShow);
    // One tick to begin the wait, then 0.2 s of it.
    const int ticks = ticksUntil(figure.get(), &TalkNodeChar::IsStateIdle);
    // 0.2 s is 6.4 ticks, cut to 6, so 7 or 8 ticks pass: one to begin, and one more if the wait
    // is rounded up to a whole tick.
    EXPECT_GE(ticks, 1 + int(0.2f / kDt));
    EXPECT_LE(ticks, 2 + int(0.2f / kDt));
    // 240 points at 640 a second: 0.375 s, not over yet.
    EXPECT_LT(figure->GetSprite()->getPosition().x, 80 - 0.5f);
}

TEST_F(TalkNodeCharTest, MainCharacterFacesPickTheirStripAndOthersAreIgnored) {
    auto figure = make(1, TalkNodeChar::kSlotMain);
    const engine::Rect first = figure->GetSprite()->getTextureRect();
    EXPECT_EQ(first, engine::Rect(0, 1, 120, 144));
    for (int face = 1; face <= 8; ++face) {
        figure->SetFaceType(face);
        // Faces lie side by side, 120 wide, and count from 1: face 1 starts at x 0, face 8 at 840.
        EXPECT_EQ(figure->GetSprite()->getTextureRect(), engine::Rect(float(face - 1) * 120, 1, 120, 144))
            << "face " << face;
        EXPECT_EQ(figure->GetState(), TalkNodeChar::kStateInitShow) << "a face never changes the state";
    }
    figure->SetFaceType(3);
    // Values outside 1 to 8 must leave face 3 showing, whose strip starts at (3 - 1) * 120 = 240.
    // Starting from face 3 rather than 1 also exposes a fall back to the first face.
    for (int face : {0, -1, 9, 100}) {
        figure->SetFaceType(face);
        EXPECT_EQ(figure->GetSprite()->getTextureRect(), engine::Rect(240, 1, 120, 144)) << "face " << face;
    }
    EXPECT_EQ(figure->GetSprite()->getOpacity(), 255);
}

TEST_F(TalkNodeCharTest, VisitorsFadeToThirtyPercentThenToNothingAndStayOnStage) {
    auto figure = make(9, TalkNodeChar::kSlotVisitor);
    ASSERT_GT(ticksUntil(figure.get(), &TalkNodeChar::IsStateIdle), 0);
    // For a visitor only faces 2 and 3 start a fade; these others must leave both the idle state
    // and the picture alone.
    for (int face : {0, 1, 4, 5, 8}) {
        figure->SetFaceType(face);
        EXPECT_TRUE(figure->IsStateIdle()) << "face " << face;
    }
    EXPECT_EQ(figure->GetSprite()->getTextureRect(), engine::Rect(240, 336, 240, 143));

    figure->SetFaceType(2);
    EXPECT_EQ(figure->GetState(), TalkNodeChar::kStateInitFade30);
    tickFrames(figure.get(), 1 + 32); // the start, then 1 s: half way
    // The fade runs from 1 to 0.3 over 2 s, so half way it stands at 0.65, or 165.75 of 255.
    EXPECT_NEAR(figure->GetSprite()->getOpacity(), (1 - 0.35) * 255, 1);
    EXPECT_EQ(figure->GetState(), TalkNodeChar::kStateFade30);
    tickFrames(figure.get(), 32);
    EXPECT_TRUE(figure->IsStateIdle());
    // 0.3 * 255 = 76.5, and the fraction is dropped.
    EXPECT_EQ(figure->GetSprite()->getOpacity(), 76);

    figure->SetFaceType(3);
    EXPECT_EQ(figure->GetState(), TalkNodeChar::kStateInitFade0);
    tickFrames(figure.get(), 1 + 32);
    // This fade starts from the 0.3 left by the last one, so its middle is 0.15, about 38.
    EXPECT_NEAR(figure->GetSprite()->getOpacity(), 0.15 * 255, 1);
    tickFrames(figure.get(), 32);
    EXPECT_TRUE(figure->IsStateIdle());
    EXPECT_EQ(figure->GetSprite()->getOpacity(), 0);
    EXPECT_EQ(figure->GetSprite()->getParent(), batch) << "an invisible figure stays until it is hidden";
}

TEST_F(TalkNodeCharTest, AFadeOnTheFirstAppearanceStartsAtOnce) {
    auto figure = make(9, TalkNodeChar::kSlotVisitor);
    figure->SetFaceType(2);
    EXPECT_EQ(figure->GetState(), TalkNodeChar::kStateInitFade30);
    // The whole fade, with no pause for the slide before it.
    const int ticks = ticksUntil(figure.get(), &TalkNodeChar::IsStateIdle);
    // One tick to start and 64 ticks for the 2 s fade. Had the entrance's 0.2 s wait come first,
    // the count would be higher by about 7.
    EXPECT_EQ(ticks, 1 + 64);
}

TEST_F(TalkNodeCharTest, AnUnknownIdIsAnEmptyPictureWithTheSameTiming) {
    auto known = make(7, TalkNodeChar::kSlotVisitor);
    auto unknown = make(42, TalkNodeChar::kSlotVisitor);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"se03.ogg", "se03.ogg"}));
    EXPECT_EQ(unknown->GetSprite()->getTextureRect().size, engine::Size(0, 0));
    int knownTicks = -1, unknownTicks = -1;
    for (int i = 1; i <= 100 && (knownTicks < 0 || unknownTicks < 0); ++i) {
        // Both figures are ticked before a single shared frame. Calling tickFrames for each would
        // run the scene's actions twice per step and spoil the comparison.
        known->tick(kDt);
        unknown->tick(kDt);
        frames(1, kDt);
        if (knownTicks < 0 && known->IsStateIdle()) knownTicks = i;
        if (unknownTicks < 0 && unknown->IsStateIdle()) unknownTicks = i;
    }
    EXPECT_GT(knownTicks, 0);
    EXPECT_EQ(unknownTicks, knownTicks);
    unknown->Destroy(true);
    EXPECT_GT(ticksUntil(unknown.get(), &TalkNodeChar::IsWaitDelete), 0);
}

struct ExitCase {
    const char* name;
    int id;
    int slot;
    bool withSound;
    // Ticks to play before Destroy (0: straight after creation).
    int ticksBefore;
    // Face set before the exit (0: none).
    int face;
};
std::ostream& operator<<(std::ostream& os, const ExitCase& c) {
    return os << c.name;
}

// The 40 ticks (1.25 s) outlast any entrance here, so those figures leave from rest. WhileEntering
// leaves after 2 ticks, StraightAfterCreation with none, and WhileFading 10 ticks into a 65-tick
// fade.
const ExitCase kExitCases[] = {
    {"MainWithSound", 1, 0, true, 40, 0},    {"VisitorSilent", 5, 1, false, 40, 0},
    {"VisitorWithSound", 7, 1, true, 40, 0}, {"RightSlot", 3, 2, true, 40, 0},
    {"WhileEntering", 5, 1, true, 2, 0},     {"StraightAfterCreation", 1, 0, false, 0, 0},
    {"WhileFading", 9, 1, false, 10, 2},
};

class TalkNodeCharExit : public TalkNodeCharTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(TalkNodeCharExit, SlidesOffItsSideAndReportsWaitDeleteAfterAFifthOfASecond) {
    const ExitCase c = GetParam();
    auto figure = make(c.id, c.slot);
    if (c.face) figure->SetFaceType(c.face);
    tickFrames(figure.get(), c.ticksBefore);
    // Discards the entrance sound, so that the check below sees only what the exit plays.
    takeSounds();
    figure->Destroy(c.withSound);
    EXPECT_EQ(figure->GetState(), TalkNodeChar::kStateInitHide);
    const int ticks = ticksUntil(figure.get(), &TalkNodeChar::IsWaitDelete);
    EXPECT_EQ(takeSounds(), c.withSound ? std::vector<std::string>{"se03.ogg"} : std::vector<std::string>{});
    EXPECT_GE(ticks, 1 + int(0.2f / kDt));
    EXPECT_LE(ticks, 2 + int(0.2f / kDt));
    // By then the slide has carried it past the screen's edge.
    const engine::Sprite* sprite = figure->GetSprite();
    // The position is the picture's centre, so half the width finds the edge that leaves last: a
    // visitor 240 wide is off the screen only once its centre is below -120.
    const float halfWidth = sprite->getTextureRect().size.width / 2;
    if (c.slot == TalkNodeChar::kSlotVisitor)
        EXPECT_LT(sprite->getPosition().x + halfWidth, 0);
    else
        EXPECT_GT(sprite->getPosition().x - halfWidth, 320);
}

INSTANTIATE_TEST_SUITE_P(Exits, TalkNodeCharExit, ::testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TalkNodeCharTest, DeletingAFigureTakesItsSpriteOutOfTheBatch) {
    auto figure = make(4, TalkNodeChar::kSlotVisitor);
    frames(1, kDt); // the pool lets go of its own reference
    // A reference of its own keeps the sprite readable after the figure is gone, so its parent can
    // still be checked.
    engine::RefPtr<engine::Sprite> sprite(figure->GetSprite());
    ASSERT_EQ(sprite->getParent(), batch);
    figure.reset();
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_TRUE(batch->getChildren().empty());
}

TEST_F(TalkNodeCharTest, AFigureOutlivingItsBatchLeavesSafely) {
    auto figure = make(4, TalkNodeChar::kSlotVisitor);
    frames(1, kDt);
    // The fixture's batch pointer owns nothing, so it must not be used after this. The test has no
    // expectations: it passes if releasing the figure, whose sprite was in that batch, does not
    // crash.
    batch->removeFromParent();
    frames(1, kDt);
    figure.reset();
}

} // namespace
