// The pop-ups' change of screen behind the cover, stepped a hundredth of a second at a time: the
// cover fades in over 0.25 s, the screen is built or removed under the full cover, the cover fades
// out over 0.25 s; an opening then drops the title 48 points into place over 0.15 s with "se03".
#include "game/common/CoverSwap.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kDt = 0.01f;
// A wait ends within a tick of its time, and each step of the swap takes one tick of its own.
constexpr float kSlack = 0.035f;
const engine::Point kTitlePlace(64, 456);

class CoverSwapTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        owner = engine::Node::create();
        runScene()->addChild(owner);
        ASSERT_TRUE(swap.Init(owner));
    }
    // The swap's tick, then the frame that runs the cover's fades.
    template <typename Tick> float RunUntilDone(Tick tick) {
        float t = 0;
        for (int i = 0; i < 200; ++i) {
            t += kDt;
            if (tick()) return t;
            frames(1, kDt);
        }
        ADD_FAILURE() << "never finished";
        return t;
    }
    int OpenSounds() const {
        int n = 0;
        for (const HostCall& c : host.CallsTo("PlayEffectAsync"))
            n += c.args.size() == 2 && c.args[1].text == "se03.ogg";
        return n;
    }
    // Opens with a title plate built under the cover; the time it took.
    float Open() {
        swap.BeginShow();
        return RunUntilDone([&] {
            return swap.TickShow(
                kDt,
                [&] {
                    title = engine::Sprite::create("main.png", engine::Rect(268, 456, 96, 48));
                    title->setPosition(kTitlePlace);
                    title->setVisible(false);
                    owner->addChild(title);
                },
                [&] { return title; });
        });
    }

    engine::Node* owner = nullptr;
    engine::Sprite* title = nullptr;
    CoverSwap swap;
};

TEST_F(CoverSwapTest, TheCoverLiesTransparentOverTheWholeScreen) {
    const engine::Sprite* cover = swap.GetCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getParent(), owner);
    EXPECT_EQ(cover->getZOrder(), 100);
    EXPECT_EQ(cover->getOpacity(), 0);
    EXPECT_FLOAT_EQ(cover->getPosition().x, 160);
    EXPECT_FLOAT_EQ(cover->getPosition().y, 240);
    EXPECT_FLOAT_EQ(cover->getScaleX(), 320);
    EXPECT_FLOAT_EQ(cover->getScaleY(), 480);
}

TEST_F(CoverSwapTest, OpeningBuildsUnderTheFullCoverThenDropsTheTitle) {
    float builtAt = -1, titleAt = -1, titleStartY = 0, t = 0;
    int builds = 0;
    swap.BeginShow();
    const float done = RunUntilDone([&] {
        t += kDt;
        const bool finished = swap.TickShow(
            kDt,
            [&] {
                ++builds;
                builtAt = t;
                EXPECT_EQ(swap.GetCover()->getOpacity(), 255) << "built while the cover hides everything";
                title = engine::Sprite::create("main.png", engine::Rect(268, 456, 96, 48));
                title->setPosition(kTitlePlace);
                title->setVisible(false);
                owner->addChild(title);
            },
            [&] { return title; });
        if (titleAt < 0 && title && title->isVisible()) {
            titleAt = t;
            titleStartY = title->getPosition().y;
            EXPECT_FALSE(swap.GetCover()->isVisible()) << "the cover is gone once the title drops";
            EXPECT_EQ(OpenSounds(), 1);
        }
        return finished;
    });
    EXPECT_EQ(builds, 1);
    EXPECT_GE(builtAt, 0.25f);
    EXPECT_LE(builtAt, 0.25f + kSlack);
    EXPECT_GE(titleAt, 0.5f);
    EXPECT_LE(titleAt, 0.5f + 2 * kSlack);
    EXPECT_FLOAT_EQ(titleStartY, kTitlePlace.y + 48);
    EXPECT_GE(done, 0.65f);
    EXPECT_LE(done, 0.65f + 3 * kSlack);
    EXPECT_FLOAT_EQ(title->getPosition().y, kTitlePlace.y);
    EXPECT_EQ(OpenSounds(), 1);
}

TEST_F(CoverSwapTest, ClosingShowsTheCoverAgainAndRemovesUnderIt) {
    Open();
    ASSERT_FALSE(swap.GetCover()->isVisible());
    float removedAt = -1, t = 0;
    int removals = 0;
    swap.BeginClose();
    const float done = RunUntilDone([&] {
        t += kDt;
        const bool finished = swap.TickClose(kDt, [&] {
            ++removals;
            removedAt = t;
            EXPECT_TRUE(swap.GetCover()->isVisible());
            EXPECT_EQ(swap.GetCover()->getOpacity(), 255) << "removed while the cover hides everything";
            title->removeFromParent();
            title = nullptr;
        });
        if (t <= kDt) {
            EXPECT_TRUE(swap.GetCover()->isVisible()) << "the cover is back from the first tick";
        }
        return finished;
    });
    EXPECT_EQ(removals, 1);
    EXPECT_GE(removedAt, 0.25f);
    EXPECT_LE(removedAt, 0.25f + kSlack);
    EXPECT_GE(done, 0.5f);
    EXPECT_LE(done, 0.5f + 2 * kSlack);
    EXPECT_EQ(swap.GetCover()->getOpacity(), 0) << "uncovered again at the end";
    EXPECT_EQ(OpenSounds(), 1) << "no opening sound on closing";
}

} // namespace
