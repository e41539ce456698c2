// Scene snapshots of the overlays on their own, at rest and half way through each motion: the
// month title and the month's end card growing, the letter sliding up and at rest, the bonus
// banner growing and at rest, the room's bubble fading in and at rest, and each ending
// presentation part way. A moment inside an ease shows the ease itself, not only its end points.
// Each is compared with tests/snapshots/<name>.txt; see tests/support/SceneSnapshot.h.
#include "tests/support/SceneSnapshot.h"

#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "game/CSettings.h"
#include "game/common/BonusGetNode.h"
#include "game/common/MessageWaitButton.h"
#include "game/main/BeginMonthNode.h"
#include "game/main/EndMonthNode.h"
#include "game/main/RemittanceNode.h"
#include "game/main/SerifNodeInGame.h"
#include "game/story/EndingNode1.h"
#include "game/story/EndingNode2.h"
#include "game/story/EndingNode3.h"
#include "game/story/EndingNode4.h"
#include "game/story/OpeningNode.h"
#include "game/story/SerifNode.h"
#include "game/story/TalkNode.h"
#include "game/story/TalkNodeDelegate.h"
#include "tests/game/GameFixture.h"

#include <functional>

namespace {

constexpr float kDt = 1.0f / 60;

class OverlaySnapshotTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameClock::SetSimulated(1800000000);
        GameRandom::Seed(5);
        host.AnswerVoid("PlayEffectAsync");
        // Texts of several lines, so that the line spacing shows; every other text is its key.
        host.Strings({{"RemittanceText2", "Dear Haru,\nhere is May's money.\nEat well."},
                      {"RemittanceText_2", "Mum\nand Dad"},
                      {"Serif_0_1", "What a day."},
                      {"EndingText1", "A year\nin this room."}});
        CSettings::sharedSettings()->Load();
    }
    void TearDown() override {
        engine::Director::shared()->reset();
        engine::AutoreleasePool::shared().drain();
        GameTest::TearDown();
        GameClock::UseSystem();
    }
    // What `make` builds, in a fresh scene at z 100 as the room holds its overlays, ticked by its
    // owner's `tick` before each frame's actions run.
    template <class Make> auto Show(Make make) {
        engine::Director::shared()->reset();
        auto* node = make();
        runScene()->addChild(node, 100);
        m_tick = [node](float dt) { node->tick(dt); };
        return node;
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) {
            m_tick(kDt);
            frames(1, kDt);
        }
    }
    // Steps until `done`, at most `limit` frames; the frames it took.
    int StepUntil(const std::function<bool()>& done, int limit = 60 * 30) {
        int n = 0;
        while (!done() && n < limit) {
            Step(1);
            ++n;
        }
        return n;
    }
    std::string Dump() const { return DumpScene(engine::Director::shared()->getRunningScene()); }

    std::function<void(float)> m_tick;
};

TEST_F(OverlaySnapshotTest, TheMonthTitleAndTheEndCardHalfWayThroughTheirGrowth) {
    // 0.05 s of cover, then 0.1 s of growth: frame 9 is half way into it.
    Show([] { return BeginMonthNode::create(4); }); // May
    Step(9);
    ExpectSnapshot("overlay-month-title-growing", Dump());
    Step(30);
    ExpectSnapshot("overlay-month-title", Dump());

    Show([] { return EndMonthNode::create(9); }); // October: the end word stands 35 out
    Step(9);
    ExpectSnapshot("overlay-end-card-growing", Dump());
}

TEST_F(OverlaySnapshotTest, TheLetterSlidingUpAndAtRest) {
    RemittanceNode* letter = Show([] { return RemittanceNode::create(1); }); // May, the second letter
    // 0.1 s before the letter comes, then 0.2 s of slide: frame 16 is half way.
    Step(16);
    ExpectSnapshot("overlay-letter-sliding", Dump());
    StepUntil([&] {
        return letter->GetButton() && letter->GetButton()->GetState() == MessageWaitButton::kStateWaitTap;
    });
    ExpectSnapshot("overlay-letter-at-rest", Dump());
}

