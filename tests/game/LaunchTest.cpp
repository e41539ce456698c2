// The application's start: the view's sizing, the launch scene's timing, the lifecycle broadcasts.
#include "commonlib/AdMediationManager.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "game/AppMain.h"
#include "game/CSettings.h"
#include "game/LaunchLayer.h"
#include "game/main/GameMainLayer.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Starts the whole application inside a test and steps the director's main loop by hand at 1/60 s,
// so that every delay is counted in frames. A test first sets the host answers and resource root
// it needs, then calls launch() with a frame size, then frames(), and reads the outcome from the
// running scene, the launch layer or the host's recorded calls. The director, file utilities,
// store and record are shared by the whole process, so what one test changes has to be put back
// before the next.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* d = engine::Director::shared();
        d->reset();
        d->setContentScaleFactor(1);
        d->setRenderBackend(nullptr);
        engine::FileUtils::shared()->setResourceRoot(PENNOW_ASSETS_DIR);
        engine::FileUtils::shared()->setResourceDirectory("");
        // The launch loads and saves the record: keep it away from the player's own.
        m_dataDir = std::filesystem::temp_directory_path() / ("pennow-launch-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dataDir);
        engine::FileUtils::shared()->setWritablePath(m_dataDir.string());
        engine::KeyValueStore::purgeShared();
        AppMainBase::SetLaunchSeed(1);
    }
    // An HD launch leaves the resource directory and a scale of 2 behind, so both go back to their
    // defaults here. The app itself is still alive at this point and goes with the fixture.
    void TearDown() override {
        engine::Director::shared()->reset();
        engine::FileUtils::shared()->setResourceDirectory("");
        engine::Director::shared()->setContentScaleFactor(1);
        engine::AutoreleasePool::shared().drain();
        std::filesystem::remove_all(m_dataDir);
    }
    // The frame size has to be set before the application starts, since the choice of pictures
    // depends on it. A failed ASSERT in here leaves only this helper, not the test that called it.
    void launch(engine::Size frame) {
        engine::Director::shared()->setFrameSize(frame);
        app = std::make_unique<AppMain>();
        ASSERT_TRUE(app->AsApplication().applicationDidFinishLaunching());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::shared()->mainLoop(1.0f / 60);
    }
    // Null when no scene is running, as during a cross-fade, when the scene is empty, or when its
    // first child is another kind of node, such as the room.
    LaunchLayer* launchLayer() {
        engine::Scene* s = engine::Director::shared()->getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<LaunchLayer*>(s->getChildren()[0]) : nullptr;
    }
    RecordingHost host;
    // Declared after the host, so it is destroyed first, while the host still exists.
    std::unique_ptr<AppMain> app;
    std::filesystem::path m_dataDir;
};

struct FrameCase {
    engine::Size frame;
    bool hd;
};

class HdChoice : public LaunchTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(HdChoice, TwiceTheDesignSizeSelectsTheHdPictures) {
    launch(GetParam().frame);
    // rfind from position 0 is a prefix test: any directory name beginning with "hd" passes, and
    // the empty one does not.
    EXPECT_EQ(engine::FileUtils::shared()->getResourceDirectory().rfind("hd", 0) == 0, GetParam().hd);
    EXPECT_FLOAT_EQ(engine::Director::shared()->getContentScaleFactor(), GetParam().hd ? 2.0f : 1.0f);
    // The design size holds for every frame, even 1080 x 1920, which has a different shape.
    EXPECT_EQ(engine::Director::shared()->getWinSize(), engine::Size(320, 480));
    EXPECT_DOUBLE_EQ(engine::Director::shared()->getAnimationInterval(), 1.0 / 60.0);
}

// Both sides must reach twice 320 x 480: 640 x 960 does, and one pixel less in either width or
// height falls back to the normal pictures.
INSTANTIATE_TEST_SUITE_P(Frames, HdChoice,
                         ::testing::Values(FrameCase{{640, 960}, true}, FrameCase{{639, 960}, false},
                                           FrameCase{{640, 959}, false}, FrameCase{{1080, 1920}, true},
                                           FrameCase{{320, 480}, false}));

