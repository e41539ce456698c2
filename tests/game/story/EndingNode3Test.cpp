// The third ending presentation: the eight figures and seven visitors in order, each visitor's
// line on its side, the main character's last line, the closing cover; and the node deleted at
// any point of it, with figures on stage, leaves nothing behind (AddressSanitizer checks it).
#include "game/story/EndingNode3.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Scene.h"
#include "game/common/MessageWaitButton.h"
#include "game/story/SerifNode.h"
#include "game/story/TalkNodeChar.h"
#include "game/story/TalkNodeSerif.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One simulated frame. The loop limits below are multiples of 60, so they read as seconds: 60 *
// 120 ticks is two minutes of play.
constexpr float kDt = 1.0f / 60;

class EndingNode3Test : public GameTest {
protected:
    // The host's answers are in place before create(), so the node can ask for a sound or a string
    // from its first moment. The string table is empty because the tests compare the keys asked
    // for, not the text shown.
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        host.Strings({});
        scene = runScene();
        node = EndingNode3::create();
        scene->addChild(node, 100);
    }
    // The node's own timers and the scene's actions advance by the same step, so fades and slides
    // keep pace with the state machine.
    void tickFrame() {
        node->tick(kDt);
        frames(1, kDt);
    }
    // The bubble and its button can each be absent, so both are checked before the state is read.
    bool bubbleWaits() const {
        TalkNodeSerif* b = node->GetBubble();
        return b && b->GetWaitButton() && b->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap;
    }
    // Press and release come with no tick between them and go straight to the node. The touch
    // lives on the stack, so nothing may use it after this returns.
    void tap() {
        engine::Touch t(1, {160, 80});
        engine::TouchSet set{&t};
        node->TouchesBegan(&set);
        node->TouchesEnded(&set);
    }
    // Repeated keys are kept, so comparing this list checks both the order of the lines and how
    // often each was asked for.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const HostCall& c : host.CallsTo("LocalizedString"))
            out.push_back(c.args[0].text.value_or(""));
        return out;
    }
    int sounds(const std::string& name) const {
        int n = 0;
        for (const HostCall& c : host.CallsTo("PlayEffectAsync"))
            n += *c.args[1].text == name;
        return n;
    }
    engine::Scene* scene = nullptr;
    EndingNode3* node = nullptr;
};

TEST_F(EndingNode3Test, FiguresAndVisitorsInTurnThenTheLastTalk) {
    struct Seen {
        int charId;
        int slot;
        float bubbleX;
    };
    std::vector<Seen> seen;
    std::vector<int> figuresOnWhenVisitorCame;
    for (int i = 0; i < EndingNode3::kFigureCount; ++i)
        EXPECT_EQ(node->GetFigure(i)->getOpacity(), 0);
    int ticks = 0;
    // A visitor is told apart by the turn it comes in (its arrival step and index), not by its
    // address: a freed visitor's address is often the next one's.
    int lastTurn = -1;
    while (node->GetState() != EndingNode3::kStateTalk && ticks++ < 60 * 120) {
        TalkNodeChar* v = node->GetVisitor();
        if (v && node->GetStep() == 4 && node->GetIndex() != lastTurn) {
            lastTurn = node->GetIndex();
            int on = 0;
            for (int i = 0; i < EndingNode3::kFigureCount; ++i)
                on += node->GetFigure(i)->getOpacity() == 255;
            figuresOnWhenVisitorCame.push_back(on);
            seen.push_back({v->GetCharId(), v->GetSlot(), -1});
        }
        if (bubbleWaits()) {
            if (!seen.empty() && seen.back().bubbleX < 0 && node->GetIndex() < EndingNode3::kVisitorCount)
                seen.back().bubbleX = node->GetBubble()->GetSerif()->getPosition().x;
            tap();
        }
        tickFrame();
    }
    ASSERT_EQ(node->GetState(), EndingNode3::kStateTalk);
    const int ids[] = {2, 3, 7, 4, 8, 5, 6};
    const int slots[] = {2, 1, 2, 2, 1, 2, 1};
    ASSERT_EQ(seen.size(), 7u);
    for (size_t k = 0; k < seen.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].charId, ids[k]);
        EXPECT_EQ(seen[k].slot, slots[k]);
        EXPECT_EQ(figuresOnWhenVisitorCame[k], int(k) + 1) << "figure k is in before visitor k comes";
        if (slots[k] == 1)
            EXPECT_LT(seen[k].bubbleX, 160) << "under a visitor on the left";
        else
            EXPECT_GT(seen[k].bubbleX, 160) << "under a visitor on the right";
    }
    for (int i = 0; i < EndingNode3::kFigureCount; ++i)
        EXPECT_EQ(node->GetFigure(i)->getOpacity(), 255) << i;
    EXPECT_EQ(node->GetVisitor(), nullptr) << "the last visitor has gone";
    std::vector<std::string> lines(7, "TalkEvent13_34");
    lines.push_back("TalkEvent13_35");
    EXPECT_EQ(keys(), lines);

    // The last talk: the second picture, the main character in, its line, face 8, the cover.
    while (!node->IsStateIdle() && ticks++ < 60 * 200) {
        if (bubbleWaits()) tap();
        tickFrame();
    }
    ASSERT_TRUE(node->IsStateIdle());
    lines.push_back("TalkEvent13_33");
    EXPECT_EQ(keys(), lines);
    EXPECT_EQ(sounds("se08.ogg"), 9);
    ASSERT_NE(node->GetMainFigure(), nullptr);
    EXPECT_EQ(node->GetMainFigure()->GetCharId(), 1);
    auto* picture = dynamic_cast<engine::Sprite*>(node->getChildByTag(EndingNode3::kTagPicture));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getOpacity(), 255);
    auto* cover = dynamic_cast<engine::Sprite*>(node->getChildByTag(EndingNode3::kTagCover));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getOpacity(), 255) << "it ends covered";
}

