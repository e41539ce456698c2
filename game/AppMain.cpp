#include "game/AppMain.h"

#include "commonlib/AdMediationManager.h"
#include "commonlib/CAppInfoDownloadManager.h"
#include "engine/core/Director.h"
#include "game/CSettings.h"
#include "game/LaunchLayer.h"

AppMain::AppMain() {
    m_orientation = 0;
    m_popupAdOnResume = false;
}

void AppMain::FinishLaunchingEnd() {
    CSettings::sharedSettings()->Load();
    CAppInfoDownloadManager::sharedAppInfoDownloadManager()->Init();
    AdMediationManager::sharedAdMediationManager()->Init();
    engine::Director::shared()->runWithScene(LaunchLayer::scene());
}