TEST_F(LaunchTest, SplashThenLoadingAfterHalfASecondThenPreloadThenCrossFade) {
    launch({320, 480});
    LaunchLayer* layer = nullptr;
    frames(1);
    layer = launchLayer();
    ASSERT_NE(layer, nullptr);
    // Holds the layer through the scene change, so that its state can still be read.
    engine::RefPtr<LaunchLayer> keep(layer);
    ASSERT_EQ(layer->getChildrenCount(), 1u) << "only the splash";
    // The delay runs from the frame after the launch: 30 steps of 1/60 s.
    frames(29);
    EXPECT_EQ(layer->getChildrenCount(), 1u) << "no loading picture before 0.5 s";
    // 1 + 29 frames have run. The picture is due at frame 31, but thirty float steps of 1/60 may
    // add up to slightly under 0.5, so it may come as late as frame 40.
    int frame = 30;
    while (layer->getChildrenCount() == 1 && frame < 40) {
        frames(1);
        ++frame;
    }
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    auto* loading = dynamic_cast<engine::Sprite*>(layer->getChildren()[1]);
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->getTexture()->isAlias());
    EXPECT_EQ(loading->getPosition(), engine::Vec2(238, 20));
    EXPECT_FLOAT_EQ(loading->getScale(), 2);
    EXPECT_EQ(layer->GetLaunchState(), LaunchLayerBase::kStateCacheFile)
        << "the preload waits for the next frame";
    // From here each launch state lasts a single frame: preload, replace the scene, idle.
    frames(1);
    EXPECT_EQ(layer->GetLaunchState(), LaunchLayerBase::kStateReplaceScene);
    frames(1);
    EXPECT_EQ(layer->GetLaunchState(), LaunchLayerBase::kStateIdle);
    frames(1);
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), nullptr) << "cross-fading";
    // 31 frames are about 0.52 s, by which time the fade must be over and the room running.
    frames(31);
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)), nullptr);
}

TEST_F(LaunchTest, WithoutTheSplashPictureTheLaunchGoesOnAtOnce) {
    // The built assets without "Default.png".
    std::filesystem::path root = m_dataDir.string() + "-assets";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // Only the top level is walked, so folders are linked whole. A relative target would be
    // resolved from the link's own folder, so the assets path has to be absolute.
    for (const auto& entry : std::filesystem::directory_iterator(PENNOW_ASSETS_DIR))
        if (entry.path().filename() != "Default.png")
            std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
    engine::FileUtils::shared()->setResourceRoot(root.string());
    engine::TextureCache::shared()->removeAllTextures(); // an earlier test's splash
    launch({320, 480});
    frames(1);
    LaunchLayer* layer = launchLayer();
    ASSERT_NE(layer, nullptr);
    engine::RefPtr<LaunchLayer> keep(layer);
    EXPECT_EQ(layer->GetLaunchState(), LaunchLayerBase::kStateCacheFile)
        << "the loading mark at the first frame";
    ASSERT_EQ(layer->getChildrenCount(), 1u) << "only the loading picture";
    // With the splash, the room was running 34 frames after this state (1 + 1 + 1 + 31), so 40
    // leaves six to spare.
    frames(40);
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)), nullptr);
    // The layer and the scenes go before the links they were loaded through. The folder lies
    // beside the data directory, not in it, so TearDown would not remove it.
    keep.reset();
    engine::Director::shared()->reset();
    engine::FileUtils::shared()->setResourceRoot(PENNOW_ASSETS_DIR);
    std::filesystem::remove_all(root);
}

TEST_F(LaunchTest, BackgroundAndForegroundWithNoSceneStillStopAndStartTheAnimation) {
    launch({320, 480});
    engine::Director::shared()->reset(); // no running scene
    app->AsApplication().applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::shared()->isAnimating());
    // Animation was just seen stopped, so finding it on again is the work of this call.
    app->AsApplication().applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::shared()->isAnimating());
}

TEST_F(LaunchTest, AResumeNeverShowsAPopUpAdEvenWhenTheSettingsAskForOne) {
    // Online, pop-up ads on, and cached settings that ask for a pop-up on every resume: the only
    // thing left between a resume and a pop-up ad is the game's own choice.
    const std::filesystem::path caches = m_dataDir / "caches";
    std::filesystem::create_directories(caches);
    std::ofstream(caches / "launch_ad_info.plist")
        << "<plist version=\"1.0\"><dict><key>resumePopupAdRate</key><integer>100</integer></dict></plist>";
    host.answers["IsInternetConnection"] = [](const HostCall&) { return HostResult::Bool(true); };
    // The path is captured by value because the host keeps the answer longer than this test's
    // locals live.
    host.answers["GetCachesPath"] = [caches](const HostCall&) { return HostResult::Text(caches.string()); };
    host.Strings({{"AdMediationFileName", "launch_ad_info.plist"}});
    host.AnswerVoid("ShowPopupAdView");
    launch({320, 480});
    CSettings::sharedSettings()->m_enablePopupAd = true;
    // The splash route takes about 65 frames to reach the room: 31 to the loading picture and 34
    // more.
    frames(80); // into the room, the settings read from the cache
    // Without this check, the empty call list below could merely mean that the settings were never
    // read.
    ASSERT_TRUE(AdMediationManager::sharedAdMediationManager()->IsEnablePopupAdRandom())
        << "the settings ask for a pop-up on every resume";
    app->AsApplication().applicationDidEnterBackground();
    app->AsApplication().applicationWillEnterForeground();
    // The host's calls are not cleared in this test, so a pop-up during the launch would fail it
    // too.
    EXPECT_TRUE(host.CallsTo("ShowPopupAdView").empty()) << "the game never shows a pop-up ad on resume";
    CSettings::sharedSettings()->m_enablePopupAd = false;
}

} // namespace
