// The pop-ups over the room: the menu and the album, opened and closed with the main buttons, and
// sharing a picture of the room.
#include "game/main/GameMainLayer.h"

#include "commonlib/AdMediationManager.h"
#include "commonlib/MyAPI.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FileUtils.h"
#include "game/CSettings.h"
#include "game/album/AlbumNode.h"
#include "game/common/MainButtonNode.h"
#include "game/menu/MenuNode.h"

namespace {

// Above the status bar and the speech bubble at 10, below the talk, title and letter at 100.
constexpr int kPopupZ = 20;
const char* kScreenShotName = "ScreenShot.png";

// Used while a pop-up comes or goes, so no second press can start another change; the pop-up ticks
// and ClosePopupEnd turn the buttons on again.
void DisableAll(MainButtonNode* buttons) {
    for (int b : {MainButtonNode::kButtonAlbum, MainButtonNode::kButtonClose, MainButtonNode::kButtonMenu})
        buttons->SetEnableButton(b, false);
}

} // namespace

void GameMainLayer::tickStateInitMenu(float) {
    ShowIconAdView(false);
    // With the album open this is a switch between pop-ups, and the game was already saved when
    // the album opened. The album stays beneath until the menu is idle.
    if (m_album)
        m_album->SetEnableTouch(false); // only the pop-up on top takes touches
    else
        Save();
    m_menu = MenuNode::create(m_settings->m_bonusType == CSettings::kBonusInMenu, m_mainButton);
    addChild(m_menu, kPopupZ);
    MyAPI::PlayEffectAsync("se02", false);
    // Makes tickStateMenu set the buttons once, on the first tick that finds the menu idle.
    m_isInitPopup = true;
    m_state = kStateMenu;
}

void GameMainLayer::tickStateMenu(float dt) {
    if (!m_menu) { // nothing left to wait for
        ClosePopupEnd();
        return;
    }
    // The old pop-up goes only when the new one has finished appearing, so the room doesn't show
    // through between them. Its changes must be saved before it is removed.
    if (m_album && m_menu->IsStateIdle()) {
        m_album->SaveChanges();
        m_album->removeFromParent();
        m_album = nullptr;
    }
    // The menu's own button stays off while it is open; the album button now switches over and the
    // close button works.
    if (m_isInitPopup && m_menu->IsStateIdle()) {
        m_isInitPopup = false;
        m_mainButton->SetEnableButton(MainButtonNode::kButtonAlbum, true);
        m_mainButton->SetEnableButton(MainButtonNode::kButtonClose, true);
        m_mainButton->SetEnableButton(MainButtonNode::kButtonMenu, false);
    }
    // Ticked after the idle tests, so a menu that becomes idle here gets its buttons on the next
    // tick.
    m_menu->tick(dt);
    if (!m_menu->IsWaitDelete()) return;
    m_menu->removeFromParent();
    m_menu = nullptr;
    ClosePopupEnd();
}

void GameMainLayer::tickStateInitAlbum(float) {
    ShowIconAdView(false);
    // Saves only when coming from the room; on a switch from the menu that has been done.
    if (!m_menu) Save();
    m_album = AlbumNode::create(m_settings->m_bonusType == CSettings::kBonusInAlbum, m_mainButton);
    addChild(m_album, kPopupZ);
    MyAPI::PlayEffectAsync("se02", false);
    m_isInitPopup = true;
    m_state = kStateAlbum;
}

// The mirror image of tickStateMenu, with the roles of the two pop-ups and their buttons
// exchanged.
void GameMainLayer::tickStateAlbum(float dt) {
    if (!m_album) { // nothing left to wait for
        ClosePopupEnd();
        return;
    }
    // The menu's changes are kept before it is dropped from under the finished album.
    if (m_menu && m_album->IsStateIdle()) {
        m_menu->SaveChanges();
        m_menu->removeFromParent();
        m_menu = nullptr;
    }
    if (m_isInitPopup && m_album->IsStateIdle()) {
        m_isInitPopup = false;
        m_mainButton->SetEnableButton(MainButtonNode::kButtonAlbum, false);
        m_mainButton->SetEnableButton(MainButtonNode::kButtonClose, true);
        m_mainButton->SetEnableButton(MainButtonNode::kButtonMenu, true);
    }
    // Also carries the fade-out that ClosePopup starts; the album is removed only when it reports
    // that it is done.
    m_album->tick(dt);
    if (!m_album->IsWaitDelete()) return;
    m_album->removeFromParent();
    m_album = nullptr;
    ClosePopupEnd();
}

