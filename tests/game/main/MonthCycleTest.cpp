// The month's presentations: the state timelines of the title card, the end card, the letter and
// the bonus (with their sounds and the letter's tap), the title rows and the end word's place,
// the letter's texts and its slide in and out, and the bonus pick-up recorded at once.
#include "engine/core/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "game/CSettings.h"
#include "game/common/BonusGetNode.h"
#include "game/main/BeginMonthNode.h"
#include "game/main/EndMonthNode.h"
#include "game/main/RemittanceNode.h"
#include "game/story/TextDrawNode.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A power of two, so that the waits are counted down without rounding surprises.
constexpr float kDt = 1.0f / 32;
// The tap button of the letter, at (160, 400) from the top.
const engine::Point kButton(160, 80);

const std::map<std::string, std::string> kTexts = {
    {"RemittanceText1", "April"}, {"RemittanceText12", "March"}, {"RemittanceText_2", "Mum"}};

class MonthCycleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        host.Strings(kTexts);
        scene = runScene();
        CSettings* s = CSettings::sharedSettings();
        savedBonusType = s->m_bonusType;
        savedItemStates = s->m_getItemState;
    }
    void TearDown() override {
        CSettings* s = CSettings::sharedSettings();
        s->m_bonusType = savedBonusType;
        s->m_getItemState = savedItemStates;
        GameTest::TearDown();
    }
    // The sound files asked for since the last call.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> sounds;
        for (const HostCall& call : host.CallsTo("PlayEffectAsync"))
            sounds.push_back(*call.args[1].text);
        host.Clear();
        return sounds;
    }
    // As the room does: the node's tick, then the frame's actions.
    template <class N> void tickFrames(N* node, int n) {
        for (int i = 0; i < n; ++i) {
            node->tick(kDt);
            frames(1, kDt);
        }
    }
    void tap(engine::Node* node) {
        auto* letter = static_cast<RemittanceNode*>(node);
        engine::Touch touch(1, kButton);
        engine::TouchSet set{&touch};
        letter->TouchesBegan(&set);
        letter->TouchesEnded(&set);
    }

    engine::Scene* scene = nullptr;
    int32_t savedBonusType = 0;
    std::vector<int32_t> savedItemStates;
};

// --- timelines ---

// What a timeline drives, whatever the node's class.
struct Driven {
    engine::Node* node;
    std::function<void(float)> tick;
    std::function<int()> state;
    std::function<bool()> finished;
};

template <class N> Driven Drive(N* node) {
    return {node, [node](float dt) { node->tick(dt); }, [node] { return node->GetState(); },
            [node] { return node->IsWaitDelete(); }};
}

enum class Kind { BeginMonth, EndMonth, Remittance, Bonus };

struct StateRun {
    int state;
    int ticks;
};

struct TimelineCase {
    const char* name;
    Kind kind;
    // The states after each tick of kDt, as runs.
    std::vector<StateRun> runs;
    // The sound asked for in a tick (0: while the node was made).
    std::map<int, std::string> sounds;
    // Before these ticks the letter's button is tapped, or the letter told Destroy.
    std::vector<int> tapsBefore;
    int destroyBefore;
    // Reports IsWaitDelete after the last tick.
    bool finishes;
};

void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.name;
}

class MonthCycleTimeline : public MonthCycleTest, public ::testing::WithParamInterface<TimelineCase> {
protected:
    Driven make(Kind kind) {
        switch (kind) {
        case Kind::BeginMonth:
            return Drive(BeginMonthNode::create(0));
        case Kind::EndMonth:
            return Drive(EndMonthNode::create(0));
        case Kind::Remittance:
            return Drive(RemittanceNode::create(0));
        case Kind::Bonus:
            break;
        }
        return Drive(BonusGetNode::create());
    }
};

TEST_P(MonthCycleTimeline, StatesAndSoundsTickByTick) {
    const TimelineCase& c = GetParam();
    Driven d = make(c.kind);
    scene->addChild(d.node, 100);
    std::map<int, std::string> sounds;
    for (const std::string& s : takeSounds())
        sounds[0] += s;
    int tick = 0;
    for (const StateRun& run : c.runs) {
        for (int i = 0; i < run.ticks; ++i) {
            ++tick;
            for (int t : c.tapsBefore)
                if (t == tick) tap(d.node);
            if (c.destroyBefore == tick) static_cast<RemittanceNode*>(d.node)->Destroy();
            d.tick(kDt);
            frames(1, kDt);
            for (const std::string& s : takeSounds())
                sounds[tick] += s;
            ASSERT_EQ(d.state(), run.state) << "tick " << tick;
        }
    }
    EXPECT_EQ(d.finished(), c.finishes);
    EXPECT_EQ(sounds, c.sounds);
}