TEST_F(OverlaySnapshotTest, TheBonusBannerGrowingAndAtRest) {
    Show([] { return BonusGetNode::create(); });
    Step(4); // of 0.15 s
    ExpectSnapshot("overlay-bonus-growing", Dump());
    Step(56);
    ExpectSnapshot("overlay-bonus", Dump());
}

TEST_F(OverlaySnapshotTest, TheRoomsBubbleFadingInAndAtRest) {
    Show([] { return SerifNodeInGame::create(0); });
    StepUntil(
        [&] {
            return DumpScene(engine::Director::shared()->getRunningScene()).find("SerifNode ") !=
                   std::string::npos;
        },
        120);
    Step(4); // of 0.15 s
    ExpectSnapshot("overlay-room-bubble-fading-in", Dump());
    Step(30);
    ExpectSnapshot("overlay-room-bubble", Dump());
}

TEST_F(OverlaySnapshotTest, EachEndingPresentationPartWay) {
    // The cover gone (0.5 s) and the first figure half faded out (1 s wait, 1 s fade).
    Show([] { return EndingNode1::create(); });
    Step(120);
    ExpectSnapshot("overlay-ending1-part-way", Dump());

    // Its text half typed.
    Show([] { return EndingNode2::create(); });
    Step(40);
    ExpectSnapshot("overlay-ending2-part-way", Dump());

    // After the 2 s pause, the first figure half faded in over the others still hidden.
    Show([] { return EndingNode3::create(); });
    Step(150);
    ExpectSnapshot("overlay-ending3-part-way", Dump());

    // The last page's review button half way through its 0.4 s rise.
    EndingNode4* page = Show([] { return EndingNode4::create(false); });
    StepUntil([&] { return page->GetReviewButton() != nullptr; });
    ASSERT_NE(page->GetReviewButton(), nullptr);
    Step(12);
    ExpectSnapshot("overlay-ending4-part-way", Dump());
}

struct NoDelegate : TalkNodeDelegate {
    void TalkNodeDelegateFinishFadeOut() override {}
};

TEST_F(OverlaySnapshotTest, TheFirstTalkPartWay) {
    engine::Director::shared()->reset();
    engine::Scene* scene = runScene();
    // The room's talk backdrop, hidden until the talk fades it in.
    engine::Sprite* backdrop = engine::Sprite::create("main.png", engine::Rect(704, 0, 320, 480));
    backdrop->setPosition(160, 240);
    backdrop->setVisible(false);
    scene->addChild(backdrop, 8);
    NoDelegate delegate;
    TalkNode* talk = TalkNode::create(backdrop, 1, &delegate);
    scene->addChild(talk, 100);
    m_tick = [talk](float dt) { talk->tick(dt); };
    Step(20); // the bars half way in
    ExpectSnapshot("overlay-talk-bars-moving", Dump());
    // The first figure sliding in, then the first line fading in.
    StepUntil([&] { return talk->GetMainChar() || talk->GetVisitorChar(); });
    Step(4);
    ExpectSnapshot("overlay-talk-figure-sliding", Dump());
    StepUntil([&] { return Dump().find("SerifNode ") != std::string::npos; });
    Step(3);
    ExpectSnapshot("overlay-talk-line-fading-in", Dump());
}

// The opening's main character's bubble rising in, and both bars half way out at the end.
TEST_F(OverlaySnapshotTest, TheOpeningsBubbleAndBarsPartWay) {
    OpeningNode* opening = Show([] { return OpeningNode::create(); });
    auto tapWhenReady = [&] {
        StepUntil([&] {
            return opening->GetWaitButton() &&
                   opening->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap;
        });
        engine::Touch touch(1, engine::Vec2(160, 80));
        engine::TouchSet set{&touch};
        opening->TouchesBegan(&set);
        opening->TouchesEnded(&set);
    };
    tapWhenReady(); // the first scene's text
    tapWhenReady(); // the second scene's text
    StepUntil([&] { return opening->GetBubble() != nullptr; });
    Step(3); // of 0.1 s
    ExpectSnapshot("overlay-opening-bubble-rising", Dump());
    tapWhenReady(); // the bubble
    engine::Sprite* upper = opening->GetPicture();
    StepUntil([&] { return upper->getPosition().y > 392; });
    Step(43); // of 1.45 s
    ExpectSnapshot("overlay-opening-bars-leaving", Dump());
}

} // namespace