// The last pop-up has gone: back to free play, paying a bonus picked up in it.
void GameMainLayer::ClosePopupEnd() {
    m_mainButton->SetEnableButton(MainButtonNode::kButtonAlbum, true);
    m_mainButton->SetEnableButton(MainButtonNode::kButtonClose, false);
    m_mainButton->SetEnableButton(MainButtonNode::kButtonMenu, true);
    m_mainButton->SetBonusType(m_settings->m_bonusType);
    PayPendingBonus();
    // After the bonus, so that the bar counts up to values that include it.
    UpdateStatusBar(true);
    ShowIconAdView(true);
    m_state = kStateGame;
}

void GameMainLayer::tickStateInitShare(float) {
    ShowIconAdView(false);
    // The name is empty until the first share, when there is no earlier picture to delete.
    if (!m_screenShotName.empty()) MyAPI::DeleteScreenShot(m_screenShotName);
    m_screenShotName = kScreenShotName;
    // Hidden just for the shot, so that the button isn't in the picture.
    m_shareButton->setVisible(false);
    MyAPI::TakeScreenShot(m_screenShotName);
    m_shareButton->setVisible(true);
    std::string dir = engine::FileUtils::shared()->getWritablePath();
    // Adds the separator only where it is missing, so the path has exactly one before the file
    // name.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::string path = dir + m_screenShotName;
    std::string text;
    m_settings->GetTweetTextFormat(text);
    m_shareButton->setColor(engine::Color3B::white());
    MyAPI::SendShareText(text, path);
    m_state = kStateGame;
}

// While a pop-up is open the main buttons take the captured touch first, then the pop-up on top;
// one that lies under another gets nothing.
void GameMainLayer::TouchesBeganStatePopup(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch) return;
    // Kept because the main buttons may push a button and change m_state. The touch still belongs
    // to the pop-up that was on top when it arrived.
    const int state = m_state;
    m_mainButton->TouchBegan(touch);
    if (state == kStateMenu && m_menu) m_menu->TouchBegan(touch);
    if (state == kStateAlbum && m_album) m_album->TouchBegan(touch);
}

void GameMainLayer::TouchesMovedStatePopup(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, false);
    if (!touch) return;
    const int state = m_state;
    m_mainButton->TouchMoved(touch);
    if (state == kStateMenu && m_menu) m_menu->TouchMoved(touch);
    if (state == kStateAlbum && m_album) m_album->TouchMoved(touch);
}

void GameMainLayer::TouchesEndedStatePopup(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, false);
    if (!touch) return;
    // Read before the buttons act: if the album button is pushed from the menu, m_state becomes
    // kStateInitAlbum, and the menu would otherwise miss the end of its touch.
    const int state = m_state;
    m_mainButton->TouchEnded(touch);
    if (state == kStateMenu && m_menu) m_menu->TouchEnded(touch);
    if (state == kStateAlbum && m_album) m_album->TouchEnded(touch);
}

// Only sets the state; the pop-up is built by the tick of that state. Pushing the button of a
// pop-up that is already there changes nothing.
void GameMainLayer::MainButtonNodeDelegatePushButton(int button) {
    if (button == MainButtonNode::kButtonAlbum) {
        if (!m_album) {
            DisableAll(m_mainButton);
            m_state = kStateInitAlbum;
        }
    } else if (button == MainButtonNode::kButtonMenu) {
        if (!m_menu) {
            DisableAll(m_mainButton);
            m_state = kStateInitMenu;
        }
    } else if (button == MainButtonNode::kButtonClose) {
        // Unlike the other two, closing acts at once and chooses no state here.
        ClosePopup();
    }
    if (AdMediationManager::sharedAdMediationManager()->IsEnablePopupAdRandom()) MyAPI::ShowPopupAdView(-1);
}

// The close button acts only on idle pop-ups; the album goes first, then the menu, then the room
// resumes at once while they fade out.
void GameMainLayer::ClosePopup() {
    if (m_album) {
        // Leaves before Load, so a press during a fade has no effect on the room.
        if (!m_album->IsStateIdle()) return;
        MyAPI::PlayEffectAsync("se02", false);
        DisableAll(m_mainButton);
        // Destroy only starts the fade; the node stays a child until a pop-up tick sees
        // IsWaitDelete.
        m_album->Destroy();
    }
    if (m_menu) {
        if (!m_menu->IsStateIdle()) return;
        MyAPI::PlayEffectAsync("se02", false);
        DisableAll(m_mainButton);
        m_menu->Destroy();
    }
    // Pairs with the Save made when the first pop-up was opened from the room.
    Load();
}
