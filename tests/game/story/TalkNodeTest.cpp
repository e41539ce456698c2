// The talk player: event 1's whole timeline and the delegate's moment; all fourteen scripts played
// through (keys, sides, speakers and faces in order, "se08" once per spoken line, the same with
// one-second frames), how each ends; event 10's visitors; re-facing a visitor; face 0; empty and
// odd queues; touches that must not count; deletion at the end and in the middle.
#include "game/story/TalkNode.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "game/common/MessageWaitButton.h"
#include "game/story/SerifNode.h"
#include "game/story/TalkEventInfoHideChar.h"
#include "game/story/TalkEventInfoSerif.h"
#include "game/story/TalkEventInfoShowChar.h"
#include "game/story/TalkEventInfoWait.h"
#include "game/story/TalkNodeSerif.h"
#include "game/story/TalkScript.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60;
const engine::Point kButton(160, 80);

class DelegateRecorder : public TalkNodeDelegate {
public:
    void TalkNodeDelegateFinishFadeOut() override {
        ++calls;
        backdropOpacity = backdrop ? backdrop->getOpacity() : -1;
        figuresOnStage = node && (node->GetMainChar() || node->GetVisitorChar());
        queueLength = node ? int(node->GetQueue().size()) : -1;
        atTime = *clock;
    }
    engine::Sprite* backdrop = nullptr;
    TalkNode* node = nullptr;
    const float* clock = nullptr;
    int calls = 0;
    int backdropOpacity = -1;
    bool figuresOnStage = false;
    int queueLength = -1;
    float atTime = -1;
};

// What one play-through of a talk showed.
struct Played {
    // One word per line: its number, its side (R, L, C) and the speaker (the main character's
    // face on the right, the visitor's id on the left).
    std::vector<std::string> lines;
    std::vector<std::string> keys;
    // Visitor figures in the order they were made.
    std::vector<int> visitors;
    // "se08" plays between one line's bubble and the previous one's, per line.
    std::vector<int> se08;
    int frames = 0;
    bool finished = false;
};

class TalkNodeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        host.Strings({});
        scene = runScene();
        backdrop = engine::Sprite::create("main.png", engine::Rect(704, 0, 320, 480));
        ASSERT_NE(backdrop, nullptr);
        backdrop->setPosition(160, 240);
        backdrop->setVisible(false);
        scene->addChild(backdrop, 8);
        recorder.backdrop = backdrop;
        recorder.clock = &clock;
    }
    TalkNode* make(int eventNo) {
        TalkNode* node = TalkNode::create(backdrop, eventNo, &recorder);
        recorder.node = node;
        scene->addChild(node, 100);
        return node;
    }
    void step(TalkNode* node, float dt) {
        node->tick(dt);
        frames(1, dt);
        clock += dt;
    }
    void tap(TalkNode* node, engine::Point at = kButton) {
        engine::Touch touch(++touchId, at);
        engine::TouchSet set{&touch};
        node->TouchesBegan(&set);
        node->TouchesEnded(&set);
    }
    int countSounds(const std::string& file) const {
        int n = 0;
        for (const HostCall& call : host.CallsTo("PlayEffectAsync"))
            if (call.args.size() > 1 && call.args[1].text == file) ++n;
        return n;
    }
    std::string lastKey() const {
        auto calls = host.CallsTo("LocalizedString");
        return calls.empty() ? std::string() : calls.back().args[0].text.value_or("");
    }
    // Plays the talk, tapping each line's button as soon as it waits.
    Played play(TalkNode* node, float dt = kDt, int limit = 200000) {
        Played out;
        SerifNode* lastBubble = nullptr;
        TalkNodeChar* lastVisitor = nullptr;
        int se08Before = countSounds("se08.ogg");
        for (; out.frames < limit && !node->IsWaitDelete(); ++out.frames) {
            step(node, dt);
            if (node->GetVisitorChar() && node->GetVisitorChar() != lastVisitor)
                out.visitors.push_back(node->GetVisitorChar()->GetCharId());
            lastVisitor = node->GetVisitorChar();
            TalkNodeSerif* serif = node->GetSerif();
            SerifNode* bubble = serif ? serif->GetSerif() : nullptr;
            if (bubble && bubble != lastBubble) {
                out.keys.push_back(lastKey());
                out.lines.push_back(Describe(node, bubble, out.keys.back()));
                const int se08Now = countSounds("se08.ogg");
                out.se08.push_back(se08Now - se08Before);
                se08Before = se08Now;
            }
            lastBubble = bubble;
            if (serif && serif->GetWaitButton() &&
                serif->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap)
                tap(node);
        }
        out.finished = node->IsWaitDelete();
        return out;
    }
    static std::string Describe(TalkNode* node, SerifNode* bubble, const std::string& key) {
        std::string number = key.substr(key.find('_') + 1);
        if (!bubble->GetLedgeSprite()) return number + "C";
        const float speakerX = bubble->getPosition().x + bubble->GetLedgeSprite()->getPosition().x;
        if (std::abs(speakerX - 256) < 0.01f) {
            TalkNodeChar* main = node->GetMainChar();
            if (!main) return number + "R?";
            return number + "R" + std::to_string(int(main->GetSprite()->getTextureRect().origin.x / 120) + 1);
        }
        if (std::abs(speakerX - 80) < 0.01f) {
            TalkNodeChar* visitor = node->GetVisitorChar();
            return number + "L" + (visitor ? std::to_string(visitor->GetCharId()) : "?");
        }
        return number + "?";
    }

    engine::Scene* scene = nullptr;
    engine::Sprite* backdrop = nullptr;
    DelegateRecorder recorder;
    float clock = 0;
    int touchId = 0;
};