// Title and end cards: 2 ticks of the 0.05 s wait, 45 of the 1.4 s hold, 5 of the 0.15 s fade.
// Letter: 4 ticks of the 0.1 s sound wait, 10 of the 0.3 s slide, the button's 0.1 s grow (4) and
// 0.1 s after the tap (4); then 4, 8 for the way out. Bonus: 16 of 0.5 s, 64 of 2 s, 5 of 0.15 s.
INSTANTIATE_TEST_SUITE_P(
    Table, MonthCycleTimeline,
    ::testing::Values(
        TimelineCase{"BeginMonth",
                     Kind::BeginMonth,
                     {{2, 51}, {3, 1}, {4, 7}, {5, 1}},
                     {{5, "se04.ogg"}},
                     {},
                     0,
                     true},
        TimelineCase{
            "EndMonth", Kind::EndMonth, {{2, 51}, {3, 1}, {4, 7}, {5, 1}}, {{5, "se04.ogg"}}, {}, 0, true},
        // Idle from the tap until the owner's Destroy; then out.
        TimelineCase{"LetterTappedWhenReady",
                     Kind::Remittance,
                     {{2, 27}, {0, 5}, {4, 15}, {5, 1}},
                     {{2, "se05.ogg"}, {24, "se02.ogg"}, {34, "se05.ogg"}},
                     {24},
                     33,
                     true},
        // The button is still growing: a tap does nothing, and a later one still counts.
        TimelineCase{"LetterTappedWhileTheButtonGrows",
                     Kind::Remittance,
                     {{2, 31}, {0, 3}},
                     {{2, "se05.ogg"}, {28, "se02.ogg"}},
                     {23, 28},
                     0,
                     false},
        TimelineCase{"LetterTappedBeforeItsButton",
                     Kind::Remittance,
                     {{2, 40}},
                     {{2, "se05.ogg"}},
                     {8, 18, 19},
                     0,
                     false},
        TimelineCase{"Bonus",
                     Kind::Bonus,
                     {{2, 16}, {3, 64}, {4, 1}, {5, 5}, {6, 1}},
                     {{0, "se03.ogg"}, {17, "se11.ogg"}},
                     {},
                     0,
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the cards' pictures ---

struct CardCase {
    const char* name;
    bool endCard;
    int month; // month number - 1
    float titleRowY;
    float titleX;
    float endWordX; // end card only
};

void PrintTo(const CardCase& c, std::ostream* os) {
    *os << c.name;
}

class MonthCycleCard : public MonthCycleTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(MonthCycleCard, TitleRowAndPlacesThenEverythingFades) {
    const CardCase& c = GetParam();
    BeginMonthNode* card = c.endCard ? EndMonthNode::create(c.month) : BeginMonthNode::create(c.month);
    scene->addChild(card, 100);
    // Into the hold: every picture has grown in.
    tickFrames(card, 20);
    const engine::SpriteBatchNode* batch = card->GetBatch();
    auto sprite = [&](int tag) { return dynamic_cast<const engine::Sprite*>(batch->getChildByTag(tag)); };
    ASSERT_NE(sprite(1), nullptr);
    EXPECT_EQ(sprite(1)->getTextureRect(), engine::Rect(60, 16, 1, 1));
    EXPECT_EQ(sprite(1)->getOpacity(), 178);
    ASSERT_NE(sprite(2), nullptr);
    EXPECT_EQ(sprite(2)->getTextureRect(), engine::Rect(320, 16, 1, 1));
    EXPECT_FLOAT_EQ(sprite(2)->getScaleX(), 320);
    EXPECT_FLOAT_EQ(sprite(2)->getScaleY(), 64);
    ASSERT_NE(sprite(3), nullptr);
    EXPECT_EQ(sprite(3)->getTextureRect(), engine::Rect(0, c.titleRowY, 80, 32));
    EXPECT_EQ(sprite(3)->getPosition(), engine::Point(c.titleX, 320));
    EXPECT_FLOAT_EQ(sprite(3)->getScaleY(), 1);
    const int lastTag = c.endCard ? 4 : 3;
    if (c.endCard) {
        ASSERT_NE(sprite(4), nullptr);
        EXPECT_EQ(sprite(4)->getTextureRect(), engine::Rect(0, 550, 80, 32));
        EXPECT_EQ(sprite(4)->getPosition(), engine::Point(c.endWordX, 320));
        EXPECT_FLOAT_EQ(sprite(4)->getScaleY(), 1);
    } else {
        EXPECT_EQ(sprite(4), nullptr);
    }
    tickFrames(card, 40);
    ASSERT_TRUE(card->IsWaitDelete());
    for (int tag = 1; tag <= lastTag; ++tag)
        EXPECT_EQ(sprite(tag)->getOpacity(), 0) << "tag " << tag;
}

INSTANTIATE_TEST_SUITE_P(Table, MonthCycleCard,
                         ::testing::Values(CardCase{"TitleMonth1", false, 0, 166, 160, 0},
                                           CardCase{"TitleMonth12", false, 11, 518, 160, 0},
                                           CardCase{"EndMonth1", true, 0, 166, 129, 191},
                                           CardCase{"EndMonth9", true, 8, 422, 129, 191},
                                           CardCase{"EndMonth10", true, 9, 454, 125, 195},
                                           CardCase{"EndMonth12", true, 11, 518, 125, 195}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the letter ---

std::string TextOf(const TextDrawNode* node) {
    std::string text;
    for (const auto& line : node->GetLines())
        for (const engine::Label* label : line)
            text += label->getString();
    return text;
}

struct LetterCase {
    const char* name;
    int monthIndex;
    std::string text;
};

void PrintTo(const LetterCase& c, std::ostream* os) {
    *os << c.name;
}

class MonthCycleLetter : public MonthCycleTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(MonthCycleLetter, TheMonthsTextSlidesUpWithTheLetterAndOutToTheRight) {
    RemittanceNode* letter = RemittanceNode::create(GetParam().monthIndex);
    scene->addChild(letter, 100);
    // The button has appeared: the slide is over.
    tickFrames(letter, 20);
    ASSERT_NE(letter->GetButton(), nullptr);
    const engine::SpriteBatchNode* batch = letter->GetBatch();
    const auto* dim = dynamic_cast<const engine::Sprite*>(batch->getChildByTag(1));
    const auto* paper = dynamic_cast<const engine::Sprite*>(batch->getChildByTag(2));
    const TextDrawNode* text = letter->GetText(3);
    const TextDrawNode* signature = letter->GetText(4);
    ASSERT_TRUE(dim && paper && text && signature);
    EXPECT_EQ(dim->getTextureRect(), engine::Rect(64, 16, 1, 1));
    EXPECT_EQ(dim->getOpacity(), 178);
    EXPECT_EQ(paper->getTextureRect(), engine::Rect(84, 188, 260, 260));
    EXPECT_EQ(paper->getPosition(), engine::Point(160, 288));
    EXPECT_EQ(TextOf(text), GetParam().text);
    EXPECT_EQ(text->getPosition(), engine::Point(160, 278));
    EXPECT_EQ(TextOf(signature), "Mum");
    EXPECT_EQ(signature->getPosition(), engine::Point(160, 100));
    EXPECT_EQ(text->getColor(), engine::Color3B(0, 0, 0));

    letter->Destroy();
    tickFrames(letter, 20);
    ASSERT_TRUE(letter->IsWaitDelete());
    EXPECT_EQ(dim->getOpacity(), 0);
    EXPECT_EQ(paper->getPosition(), engine::Point(480, 288));
    EXPECT_EQ(text->getPosition(), engine::Point(480, 278));
    EXPECT_EQ(signature->getPosition(), engine::Point(480, 100));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MonthCycleLetter,
    ::testing::Values(LetterCase{"April", 0, "April"}, LetterCase{"March", 11, "March"},
                      // Another month's key; the table answers an unknown key with itself.
                      LetterCase{"September", 5, "RemittanceText6"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the bonus pick-up ---

struct BonusCase {
    const char* name;
    int32_t bonusTypeBefore;
    int32_t entryBefore;
    int32_t entryAfter;
};

void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << c.name;
}

class MonthCycleBonus : public MonthCycleTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(MonthCycleBonus, RecordedTheMomentItIsMade) {
    CSettings* s = CSettings::sharedSettings();
    s->m_bonusType = GetParam().bonusTypeBefore;
    s->SetGetItemState(18, GetParam().entryBefore);
    s->SetGetItemState(19, 0);
    BonusGetNode::create();
    EXPECT_EQ(s->m_bonusType, 4);
    EXPECT_EQ(s->GetItemState(18), GetParam().entryAfter);
    EXPECT_EQ(s->GetItemState(19), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MonthCycleBonus,
                         ::testing::Values(BonusCase{"FirstBonus", 1, 0, 1},
                                           BonusCase{"AlreadyObtained", 2, 1, 1},
                                           BonusCase{"AlreadyLookedAt", 1, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
