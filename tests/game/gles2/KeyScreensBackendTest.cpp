// The game's key screens (the month's title card, the remittance letter, the room in free play)
// drawn by the software renderer and by the GL ES 2 backend on an off-screen EGL context, at a
// phone's 640 x 960 with the hd pictures and at 320 x 480 with the normal ones: both backends must
// show the same picture.
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/render/Texture2D.h"
#include "game/CSettings.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/main/GameMainLayer.h"
#include "tests/game/GameFixture.h"
#include "tests/support/BackendUnderTest.h"

#include <cstdio>

namespace {

struct Resolution {
    int width, height;
    float scale; // 2: the hd pictures
};

class KeyScreensBackendTest : public GameTest, public ::testing::WithParamInterface<Resolution> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        kWidth = GetParam().width;
        kHeight = GetParam().height;
        engine::FileUtils::shared()->setResourceDirectory(GetParam().scale == 2 ? "hd" : "");
        auto* d = engine::Director::shared();
        d->setFrameSize(engine::Size(float(kWidth), float(kHeight)));
        d->setContentScaleFactor(GetParam().scale);
        m_software = engine::createHeadlessRenderBackend(kWidth, kHeight);
        m_target = std::make_unique<GlesTarget>(kWidth, kHeight);
        m_gles = m_target->makeBackend();
        ASSERT_TRUE(m_gles);
        GameClock::SetSimulated(1800000000);
        GameRandom::Seed(7);
        host.AnswerVoid("PlayEffectAsync");
        host.Strings({});
        CSettings::sharedSettings()->Load();
    }
    void TearDown() override {
        room.reset();
        GameTest::TearDown();
        engine::TextureCache::shared()->removeAllTextures();
        m_gles.reset();
        m_software.reset();
        m_target.reset();
        GameClock::UseSystem();
    }
    template <class Done> bool PlayUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            player.Step();
            frames(1);
        }
        return false;
    }
    // The running scene through both backends; true when they agree.
    void ExpectBothBackendsAgree(const char* screen) {
        engine::DrawList list;
        engine::Director::shared()->getRunningScene()->visit(list, engine::AffineTransform::identity());
        ASSERT_GT(list.size(), 3u) << screen << " draws nothing";
        engine::Viewport v = engine::Viewport::showAll(kWidth, kHeight, engine::Size(320, 480));
        engine::Image sw, gl;
        ASSERT_TRUE(m_software->renderOffscreen(list, v, engine::Color4B(0, 0, 0, 255), sw));
        ASSERT_TRUE(m_gles->renderOffscreen(list, v, engine::Color4B(0, 0, 0, 255), gl));
        // Small: the two rasterisers may place an edge pixel or a text's glyph a little apart.
        PixelDiff d = ComparePixels(gl, sw, 24);
        std::printf("%s at %dx%d, GL ES 2 against software: %s\n", screen, kWidth, kHeight,
                    ::testing::PrintToString(d).c_str());
        EXPECT_LT(d.fractionOver(), 0.01) << screen << ": " << d;
        EXPECT_LT(d.meanDiff, 1.5) << screen << ": " << d;
    }

    int kWidth = 0, kHeight = 0;
    engine::RefPtr<GameMainLayer> room;
    AutoPlayer player{3};
    std::unique_ptr<engine::RenderBackend> m_software;
    std::unique_ptr<GlesTarget> m_target;
    std::unique_ptr<engine::Gles2RenderBackend> m_gles;
};

INSTANTIATE_TEST_SUITE_P(Sizes, KeyScreensBackendTest,
                         ::testing::Values(Resolution{640, 960, 2}, Resolution{320, 480, 1}),
                         [](const ::testing::TestParamInfo<Resolution>& info) {
                             return info.param.scale == 2 ? std::string("Hd640x960")
                                                          : std::string("Sd320x480");
                         });

TEST_P(KeyScreensBackendTest, TitleLetterAndRoomLookTheSameOnBothBackends) {
    engine::Scene* scene = GameMainLayer::scene();
    engine::Director::shared()->runWithScene(scene);
    room = engine::RefPtr<GameMainLayer>(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)));
    ASSERT_TRUE(room);
    ASSERT_TRUE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateBeginMonth; }, 3000));
    frames(60); // the card is in
    ExpectBothBackendsAgree("month title");
    ASSERT_TRUE(PlayUntil(
        [&] { return room->GetState() == GameMainLayer::kStateRemittance && room->GetSubState() == 3; },
        3000));
    ExpectBothBackendsAgree("remittance letter");
    ASSERT_TRUE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }, 6000));
    for (int i = 0; i < 900; ++i) // items on the floor, characters about
        frames(1);
    ExpectBothBackendsAgree("room");
}

} // namespace
