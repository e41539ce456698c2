// What the room benchmarks start from: a headless director at the given frame and content scale
// with assets from the build, a fresh data folder, a fixed clock and seed, and the record loaded;
// then the room of month 9 after an hour away (a full floor), run for one second of frames.
#pragma once

#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderBackend.h"
#include "engine/services/FileUtils.h"
#include "game/CSettings.h"
#include "game/main/GameMainLayer.h"

#include <filesystem>
#include <string>

namespace bench {

// scale 2: the hd pictures on a 640 x 960 frame; 1: the normal ones on 320 x 480.
inline void BootHeadlessGame(int scale, const std::filesystem::path& dataDir) {
    auto* files = engine::FileUtils::shared();
    files->setResourceRoot(PENNOW_ASSETS_DIR);
    files->setResourceDirectory(scale == 2 ? "hd" : "");
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir / "caches");
    files->setWritablePath(dataDir.string());
    auto* d = engine::Director::shared();
    d->setFrameSize(engine::Size(320.0f * scale, 480.0f * scale));
    d->setDesignResolutionSize(engine::Size(320, 480));
    d->setContentScaleFactor(float(scale));
    d->setRenderBackend(engine::createHeadlessRenderBackend(320 * scale, 480 * scale));
    d->setRenderEveryFrame(false);
    GameClock::SetSimulated(1800000000);
    GameRandom::Seed(5);
    CSettings::sharedSettings()->Load();
}

// The room of month 9 with a full floor, retained, one second into its free play.
inline engine::Scene* RunFullRoom() {
    CSettings* s = CSettings::sharedSettings();
    s->m_month = 9;
    s->m_money = 0;
    s->m_timePause = int32_t(GameClock::Now() - 3600); // an hour away: a full floor
    engine::Scene* scene = GameMainLayer::scene();
    scene->retain();
    auto* d = engine::Director::shared();
    if (d->getRunningScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    for (int i = 0; i < 60; ++i)
        d->mainLoop(1.0f / 60);
    return scene;
}

} // namespace bench