// --- event 1, the whole timeline ---

TEST_F(TalkNodeTest, EventOneFromFadeOutToFadeIn) {
    TalkNode* node = make(1);
    EXPECT_EQ(node->GetState(), TalkNode::kStateInitFadeOut);
    std::vector<int> states;
    float mainAt = -1, bubbleAt = -1, tappedAt = -1, exitAt = -1, fadeInAt = -1;
    for (int i = 0; i < 3000 && !node->IsWaitDelete(); ++i) {
        step(node, kDt);
        if (states.empty() || states.back() != node->GetState()) states.push_back(node->GetState());
        if (mainAt < 0 && node->GetMainChar()) mainAt = clock;
        if (bubbleAt < 0 && node->GetSerif()) bubbleAt = clock;
        if (node->GetSerif() && node->GetSerif()->GetWaitButton() &&
            node->GetSerif()->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap &&
            tappedAt < 0) {
            tap(node);
            tappedAt = clock;
        }
        if (exitAt < 0 && node->GetMainChar() &&
            node->GetMainChar()->GetState() >= TalkNodeChar::kStateInitHide)
            exitAt = clock;
        if (fadeInAt < 0 && node->GetState() == TalkNode::kStateFadeIn) fadeInAt = clock;
    }
    ASSERT_TRUE(node->IsWaitDelete());
    EXPECT_EQ(states, (std::vector<int>{TalkNode::kStateFadeOut, TalkNode::kStateInitTalk,
                                        TalkNode::kStateTalk, TalkNode::kStateInitFadeIn,
                                        TalkNode::kStateFadeIn, TalkNode::kStateWaitDelete}));
    // The delegate once, with the backdrop fully shown, the bars in, before any figure.
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.backdropOpacity, 255);
    EXPECT_FALSE(recorder.figuresOnStage);
    EXPECT_EQ(recorder.queueLength, 0);
    EXPECT_GE(recorder.atTime, 0.55f);
    EXPECT_LT(recorder.atTime, 0.55f + 0.1f);
    // 0.7 s later the script starts with the main character.
    EXPECT_NEAR(mainAt - recorder.atTime, 0.7f, 0.1f);
    // It stands for 0.2 s, then 0.45 s pass before the line.
    EXPECT_NEAR(bubbleAt - mainAt, 0.2f + 0.45f, 0.1f);
    // The button after the line's 0.65 s.
    EXPECT_NEAR(tappedAt - bubbleAt, 0.65f + 0.1f, 0.1f);
    // The tap's 0.1 s, the hold's 0.25 s and the 0.4 s from the fade's start.
    EXPECT_NEAR(exitAt - tappedAt, 0.1f + 0.25f + 0.4f, 0.1f);
    // The exit's 0.2 s, then the fade-in.
    EXPECT_NEAR(fadeInAt - exitAt, 0.2f, 0.1f);
    // Sounds in order: the entrance, the line, the button, the exit.
    std::vector<std::string> sounds;
    for (const HostCall& call : host.CallsTo("PlayEffectAsync"))
        sounds.push_back(*call.args[1].text);
    EXPECT_EQ(sounds, (std::vector<std::string>{"se03.ogg", "se08.ogg", "se02.ogg", "se03.ogg"}));
    EXPECT_EQ(lastKey(), "TalkEvent1_1");
    // The room shows again: backdrop hidden and faded, the bars back off the screen.
    EXPECT_FALSE(backdrop->isVisible());
    EXPECT_EQ(backdrop->getOpacity(), 0);
    EXPECT_EQ(node->GetTopBar()->getPosition(), engine::Vec2(160, 512));
    EXPECT_EQ(node->GetBottomBar()->getPosition(), engine::Vec2(160, -104));
    EXPECT_EQ(node->GetMainChar(), nullptr);
}

