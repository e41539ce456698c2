// Boots what the game's nodes need, without the application: a headless director on the design
// screen (320 x 480, 1x pictures unless asked), the built assets as the resource root, a recording
// host answering strings from the built English texts when wanted, and a temporary data directory.
#pragma once

#include "commonlib/HostBridge.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TestFolderName.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        m_dataDir = TestFolderName("pennow-game");
        fs::remove_all(m_dataDir);
        fs::create_directories(m_dataDir);
        auto* files = engine::FileUtils::shared();
        files->setResourceRoot(PENNOW_ASSETS_DIR);
        files->setResourceDirectory("");
        files->setWritablePath(m_dataDir.string());
        engine::KeyValueStore::purgeShared();
        auto* d = engine::Director::shared();
        d->reset();
        d->setDesignResolutionSize(engine::Size(320, 480));
        d->setFrameSize(engine::Size(320, 480));
        d->setContentScaleFactor(1);
        d->setRenderBackend(engine::createHeadlessRenderBackend(320, 480));
        d->setRenderEveryFrame(false);
    }
    void TearDown() override {
        auto* d = engine::Director::shared();
        d->reset();
        d->setRenderBackend(nullptr);
        engine::AutoreleasePool::shared().drain();
        engine::KeyValueStore::purgeShared();
        std::filesystem::remove_all(m_dataDir);
    }
    // A running scene for nodes under test; it lives until the test ends.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::shared()->runWithScene(scene);
        return scene;
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            engine::Director::shared()->mainLoop(dt);
    }
    const std::filesystem::path& dataDir() const { return m_dataDir; }

    RecordingHost host;

private:
    std::filesystem::path m_dataDir;
};
