/*
 * Turns the host's launch, background, foreground and touch-cancel calls into work on the
 * director, the shared services and the running scene's layers. The seed and the picture choice
 * are static state read by LaunchHandler, so they must be set before it runs. Coming to the
 * foreground also restarts the app list's cycle and, while ads are enabled, the ad mediation's.
 */
#include "commonlib/AppMainBase.h"

#include "commonlib/AdMediationManager.h"
#include "commonlib/CAppInfoDownloadManager.h"
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "commonlib/LayerBase.h"
#include "commonlib/MyAPI.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"

#include <cstdio>
#include <vector>

namespace {
AppMainBase* s_instance = nullptr;
std::optional<long> s_launchSeed;
std::optional<bool> s_hdPictures;

// The direct children of the running scene that are scene layers; none during a transition.
std::vector<engine::RefPtr<LayerBase>> RunningLayers() {
    // The layers are copied out first, so a handler that changes the scene's children does not
    // disturb the caller's loop.
    std::vector<engine::RefPtr<LayerBase>> layers;
    if (engine::Scene* scene = engine::Director::shared()->getRunningScene())
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<LayerBase*>(child)) layers.emplace_back(layer);
    return layers;
}
} // namespace

AppMainBase::AppMainBase() {
    s_instance = this;
}

AppMainBase::~AppMainBase() {
    // An object constructed later has taken the pointer over and keeps it.
    if (s_instance == this) s_instance = nullptr;
}

AppMainBase* AppMainBase::Instance() {
    return s_instance;
}

void AppMainBase::SetLaunchSeed(std::optional<long> seed) {
    s_launchSeed = seed;
}

void AppMainBase::SetHdPictures(std::optional<bool> hd) {
    s_hdPictures = hd;
}

bool AppMainBase::LaunchHandler() {
    engine::Director* director = engine::Director::shared();
    engine::Size design(320, 480);
    engine::Size frame = director->getFrameSize();
    // Without an explicit choice both sides must reach the double: 640 by 960 takes "hd", 640 by
    // 900 does not. The scale of 2 keeps layout in design units.
    if (s_hdPictures ? *s_hdPictures : frame.width >= 2 * 320 && frame.height >= 2 * 480) {
        engine::FileUtils::shared()->setResourceDirectory("hd");
        director->setContentScaleFactor(2.0f);
    }
    // Pictures with words come in the player's language.
    engine::TextureCache::shared()->setLanguage(MyAPI::IsLangJapanese() ? "ja" : "");
    if (m_orientation == 1) design = engine::Size(design.height, design.width);
    director->setDesignResolutionSize(design);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->setProjection2D();
    // Seeding comes before FinishLaunchingEnd so that the game's draws follow the seed. The draw
    // printed below uses up one number; removing it would shift the later ones.
    GameRandom::Seed(s_launchSeed ? *s_launchSeed : long(GameClock::Now()));
    std::printf("Init Random = %d\n", int(GameRandom::Next() % 256));
    std::fflush(stdout);
    FinishLaunchingEnd();
    return true;
}

void AppMainBase::BackgroundHandler() {
    // Layers are told while animation and sound are still running.
    for (auto& layer : RunningLayers())
        layer->EnterBackground();
    engine::Director::shared()->stopAnimation();
    engine::AudioEngine::shared()->stopAllEffects();
    engine::AudioEngine::shared()->stopBackgroundMusic();
}

void AppMainBase::ForegroundHandler() {
    engine::Director::shared()->startAnimation();
    CAppInfoDownloadManager::sharedAppInfoDownloadManager()->Init();
    if (IsEnableShowAd()) {
        ResetRollover();
        if (m_popupAdOnResume && AdMediationManager::sharedAdMediationManager()->IsEnablePopupAdRandom())
            MyAPI::ShowPopupAdView(-1);
    }
    // Layers hear of the return last, after the services have restarted and the pop-up was
    // requested.
    for (auto& layer : RunningLayers())
        layer->EnterForeground();
}

void AppMainBase::TouchCancel() {
    for (auto& layer : RunningLayers())
        layer->TouchCancel();
}

void AppMainBase::ResetRollover() {
    if (IsEnableShowAd()) AdMediationManager::sharedAdMediationManager()->ResetRollover();
}
