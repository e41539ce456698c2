// The room's speech bubble: the lines of its own series one after the other, each 3 s and a fade,
// floating up only when another line follows, and the end at the first line without a text.
#include "game/main/SerifNodeInGame.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A power of two, so that 3 s and 0.35 s are counted down without rounding.
constexpr float kDt = 0.25f;

// Each test puts one node into a bare scene, moves its time on by calling tick itself, and reads
// what the node asked for from the calls the host recorded.
class SerifNodeInGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        scene = runScene();
    }
    SerifNodeInGame* make(int series) {
        SerifNodeInGame* node = SerifNodeInGame::create(series);
        scene->addChild(node, 10);
        return node;
    }
    // Repeats and order are kept, because a key asked for twice is part of what the series table
    // checks. The key is the call's first argument and must carry a text, as it is dereferenced.
    std::vector<std::string> keysAsked() const {
        std::vector<std::string> keys;
        for (const HostCall& call : host.CallsTo("LocalizedString"))
            keys.push_back(*call.args[0].text);
        return keys;
    }
    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> sounds;
        for (const HostCall& call : host.CallsTo("PlayEffectAsync"))
            sounds.push_back(*call.args[1].text);
        return sounds;
    }
    engine::Scene* scene = nullptr;
};

// Line indices count from 0 but the numbers in the keys count from 1, so index 0 of series 5 is
// the text Serif_5_1.
struct SeriesCase {
    const char* name;
    int series;
    std::map<std::string, std::string> texts;
    // The line index of every bubble shown, in order.
    std::vector<int> linesShown;
    // The keys asked of the host, in order.
    std::vector<std::string> keys;
};

class SerifNodeInGameSeries : public SerifNodeInGameTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(SerifNodeInGameSeries, ShowsItsOwnLinesOnceEachUntilOneIsMissing) {
    const SeriesCase& c = GetParam();
    host.Strings(c.texts);
    SerifNodeInGame* node = make(c.series);
    std::vector<int> shown;
    const SerifNode* last = nullptr;
    // 200 ticks are 50 s, far more than the longest case needs: two lines are over at tick 29. The
    // bound only keeps a node that never finishes from hanging the test.
    for (int i = 0; i < 200 && !node->IsWaitDelete(); ++i) {
        node->tick(kDt);
        // A bubble counts as new when its pointer differs from the one of the tick before. Between
        // two lines GetBubble is null for a while, which resets last, so a second bubble counts
        // even if it gets the first one's address.
        if (node->GetBubble() && node->GetBubble() != last) shown.push_back(node->GetLineIndex());
        last = node->GetBubble();
    }
    EXPECT_TRUE(node->IsWaitDelete());
    EXPECT_EQ(shown, c.linesShown);
    EXPECT_EQ(keysAsked(), c.keys);
    // One sound for each bubble; a series that shows nothing must also stay silent.
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>(c.linesShown.size(), "se08.ogg"));
}

