#include "game/AppMain.h"

#include "commonlib/AdMediationManager.h"
#include "commonlib/CAppInfoDownloadManager.h"
#include "engine/core/Director.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "game/CSettings.h"
#include "game/LaunchLayer.h"
#include "game/common/Pictures.h"

namespace {
constexpr const char* kFontRulesFile = "fonts.conf";
// The tile of "main.png" repeated in the frame's borders when its shape is not 2:3.
constexpr engine::Rect kBorderTile{346, 72, 32, 32};
} // namespace

AppMain::AppMain() {
    m_orientation = 0;
    m_popupAdOnResume = false;
}

void AppMain::FinishLaunchingEnd() {
    // Every text is drawn with the name "Arial"; the game's font rules turn it into the rounded
    // faces of its pictures. Without the file the system's own match stays.
    engine::FileUtils* files = engine::FileUtils::shared();
    if (files->isFileExist(kFontRulesFile))
        engine::FontRasterizer::shared()->addFontConfigFileSoon(files->fullPathForFilename(kFontRulesFile));
    if (engine::Texture2D* main = engine::TextureCache::shared()->addImage(kMainPicture))
        engine::Director::shared()->setBorderPattern(main, kBorderTile);
    CSettings::sharedSettings()->Load();
    CAppInfoDownloadManager::sharedAppInfoDownloadManager()->Init();
    AdMediationManager::sharedAdMediationManager()->Init();
    engine::Director::shared()->runWithScene(LaunchLayer::scene());
}