TEST_F(EndingNode3Test, WithoutTapsItWaitsAtTheFirstVisitorsLine) {
    for (int i = 0; i < 60 * 60; ++i)
        tickFrame();
    // The visitor's line is shown within this state, and without a tap neither the state nor the
    // index moves on.
    EXPECT_EQ(node->GetState(), EndingNode3::kStateFadeInChar);
    EXPECT_EQ(node->GetIndex(), 0);
    EXPECT_TRUE(bubbleWaits());
    // A press the system cancels does not count as the tap, even if an end follows.
    engine::Touch t(1, {160, 80});
    engine::TouchSet set{&t};
    node->TouchesBegan(&set);
    node->TouchesCancelled(&set);
    node->TouchesEnded(&set);
    // A second of frames gives a wrongly accepted tap time to show itself.
    for (int i = 0; i < 60; ++i)
        tickFrame();
    EXPECT_TRUE(bubbleWaits());
    EXPECT_EQ(node->GetIndex(), 0);
}

// Deleted with figures on stage: its figures leave their batch and nothing is touched afterwards.
TEST_F(EndingNode3Test, DeletedAtAnyPointLeavesNothingBehind) {
    // A moment at which to delete the node; reached is asked before every tick.
    struct Point {
        const char* name;
        std::function<bool(EndingNode3*)> reached;
    };
    const Point points[] = {
        {"visitor entering",
         [](EndingNode3* n) {
             return n->GetVisitor() && n->GetVisitor()->GetState() != TalkNodeChar::kStateIdle;
         }},
        {"visitor speaking", [](EndingNode3* n) { return n->GetVisitor() && n->GetBubble(); }},
        {"visitor leaving",
         [](EndingNode3* n) {
             // The index is still 0 during the first visitor's line, so asking for 2 passes over
             // the earlier departures.
             return n->GetVisitor() && n->GetVisitor()->GetState() == TalkNodeChar::kStateHide &&
                    n->GetIndex() == 2;
         }},
        {"main figure speaking", [](EndingNode3* n) { return n->GetMainFigure() && n->GetBubble(); }},
    };
    // The fixture's node goes first, so each point is tried on a fresh node.
    node->removeFromParent();
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        engine::RefPtr<EndingNode3> held(EndingNode3::create());
        scene->addChild(held.get(), 100);
        bool reached = false;
        for (int i = 0; i < 60 * 300 && !reached; ++i) {
            reached = p.reached(held.get());
            // Leaving before the tap and the tick keeps the node in exactly the state that was
            // asked for.
            if (reached) break;
            TalkNodeSerif* b = held->GetBubble();
            if (b && b->GetWaitButton() &&
                b->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap) {
                // Without these taps the node would stay at the first visitor's line and the later
                // points would never come.
                engine::Touch t(1, {160, 80});
                engine::TouchSet set{&t};
                held->TouchesBegan(&set);
                held->TouchesEnded(&set);
            }
            held->tick(kDt);
            frames(1, kDt);
        }
        ASSERT_TRUE(reached);
        // The scene holds a reference too, so the node must leave it before the reset can be the
        // final release.
        held->removeFromParent();
        held.reset(); // the last reference: the node, its figures and their sprites go now
        // Objects that only the autorelease pool still holds are released here, before the next
        // frames run.
        engine::AutoreleasePool::shared().drain();
        frames(5); // running actions of the removed sprites are gone with them
    }
}

} // namespace