// In TwoLines, Serif_5_3 has no text: the first request picks the fade for a last line, the second
// ends the node. A missing first line is asked for just once, since no bubble is there to fade. In
// StopsAtAGap, Serif_1_3 has a text but is never reached, because the empty second line already
// ends the series.
INSTANTIATE_TEST_SUITE_P(
    Table, SerifNodeInGameSeries,
    ::testing::Values(
        // Each following line is asked twice: once to choose the fade, once to show it.
        SeriesCase{"TwoLines",
                   5,
                   {{"Serif_5_1", "Hello"}, {"Serif_5_2", "Again"}, {"Serif_6_1", "Other"}},
                   {0, 1},
                   {"Serif_5_1", "Serif_5_2", "Serif_5_2", "Serif_5_3", "Serif_5_3"}},
        SeriesCase{"OneLine", 22, {{"Serif_22_1", "Bye"}}, {0}, {"Serif_22_1", "Serif_22_2", "Serif_22_2"}},
        // The host answers a key it lacks with the key itself.
        SeriesCase{"FirstLineMissing", 3, {{"Serif_4_1", "Not mine"}}, {}, {"Serif_3_1"}},
        SeriesCase{"FirstLineEmpty", 3, {{"Serif_3_1", ""}, {"Serif_3_2", "Never"}}, {}, {"Serif_3_1"}},
        SeriesCase{"StopsAtAGap",
                   1,
                   {{"Serif_1_1", "One"}, {"Serif_1_2", ""}, {"Serif_1_3", "Three"}},
                   {0},
                   {"Serif_1_1", "Serif_1_2", "Serif_1_2"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimingPoint {
    int tick; // ticks of kDt so far
    int state;
    // Moves on when the bubble goes, not when the next one appears, so it is 2 at the end of a
    // series of two lines.
    int lineIndex;
    bool bubble;
};

TEST_F(SerifNodeInGameTest, EachLineStaysThreeSecondsAndTheNextFollowsAfterAPause) {
    host.Strings({{"Serif_7_1", "Hello"}, {"Serif_7_2", "Again"}});
    SerifNodeInGame* node = make(7);
    // Tick 1 shows the first line, and 3 s / 0.25 s = 12 ticks later, at 13, it goes. The pause of
    // 0.35 s takes two ticks, as one leaves 0.1 s over, so the next bubble comes at 15 and goes at
    // 27. The rows must be in rising order, since the loop below only ticks forward.
    const TimingPoint points[] = {
        {1, SerifNodeInGame::kStateShow, 0, true},         {12, SerifNodeInGame::kStateShow, 0, true},
        {13, SerifNodeInGame::kStateInitShow, 1, false},   {14, SerifNodeInGame::kStateInitShow, 1, false},
        {15, SerifNodeInGame::kStateShow, 1, true},        {26, SerifNodeInGame::kStateShow, 1, true},
        {27, SerifNodeInGame::kStateInitShow, 2, false},   {28, SerifNodeInGame::kStateInitShow, 2, false},
        {29, SerifNodeInGame::kStateWaitDelete, 2, false},
    };
    int ticks = 0;
    for (const TimingPoint& p : points) {
        while (ticks < p.tick) {
            node->tick(kDt);
            ++ticks;
        }
        EXPECT_EQ(node->GetState(), p.state) << "tick " << p.tick;
        EXPECT_EQ(node->GetLineIndex(), p.lineIndex) << "tick " << p.tick;
        EXPECT_EQ(node->GetBubble() != nullptr, p.bubble) << "tick " << p.tick;
    }
}

struct FadeCase {
    const char* name;
    std::map<std::string, std::string> texts;
    // How far the bubble has moved up once it has faded out.
    float rise;
};

class SerifNodeInGameFade : public SerifNodeInGameTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(SerifNodeInGameFade, FadesInAboveTheCharacterAndOutRisingOnlyBeforeAnotherLine) {
    host.Strings(GetParam().texts);
    SerifNodeInGame* node = make(9);
    node->tick(kDt);
    // The node lets go of the bubble when the fade-out begins, and the bubble leaves its parent
    // when it is over. This reference keeps it alive for the checks after that.
    engine::RefPtr<SerifNode> bubble(node->GetBubble());
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->getParent(), node);
    EXPECT_EQ(bubble->getZOrder(), 10);
    EXPECT_EQ(bubble->getOpacity(), 0);
    // Its lower edge 176 from the top of the screen, centred.
    engine::Point at = bubble->getPosition();
    EXPECT_FLOAT_EQ(at.x, 160);
    // The position is the bubble's centre, so half its height is taken off to get the lower edge.
    EXPECT_FLOAT_EQ(at.y - bubble->GetSize().height / 2, 480 - 176);
    frames(4, 0.05f);
    EXPECT_EQ(bubble->getOpacity(), 255);
    // With the tick that showed the bubble these make 13, the tick at which the line's 3 s are
    // over.
    for (int i = 0; i < 12; ++i)
        node->tick(kDt);
    // The node already reports no bubble while the old one is still on screen, fading.
    ASSERT_EQ(node->GetBubble(), nullptr);
    frames(5, 0.05f);
    EXPECT_EQ(bubble->getOpacity(), 0);
    EXPECT_EQ(bubble->getPosition(), at + engine::Vec2(0, GetParam().rise));
    EXPECT_EQ(bubble->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SerifNodeInGameFade,
    ::testing::Values(FadeCase{"AnotherLineFollows", {{"Serif_9_1", "Hello"}, {"Serif_9_2", "Again"}}, 32},
                      FadeCase{"LastLine", {{"Serif_9_1", "Hello"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