TEST_F(TalkNodeTest, TheBarsCoverTheTopAndTheBottomWhileTheTalkPlays) {
    TalkNode* node = make(1);
    while (node->GetState() != TalkNode::kStateTalk)
        step(node, kDt);
    engine::Sprite* top = node->GetTopBar();
    engine::Sprite* bottom = node->GetBottomBar();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->getPosition(), engine::Vec2(160, 448));
    EXPECT_EQ(bottom->getPosition(), engine::Vec2(160, 104));
    EXPECT_EQ(top->getScaleX(), 320);
    EXPECT_EQ(top->getScaleY(), 64);
    EXPECT_EQ(bottom->getScaleY(), 208);
    EXPECT_EQ(top->getTextureRect(), engine::Rect(60, 16, 1, 1));
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_EQ(backdrop->getOpacity(), 255);
}

// --- all fourteen scripts ---

struct ScriptCase {
    int event;
    // Line number, side and speaker: "3R5" is line 3 from the right with the main character's
    // face 5; "4L7" line 4 from the left with character 7 on stage; "1C" narration.
    const char* lines;
    // Visitor figures in order of entrance.
    const char* visitors;
};
std::ostream& operator<<(std::ostream& os, const ScriptCase& c) {
    return os << "event" << c.event;
}

const ScriptCase kScripts[] = {
    {1, "1R1", ""},
    {2, "1R5 2L2 3R3 4L2 5R3 6L2 7L2 8R5 9L2 10L2 11R4 12L2", "2"},
    {3, "1R2 2L3 3R5 4L3 5R1 6R1 7R1 8L3 9L3 10R5 11L3 12L3 13L3 14R4", "3"},
    {4, "1C 2R1 3L7 4R4 5L7 6R4 7L7 8L7 9R3 10L7 11L7 12R4 13L7 14R4 15L7 16L7 17L7", "7"},
    {5, "1R6 2R6 3L4 4R6 5L4 6R3 7L4 8L4 9L4 10L4 11R5 12L4 13L4 14L4 15R4 16L4", "4"},
    {6, "1R2 2L8 3R5 4L8 5L8 6L8 7L8 8R3 9L8 10L8 11L8 12R3 13R4 14L8 15L8 16R5", "8"},
    {7, "1L5 2R5 3L5 4R4 5R4 6L5 7R3 8L5 9L5 10R2 11L5 12R2 13L5 14L5 15R5", "5"},
    {8, "1C 2R2 3C 4L6 5R1 6L6 7R3 8L6 9R7 10L6 11L6 12R4 13L6 14R7 15L6 16L6 17L6 18R7 19L6 20R4", "6"},
    {9, "1L5 2R3 3L5 4R5 5L5 6L5 7R4 8L5 9L5 10R4 11L5 12R4 13L5 14L5", "5"},
    {10, "1L7 2R2 3L7 4R3 5L7 6L10 7L11 8L12 9L13 10L14 11R7 12R5 13R1", "7 10 11 12 13 14 7"},
    {11, "1R2 2R2 3L9 4R2 5L9 6R3 7L9 8R4 9L9 10L9 11L9 12R4", "9"},
    {12, "1L8 2R2 3L6 4L4 5L9 6L2 7L3 8L7 9R5 10R1 11R2 12R1", "8 6 4 9 2 3 7"},
    {13,
     "1R7 2R7 3L6 4L3 5R7 6R7 7L8 8R7 9R5 10L4 11L4 12R4 13L7 14L7 15R3 16R7 17L2 18R2 19L2 20R5 21L9 22R2 "
     "23L9 "
     "24L9 25R3",
     "6 3 8 4 7 2 9"},
    {14, "26R1 27R1 28R1 29R5 30R1 31R7", ""},
};

std::vector<std::string> Words(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

class TalkNodeScript : public TalkNodeTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(TalkNodeScript, PlaysItsLinesInOrderFromTheirSpeakers) {
    const ScriptCase c = GetParam();
    TalkNode* node = make(c.event);
    const Played played = play(node);
    ASSERT_TRUE(played.finished);
    const std::vector<std::string> expected = Words(c.lines);
    EXPECT_EQ(played.lines, expected);
    // Keys "TalkEvent<event>_<line>"; event 14 goes on with event 13's.
    const int keyEvent = c.event == 14 ? 13 : c.event;
    for (size_t i = 0; i < expected.size() && i < played.keys.size(); ++i) {
        const std::string number = expected[i].substr(0, expected[i].find_first_of("RLC"));
        EXPECT_EQ(played.keys[i], "TalkEvent" + std::to_string(keyEvent) + "_" + number);
        // Spoken lines play "se08" once; narration plays nothing.
        EXPECT_EQ(played.se08[i], expected[i].back() == 'C' ? 0 : 1) << expected[i];
    }
    std::vector<int> visitors;
    for (const std::string& w : Words(c.visitors))
        visitors.push_back(std::stoi(w));
    EXPECT_EQ(played.visitors, visitors);
    EXPECT_EQ(recorder.calls, 1);

    if (c.event <= 12) {
        // Everyone has left and the room shows again.
        EXPECT_EQ(node->GetMainChar(), nullptr);
        EXPECT_EQ(node->GetVisitorChar(), nullptr);
        EXPECT_FALSE(backdrop->isVisible());
        EXPECT_EQ(node->GetTopBar()->getPosition(), engine::Vec2(160, 512));
    } else if (c.event == 13) {
        // Ended at once: backdrop and bars stay for the ending to cover.
        EXPECT_EQ(node->GetMainChar(), nullptr);
        EXPECT_TRUE(backdrop->isVisible());
        EXPECT_EQ(backdrop->getOpacity(), 255);
        EXPECT_EQ(node->GetTopBar()->getPosition(), engine::Vec2(160, 448));
        EXPECT_EQ(node->GetBottomBar()->getPosition(), engine::Vec2(160, 104));
        ASSERT_NE(node->GetVisitorChar(), nullptr);
        EXPECT_EQ(node->GetVisitorChar()->GetSprite()->getOpacity(), 0) << "faded to nothing, still there";
    } else {
        // The main character stays through the fade-in until the node is deleted.
        ASSERT_NE(node->GetMainChar(), nullptr);
        EXPECT_EQ(node->GetMainChar()->GetSprite()->getPosition().x, 260);
        EXPECT_FALSE(backdrop->isVisible());
    }
    // Deleting it now frees each figure once.
    node->removeFromParent();
    frames(2, kDt);
}

TEST_P(TalkNodeScript, OneSecondFramesPlayTheSameOrder) {
    const ScriptCase c = GetParam();
    const Played slow = play(make(c.event), 1.0f, 5000);
    ASSERT_TRUE(slow.finished);
    EXPECT_EQ(slow.lines, Words(c.lines));
    std::vector<int> visitors;
    for (const std::string& w : Words(c.visitors))
        visitors.push_back(std::stoi(w));
    EXPECT_EQ(slow.visitors, visitors);
    for (size_t i = 0; i < slow.lines.size(); ++i)
        EXPECT_EQ(slow.se08[i], slow.lines[i].back() == 'C' ? 0 : 1) << slow.lines[i];
    EXPECT_EQ(recorder.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Events, TalkNodeScript, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return "event" + std::to_string(info.param.event); });

TEST_F(TalkNodeTest, EveryScriptReadsWholeAndOnlyEventsOneToFourteenHaveOne) {
    for (int event = 1; event <= 14; ++event) {
        TalkNode* node = make(0);
        EXPECT_TRUE(TalkScript::Build(*node, event)) << "event " << event;
        EXPECT_FALSE(node->GetQueue().empty());
    }
    for (int event : {0, 15, -1, 1000})
        EXPECT_TRUE(TalkScript::GetScript(event).empty()) << "event " << event;
    EXPECT_EQ(TalkScript::MakeKey(2, 3), "TalkEvent2_3");
    EXPECT_EQ(TalkScript::MakeKey(14, 26), "TalkEvent13_26");
}

// --- single behaviours on queues of their own (event 0 has no script) ---

TEST_F(TalkNodeTest, TheSerifBuilderFillsItsDefaults) {
    TalkNode* node = make(0);
    node->AddTalkEventInfoSerif("TalkEvent4_2", engine::Point(320, -1), engine::Size(-1, -1));
    node->AddTalkEventInfoSerif("TalkEvent4_1", engine::Point(160, 320), engine::Size(224, 48));
    ASSERT_EQ(node->GetQueue().size(), 2u);
    auto* spoken = static_cast<TalkEventInfoSerif*>(node->GetQueue()[0].get());
    auto* narration = static_cast<TalkEventInfoSerif*>(node->GetQueue()[1].get());
    EXPECT_EQ(spoken->m_type, TalkEventInfoBase::kTypeSerif);
    EXPECT_EQ(spoken->m_key, "TalkEvent4_2");
    EXPECT_EQ(spoken->m_position, engine::Point(320, -1));
    EXPECT_EQ(spoken->m_size, engine::Size(-1, -1));
    EXPECT_EQ(spoken->m_ledgePos, engine::Point(0, 0));
    EXPECT_FLOAT_EQ(spoken->m_showTime, 0.65f);
    EXPECT_FLOAT_EQ(spoken->m_ledgeScale, 1.0f);
    EXPECT_EQ(narration->m_size, engine::Size(224, 48));
    EXPECT_FLOAT_EQ(narration->m_ledgeScale, 0.0f);
    // The record's own maker takes the size before the position.
    engine::RefPtr<TalkEventInfoSerif> made(TalkEventInfoSerif::create(
        "k", engine::Size(10, 20), engine::Point(1, 2), engine::Point(3, 4), 0.5f, 2.0f));
    EXPECT_EQ(made->m_size, engine::Size(10, 20));
    EXPECT_EQ(made->m_position, engine::Point(1, 2));
    EXPECT_EQ(made->m_ledgePos, engine::Point(3, 4));
    EXPECT_FLOAT_EQ(made->m_showTime, 0.5f);
    EXPECT_FLOAT_EQ(made->m_ledgeScale, 2.0f);
    node->AddTalkEventInfoShowChar(3, 2);
    node->AddTalkEventInfoWait(0.45f);
    node->AddTalkEventInfoHideChar(1, 7);
    node->AddTalkEventInfoWaitDelete();
    const auto& queue = node->GetQueue();
    ASSERT_EQ(queue.size(), 6u);
    EXPECT_EQ(queue[2]->m_type, TalkEventInfoBase::kTypeShowChar);
    EXPECT_EQ(static_cast<TalkEventInfoShowChar*>(queue[2].get())->m_charId, 3);
    EXPECT_EQ(static_cast<TalkEventInfoShowChar*>(queue[2].get())->m_faceType, 2);
    EXPECT_EQ(queue[3]->m_type, TalkEventInfoBase::kTypeWait);
    EXPECT_FLOAT_EQ(static_cast<TalkEventInfoWait*>(queue[3].get())->m_time, 0.45f);
    EXPECT_EQ(queue[4]->m_type, TalkEventInfoBase::kTypeHideChar);
    EXPECT_EQ(static_cast<TalkEventInfoHideChar*>(queue[4].get())->m_charId, 1);
    EXPECT_EQ(static_cast<TalkEventInfoHideChar*>(queue[4].get())->m_companionId, 7);
    EXPECT_EQ(queue[5]->m_type, TalkEventInfoBase::kTypeWaitDelete);
}

TEST_F(TalkNodeTest, AnEventWithoutAScriptGoesStraightToTheFadeIn) {
    for (int event : {0, 15, -3}) {
        TalkNode* node = make(event);
        recorder.calls = 0;
        std::vector<int> states;
        for (int i = 0; i < 400 && !node->IsWaitDelete(); ++i) {
            step(node, kDt);
            if (states.empty() || states.back() != node->GetState()) states.push_back(node->GetState());
            EXPECT_EQ(node->GetMainChar(), nullptr);
            EXPECT_EQ(node->GetSerif(), nullptr);
        }
        EXPECT_TRUE(node->IsWaitDelete()) << "event " << event;
        EXPECT_EQ(states, (std::vector<int>{TalkNode::kStateFadeOut, TalkNode::kStateInitTalk,
                                            TalkNode::kStateInitFadeIn, TalkNode::kStateFadeIn,
                                            TalkNode::kStateWaitDelete}))
            << "event " << event;
        EXPECT_EQ(recorder.calls, 1);
        EXPECT_FALSE(backdrop->isVisible());
        node->removeFromParent();
    }
}

TEST_F(TalkNodeTest, ShowingAVisitorWhileAnotherStandsReFacesTheOneOnStage) {
    TalkNode* node = make(0);
    node->AddTalkEventInfoShowChar(5, 0);
    node->AddTalkEventInfoShowChar(9, 2);
    node->AddTalkEventInfoWait(100);
    TalkNodeChar* first = nullptr;
    for (int i = 0; i < 600; ++i) {
        step(node, kDt);
        if (!first && node->GetVisitorChar()) first = node->GetVisitorChar();
        if (node->GetState() == TalkNode::kStateTalk && node->GetQueue().size() == 1) break;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(node->GetVisitorChar(), first);
    EXPECT_EQ(first->GetCharId(), 5);
    // Face 2 on the figure there: faded to 30 %.
    EXPECT_EQ(first->GetSprite()->getOpacity(), 76);
    EXPECT_EQ(countSounds("se03.ogg"), 1);
}

TEST_F(TalkNodeTest, FaceZeroOnTheMainFigureChangesNothingAndGoesOn) {
    TalkNode* node = make(0);
    node->AddTalkEventInfoShowChar(1, 0);
    node->AddTalkEventInfoShowChar(1, 3);
    node->AddTalkEventInfoShowChar(1, 0);
    node->AddTalkEventInfoWait(100);
    while (node->GetQueue().size() > 2 || node->GetState() != TalkNode::kStateTalk)
        step(node, kDt);
    TalkNodeChar* main = node->GetMainChar();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(node->GetStep(), 0);
    EXPECT_EQ(main->GetSprite()->getTextureRect().origin.x, 240);
    // Dispatch, completion, removal: three ticks, and the wait is next.
    for (int tick = 1; tick <= 3; ++tick)
        step(node, kDt);
    EXPECT_EQ(node->GetQueue().size(), 1u);
    EXPECT_EQ(node->GetMainChar(), main);
    EXPECT_EQ(main->GetSprite()->getTextureRect().origin.x, 240);
    EXPECT_EQ(countSounds("se03.ogg"), 1) << "no second entrance";
}

TEST_F(TalkNodeTest, HidingAFigureThatIsNotOnStageCountsAsDone) {
    TalkNode* node = make(0);
    node->AddTalkEventInfoHideChar(7, -1);
    node->AddTalkEventInfoHideChar(1, 5);
    node->AddTalkEventInfoShowChar(1, 0);
    node->AddTalkEventInfoHideChar(1, 5); // no visitor beside it
    for (int i = 0; i < 600 && !node->IsWaitDelete(); ++i)
        step(node, kDt);
    EXPECT_TRUE(node->IsWaitDelete());
    EXPECT_EQ(node->GetMainChar(), nullptr);
}

TEST_F(TalkNodeTest, EventTenVisitorsComeOneByOneAndSevenReturnsAsANewFigure) {
    TalkNode* node = make(10);
    // A new figure shows as a change from the one seen in the frame before (none in between).
    TalkNodeChar* lastSeen = nullptr;
    std::vector<int> ids;
    std::vector<float> entranceX;
    for (int i = 0; i < 100000 && !node->IsWaitDelete(); ++i) {
        step(node, kDt);
        TalkNodeChar* visitor = node->GetVisitorChar();
        if (visitor && visitor != lastSeen) {
            ids.push_back(visitor->GetCharId());
            entranceX.push_back(visitor->GetSprite()->getPosition().x);
        }
        lastSeen = visitor;
        TalkNodeSerif* serif = node->GetSerif();
        if (serif && serif->GetWaitButton() &&
            serif->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap)
            tap(node);
    }
    EXPECT_EQ(ids, (std::vector<int>{7, 10, 11, 12, 13, 14, 7}));
    EXPECT_EQ(node->GetVisitorChar(), nullptr);
    // Character 7 again at the end: a new figure that slides in from the left once more.
    for (float x : entranceX)
        EXPECT_LT(x, 80) << "each visitor starts left of where it rests";
    // Entrances: the main character and seven visitors; exits with sound: the six hidden alone
    // and the main character; 7's last exit beside it is silent.
    EXPECT_EQ(countSounds("se03.ogg"), 1 + 7 + 6 + 1);
}

TEST_F(TalkNodeTest, TouchesOutsideTheTalkOrBetweenLinesDoNothing) {
    TalkNode* node = make(2);
    // During the fade-out and the pauses before the first line.
    while (!node->GetSerif()) {
        tap(node);
        step(node, kDt);
    }
    // While the line shows, before its button.
    TalkNodeSerif* first = node->GetSerif();
    while (!first->GetWaitButton()) {
        tap(node);
        step(node, kDt);
    }
    // However long it waits, it waits for a tap of its own.
    for (int i = 0; i < 600; ++i)
        step(node, kDt);
    ASSERT_EQ(node->GetSerif(), first);
    EXPECT_EQ(first->GetState(), TalkNodeSerif::kStateWaitButton);
    tap(node, engine::Point(160, 300)); // off the button
    for (int i = 0; i < 60; ++i)
        step(node, kDt);
    EXPECT_EQ(first->GetState(), TalkNodeSerif::kStateWaitButton);
    tap(node);
    // Taps after the line's tap, until the next line's button, count for nothing.
    while (node->GetSerif() == first) {
        tap(node);
        step(node, kDt);
    }
    while (!node->GetSerif()) {
        tap(node);
        step(node, kDt);
    }
    TalkNodeSerif* second = node->GetSerif();
    while (!second->GetWaitButton()) {
        tap(node);
        step(node, kDt);
    }
    for (int i = 0; i < 600; ++i)
        step(node, kDt);
    EXPECT_EQ(node->GetSerif(), second);
    EXPECT_EQ(second->GetState(), TalkNodeSerif::kStateWaitButton);
}

TEST_F(TalkNodeTest, ACancelledTouchOnALineDoesNotGoOn) {
    TalkNode* node = make(1);
    while (!(node->GetSerif() && node->GetSerif()->GetWaitButton() &&
             node->GetSerif()->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap))
        step(node, kDt);
    engine::Touch touch(1, kButton);
    engine::TouchSet set{&touch};
    node->TouchesBegan(&set);
    node->TouchesCancelled(&set);
    node->TouchesEnded(&set);
    for (int i = 0; i < 120; ++i)
        step(node, kDt);
    EXPECT_EQ(node->GetSerif()->GetState(), TalkNodeSerif::kStateWaitButton);
}

TEST_F(TalkNodeTest, DeletedInTheMiddleOfAnExitAndAFadeIsSafe) {
    // Event 2 up to its last line's fade-out, then deleted with both figures still there.
    TalkNode* node = make(2);
    int lines = 0;
    TalkNodeSerif* last = nullptr;
    for (int i = 0; i < 100000; ++i) {
        step(node, kDt);
        TalkNodeSerif* serif = node->GetSerif();
        if (serif && serif != last) ++lines;
        last = serif;
        if (serif && serif->GetWaitButton() &&
            serif->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap)
            tap(node);
        if (lines == 12 && serif && serif->GetState() == TalkNodeSerif::kStateHide) break;
    }
    ASSERT_EQ(lines, 12);
    ASSERT_NE(node->GetMainChar(), nullptr);
    ASSERT_NE(node->GetVisitorChar(), nullptr);
    node->removeFromParentAndCleanup(false);
    frames(30, kDt);
}

TEST_F(TalkNodeTest, EventTwoToTheEndThenDeleted) {
    TalkNode* node = make(2);
    const Played played = play(node);
    ASSERT_TRUE(played.finished);
    EXPECT_EQ(played.lines.size(), 12u);
    node->removeFromParent();
    frames(5, kDt);
    EXPECT_FALSE(backdrop->isVisible());
}

} // namespace
