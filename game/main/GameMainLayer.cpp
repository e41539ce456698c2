#include "game/main/GameMainLayer.h"

#include "commonlib/AdMediationManager.h"
#include "commonlib/DesignPoint.h"
#include "commonlib/GameRandom.h"
#include "commonlib/GoogleAnalyticsManager.h"
#include "commonlib/MyAPI.h"
#include "commonlib/MyIconAdNode.h"
#include "commonlib/StepTimer.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/services/FileUtils.h"
#include "game/CSettings.h"
#include "game/album/AlbumNode.h"
#include "game/main/BackTVNode.h"
#include "game/main/BeginMonthNode.h"
#include "game/main/EndMonthNode.h"
#include "game/main/EventCharInfo.h"
#include "game/main/ItemInfoBase.h"
#include "game/common/ItemInfoDefine.h"
#include "game/common/MainButtonNode.h"
#include "game/main/MainCharNode.h"
#include "game/main/RemittanceNode.h"
#include "game/main/SavedGameState.h"
#include "game/main/SerifNodeInGame.h"
#include "game/main/StatusBarNode.h"
#include "game/main/TutorialNode.h"
#include "game/menu/MenuNode.h"
#include "game/story/EndingNode1.h"
#include "game/story/EndingNode2.h"
#include "game/story/EndingNode3.h"
#include "game/story/EndingNode4.h"
#include "game/story/OpeningNode.h"
#include "game/story/TalkNode.h"

#include <algorithm>
#include <cmath>

namespace {

// Points needed to end a month, by month index (month 4 first).
constexpr int kMaxPointTable[12] = {30, 100, 200, 250, 400, 500, 550, 600, 650, 700, 700, 700};

// The character that starts visiting in each month, by month index; -1 none.
constexpr int kVisitorTable[12] = {-1, 0, 1, 2, 3, 4, 5, 6, -1, -1, 8, -1};
// The visitor that leaves from month 12 (month index 8) on.
constexpr int kLeavingVisitor = 5;
constexpr int kLeavingFromMonthIndex = 8;

// Where items land (x, y from the top, width, height).
constexpr engine::Rect kFloorAreas[3] = {{32, 144, 80, 184}, {208, 144, 80, 184}, {112, 144, 96, 48}};
// Boxes that landing items keep clear of (x, y from the top, width, height).
constexpr engine::Rect kMainCharBox{128, 208, 64, 80};
constexpr engine::Rect kTVBox{112, 320, 96, 40};
constexpr float kItemBox = 64;
constexpr engine::Vec2 kSpawnOrigin{160, 240};
constexpr int kMaxItems = 30;
constexpr float kPickRadius = 32;

constexpr engine::Rect kBackgroundRect{380, 0, 320, 480};
constexpr engine::Rect kShareButtonRect{0, 936, 48, 40};
constexpr engine::Rect kTalkBackdropRect{704, 0, 320, 480};
constexpr engine::Rect kShareButtonMargin{0, -16, 0, 16};
constexpr uint8_t kShareOpacityOnline = 255, kShareOpacityOffline = 76;
const engine::Color3B kPressTint{128, 128, 128};

constexpr int kSerifCount = 22;
constexpr float kSerifInterval = 30;
constexpr int kNoticeSeconds = 600;
constexpr int kRemittanceMoney = 10000;
constexpr int kBonusMoney = 10000;

constexpr int kPopupZ = 20;
constexpr int kBonusInAlbum = 1, kBonusInMenu = 2, kBonusPaid = 3;

constexpr int kTagCoverTalk = 99, kTagCoverEnding = 100;
constexpr int kTagEnding1 = 90, kTagEnding2 = 91, kTagEnding3 = 92, kTagEnding4 = 93;
constexpr int kEndingTalkFirst = 13, kEndingTalkSecond = 14;
constexpr float kEndingCoverSeconds = 0.5f;
constexpr float kBeforeEnding2Seconds = 2.0f;
constexpr engine::Rect kCoverRect{60, 16, 1, 1};

// The room's icon-ad row: one icon centred at (32, 70) from the top, every group of apps.
constexpr engine::Vec2 kIconAdCentre{32, 70};
constexpr int kIconAdMaxIcons = 1;
constexpr float kIconAdScale = 0.84f;
constexpr float kIconAdGap = 23;
constexpr int kIconAdGroup = -1;

const char* kScreenName = "PennowGameMainLayer";
const char* kScreenShotName = "ScreenShot.png";

GameMainLayer* s_current = nullptr;

} // namespace

engine::Scene* GameMainLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(GameMainLayer::create());
    return scene;
}

GameMainLayer* GameMainLayer::Current() {
    return s_current;
}

GameMainLayer::GameMainLayer() {
    s_current = this;
}

GameMainLayer::~GameMainLayer() {
    if (!m_screenShotName.empty()) MyAPI::DeleteScreenShot(m_screenShotName);
    if (s_current == this) s_current = nullptr;
}

bool GameMainLayer::init() {
    if (!LayerBase::init()) return false;
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(255);
    setTouchEnabled(true);
    m_settings = CSettings::sharedSettings();

    m_batchMain = engine::SpriteBatchNode::create("main.png", 10);
    addChild(m_batchMain, 0);
    m_batchChar = engine::SpriteBatchNode::create("main_char.png", 10);
    addChild(m_batchChar, 0);
    engine::Sprite* background =
        engine::Sprite::createWithTexture(m_batchMain->getTexture(), kBackgroundRect);
    background->setPosition(FromTop(160, 240));
    m_batchMain->addChild(background, 0);

    m_shareButton = engine::Sprite::create("main.png", kShareButtonRect);
    m_shareButton->setPosition(FromTop(289, 64));
    m_shareButton->setOpacity(MyAPI::IsInternetConnection() ? kShareOpacityOnline : kShareOpacityOffline);
    addChild(m_shareButton, 8);
    m_talkBackdrop = engine::Sprite::create("main.png", kTalkBackdropRect);
    m_talkBackdrop->setPosition(FromTop(160, 240));
    m_talkBackdrop->setVisible(false);
    addChild(m_talkBackdrop, 8);

    m_statusBar = StatusBarNode::create();
    m_statusBar->setPosition(FromTop(160, 24));
    addChild(m_statusBar, 10);
    m_mainButton = MainButtonNode::create(this);
    m_mainButton->setPosition(FromTop(160, 420));
    m_mainButton->SetEnableButton(2, false);
    addChild(m_mainButton, 50);
    m_mainChar = MainCharNode::create();
    m_mainChar->setPosition(FromTop(160, 240));
    addChild(m_mainChar, 5);
    m_backTV = BackTVNode::create();
    m_backTV->setPosition(FromTop(160, 336));
    addChild(m_backTV, 5);
    // The host draws the icon ads where it can; elsewhere the game draws its own row.
    if (MyAPI::IsEnableIconAdView()) {
        m_iconAdViewId = MyAPI::MakeIconAdView(0, kIconAdCentre, 1, false, 48, 24);
    } else {
        m_iconAdNode =
            MyIconAdNode::create(kIconAdCentre, kIconAdMaxIcons, kIconAdScale, kIconAdGap, kIconAdGroup);
        addChild(m_iconAdNode, 200);
    }

    m_spawnTime = std::make_unique<TimeCountUtil>();
    m_spawnTime->m_timePause = m_settings->m_timePause;
    m_spawnTime->Pause(false);

    if (m_settings->m_gameState == 4) {
        m_settings->m_month = 0;
        m_settings->m_money = 0;
        RemoveAllItems();
        UpdateMaxCount();
        UpdateStatusBar(false);
    } else {
        bool countUp = m_settings->m_moneyCountTo != 0 && m_settings->m_moneyCountTo == m_settings->m_money;
        if (countUp) {
            m_statusBar->SetMoney(m_settings->m_moneyCountFrom, false);
            m_statusBar->SetMoney(m_settings->m_moneyCountTo, true);
            m_settings->m_money = m_settings->m_moneyCountFrom;
            UpdateMaxCount();
            UpdateStatusBar(false);
            m_settings->m_money = m_settings->m_moneyCountTo;
        }
        ResumeItemState();
        if (m_settings->m_gameState <= 0)
            while (tickSpawnItem(0)) {
            }
        if (!countUp) {
            UpdateMaxCount();
            UpdateStatusBar(false);
        }
    }

    m_spawnTime->m_time = 0;
    UpdateEventCharInfo();
    UpdateItemInfoZOrder();
    m_mainButton->SetBonusType(m_settings->m_bonusType);
    ShowIconAdView(false);
    setVisible(false);

    m_state = kStateWaitFadeIn;
    m_waitTime = m_settings->m_gameState == 3 ? 0.0f : 0.5f;
    if (MyAPI::IsInternetConnection())
        GoogleAnalyticsManager::sharedGoogleAnalyticsManager()->SendScreenName(kScreenName);
    scheduleUpdate();
    return true;
}

int GameMainLayer::MonthIndex() const {
    return (m_settings->m_month + 8) % 12;
}

void GameMainLayer::tick(float dt) {
    LayerBase::tick(dt);
    switch (m_state) {
    case kStateWaitFadeIn:
        tickStateWaitFadeIn(dt);
        break;
    case kStateInitOpening:
        tickStateInitOpening(dt);
        break;
    case kStateOpening:
        tickStateOpening(dt);
        break;
    case kStateGame:
        tickStateGame(dt);
        break;
    case kStateInitTalk:
        tickStateInitTalk(dt);
        break;
    case kStateTalk:
        tickStateTalk(dt);
        break;
    case kStateInitBeginMonth:
        tickStateInitBeginMonth(dt);
        break;
    case kStateBeginMonth:
        tickStateBeginMonth(dt);
        break;
    case kStateInitRemittance:
        tickStateInitRemittance(dt);
        break;
    case kStateRemittance:
        tickStateRemittance(dt);
        break;
    case kStateInitTutorial:
        tickStateInitTutorial(dt);
        break;
    case kStateTutorial:
        tickStateTutorial(dt);
        break;
    case kStateInitEndMonth:
        tickStateInitEndMonth(dt);
        break;
    case kStateEndMonth:
        tickStateEndMonth(dt);
        break;
    case kStateInitMenu:
        tickStateInitMenu(dt);
        break;
    case kStateMenu:
        tickStateMenu(dt);
        break;
    case kStateInitAlbum:
        tickStateInitAlbum(dt);
        break;
    case kStateAlbum:
        tickStateAlbum(dt);
        break;
    case kStateInitShare:
        tickStateInitShare(dt);
        break;
    case kStateInitEnding:
        tickStateInitEnding(dt);
        break;
    case kStateEnding:
        tickStateEnding(dt);
        break;
    default:
        break;
    }
    tickAdView(dt);
}

// --- states ---

void GameMainLayer::tickStateWaitFadeIn(float dt) {
    if (!CountDown(m_waitTime, dt)) return;
    MyAPI::ShowAdView(true, 0);
    if (m_settings->m_month < 1) {
        m_settings->m_month = 4;
        UpdateMaxCount();
        for (int i = 0; i < kMaxItems; ++i)
            SpawnItemInfo(GameRandom::Choice(8), true);
        UpdateItemInfoZOrder();
        m_state = kStateInitOpening;
        return;
    }
    setVisible(true);
    switch (m_settings->m_gameState) {
    case 2:
        m_state = kStateInitEnding;
        break;
    case 3:
        m_isResumeEndingWait = true;
        m_state = kStateInitEnding;
        break;
    case 1:
        m_isTalkSequence = true; // a save before the talk starts must still bring it back
        m_state = kStateInitTalk;
        break;
    default:
        PayPendingBonus();
        ShowIconAdView(true);
        if (m_iconAdNode) m_iconAdNode->UpdateIcon();
        m_state = kStateGame;
        break;
    }
}

void GameMainLayer::tickStateInitOpening(float) {
    m_isOpening = 1;
    ShowIconAdView(false);
    m_opening = OpeningNode::create();
    addChild(m_opening, 100);
    setVisible(true);
    m_state = kStateOpening;
}

void GameMainLayer::tickStateOpening(float dt) {
    m_opening->tick(dt);
    if (!m_opening->IsWaitDelete()) return;
    m_opening->removeFromParent();
    m_opening = nullptr;
    m_state = kStateInitTalk;
}

void GameMainLayer::tickStateGame(float dt) {
    m_mainChar->tick(dt);
    m_backTV->tick(dt);
    m_statusBar->tick(dt);
    tickSpawnItem(dt);
    tickItemInfo(dt);
    tickEventCharInfo(dt);
    UpdateItemInfoZOrder();
    tickSerif(dt);
    m_checkEndMonthTime -= dt;
    if (m_checkEndMonthTime >= 0) return;
    if (!m_statusBar->IsStateIdle()) return; // a count-up is running: check again next frame
    m_checkEndMonthTime = 1.0f;
    if (IsAllItemStateIdle() && m_settings->m_point >= m_maxPoint) {
        tickItemInfo(0);
        m_state = kStateInitEndMonth;
    }
}

void GameMainLayer::tickStateInitTalk(float) {
    m_isTalkSequence = true;
    m_talk = TalkNode::create(m_talkBackdrop, MonthIndex() + 1, this);
    if (m_talk) addChild(m_talk, 100);
    m_state = kStateTalk;
}

void GameMainLayer::tickStateTalk(float dt) {
    // Without its pictures there is no talk to play; the month goes on to its title.
    if (m_talk) {
        m_talk->tick(dt);
        if (!m_talk->IsWaitDelete()) return;
        m_talk->removeFromParent();
        m_talk = nullptr;
    }
    m_state = kStateInitBeginMonth;
}

void GameMainLayer::tickStateInitBeginMonth(float) {
    UpdateStatusBar(false);
    m_beginMonth = BeginMonthNode::create(m_settings->m_month - 1);
    addChild(m_beginMonth, 100);
    UpdateEventCharInfo();
    m_state = kStateBeginMonth;
}

void GameMainLayer::tickStateBeginMonth(float dt) {
    m_beginMonth->tick(dt);
    if (!m_beginMonth->IsWaitDelete()) return;
    m_beginMonth->removeFromParent();
    m_beginMonth = nullptr;
    m_state = kStateInitRemittance;
}

void GameMainLayer::tickStateInitRemittance(float) {
    m_subState = 0;
    m_state = kStateRemittance;
}

void GameMainLayer::tickStateRemittance(float dt) {
    switch (m_subState) {
    case 0:
        m_remittance = RemittanceNode::create(MonthIndex());
        addChild(m_remittance, 100);
        reorderChild(m_statusBar, 100); // after the letter: at equal z the later one is on top
        m_subState = 1;
        break;
    case 1:
        m_remittance->tick(dt);
        if (m_remittance->IsStateIdle()) m_subState = 2;
        break;
    case 2:
        m_settings->AddMoney(kRemittanceMoney);
        UpdateStatusBar(true);
        m_isTalkSequence = false;
        m_subState = 3;
        break;
    case 3:
        m_statusBar->tick(dt);
        if (m_statusBar->IsStateIdle()) m_subState = 4;
        break;
    case 4:
        m_remittance->Destroy();
        m_subState = 5;
        break;
    case 5:
        m_remittance->tick(dt);
        if (!m_remittance->IsWaitDelete()) break;
        m_remittance->removeFromParent();
        m_remittance = nullptr;
        reorderChild(m_statusBar, 10);
        m_subState = 6;
        break;
    case 6:
        m_isOpening = 0;
        m_isEnableTapItem = true;
        if (m_settings->m_month == 4) {
            m_state = kStateInitTutorial;
        } else {
            ShowIconAdView(true);
            m_state = kStateGame;
        }
        break;
    default:
        break;
    }
}

void GameMainLayer::tickStateInitTutorial(float) {
    m_tutorial = TutorialNode::create();
    addChild(m_tutorial, 100);
    m_state = kStateTutorial;
}

void GameMainLayer::tickStateTutorial(float dt) {
    m_tutorial->tick(dt);
    if (!m_tutorial->IsWaitDelete()) return;
    m_tutorial->removeFromParent();
    m_tutorial = nullptr;
    ShowIconAdView(true);
    m_state = kStateGame;
}

void GameMainLayer::tickStateInitEndMonth(float) {
    ShowIconAdView(false);
    if (m_serif) {
        m_serif->removeFromParent();
        m_serif = nullptr;
    }
    m_settings->m_bonusType = 0;
    m_mainButton->SetBonusType(0);
    UpdateStatusBar(false);
    m_mainButton->TouchCancel();
    m_endMonth = EndMonthNode::create(m_settings->m_month - 1);
    addChild(m_endMonth, 100);
    m_state = kStateEndMonth;
}

void GameMainLayer::tickStateEndMonth(float dt) {
    m_endMonth->tick(dt);
    if (!m_endMonth->IsWaitDelete()) return;
    m_endMonth->removeFromParent();
    m_endMonth = nullptr;
    m_settings->m_point = 0;
    if (m_settings->m_month == 3) {
        m_state = kStateInitEnding;
        return;
    }
    m_settings->m_month = m_settings->m_month == 12 ? 1 : m_settings->m_month + 1;
    m_settings->m_bonusType = 0;
    UpdateMaxCount();
    // From here until the letter has paid, a save must bring back the new month's talk.
    m_isTalkSequence = true;
    m_state = kStateInitTalk;
}

void GameMainLayer::tickStateInitMenu(float) {
    ShowIconAdView(false);
    if (m_album)
        m_album->SetEnableTouch(false); // only the pop-up on top takes touches
    else
        Save();
    m_menu = MenuNode::create(m_settings->m_bonusType == kBonusInMenu, m_mainButton);
    addChild(m_menu, kPopupZ);
    MyAPI::PlayEffectAsync("se02", false);
    m_isInitPopup = true;
    m_state = kStateMenu;
}

void GameMainLayer::tickStateMenu(float dt) {
    if (!m_menu) { // nothing left to wait for
        ClosePopupEnd();
        return;
    }
    if (m_album && m_menu->IsStateIdle()) {
        m_album->SaveChanges();
        m_album->removeFromParent();
        m_album = nullptr;
    }
    if (m_isInitPopup && m_menu->IsStateIdle()) {
        m_isInitPopup = false;
        m_mainButton->SetEnableButton(1, true);
        m_mainButton->SetEnableButton(2, true);
        m_mainButton->SetEnableButton(3, false);
    }
    m_menu->tick(dt);
    if (!m_menu->IsWaitDelete()) return;
    m_menu->removeFromParent();
    m_menu = nullptr;
    ClosePopupEnd();
}

void GameMainLayer::tickStateInitAlbum(float) {
    ShowIconAdView(false);
    if (!m_menu) Save();
    m_album = AlbumNode::create(m_settings->m_bonusType == kBonusInAlbum, m_mainButton);
    addChild(m_album, kPopupZ);
    MyAPI::PlayEffectAsync("se02", false);
    m_isInitPopup = true;
    m_state = kStateAlbum;
}

void GameMainLayer::tickStateAlbum(float dt) {
    if (!m_album) { // nothing left to wait for
        ClosePopupEnd();
        return;
    }
    if (m_menu && m_album->IsStateIdle()) {
        m_menu->SaveChanges();
        m_menu->removeFromParent();
        m_menu = nullptr;
    }
    if (m_isInitPopup && m_album->IsStateIdle()) {
        m_isInitPopup = false;
        m_mainButton->SetEnableButton(1, false);
        m_mainButton->SetEnableButton(2, true);
        m_mainButton->SetEnableButton(3, true);
    }
    m_album->tick(dt);
    if (!m_album->IsWaitDelete()) return;
    m_album->removeFromParent();
    m_album = nullptr;
    ClosePopupEnd();
}

// The last pop-up has gone: back to free play, paying a bonus picked up in it.
void GameMainLayer::ClosePopupEnd() {
    m_mainButton->SetEnableButton(1, true);
    m_mainButton->SetEnableButton(2, false);
    m_mainButton->SetEnableButton(3, true);
    m_mainButton->SetBonusType(m_settings->m_bonusType);
    PayPendingBonus();
    UpdateStatusBar(true);
    ShowIconAdView(true);
    m_state = kStateGame;
}

void GameMainLayer::tickStateInitShare(float) {
    ShowIconAdView(false);
    if (!m_screenShotName.empty()) MyAPI::DeleteScreenShot(m_screenShotName);
    m_screenShotName = kScreenShotName;
    m_shareButton->setVisible(false);
    MyAPI::TakeScreenShot(m_screenShotName);
    m_shareButton->setVisible(true);
    std::string dir = engine::FileUtils::shared()->getWritablePath();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::string path = dir + m_screenShotName;
    std::string text;
    m_settings->GetTweetTextFormat(text);
    m_shareButton->setColor(engine::Color3B::white());
    MyAPI::SendShareText(text, path);
    m_state = kStateGame;
}

void GameMainLayer::tickStateInitEnding(float) {
    MyAPI::ShowAdView(false, 0);
    m_subState = m_isResumeEndingWait ? 16 : 0;
    m_state = kStateEnding;
}

// A full-screen cover of the ending, added transparent over what is there.
engine::Sprite* GameMainLayer::AddEndingCover(int tag) {
    engine::Sprite* cover = engine::Sprite::create("main.png", kCoverRect);
    if (!cover) return nullptr; // without its picture the ending goes on uncovered
    cover->setPosition(FromTop(160, 240));
    cover->setScaleX(320);
    cover->setScaleY(480);
    cover->setOpacity(0);
    addChild(cover, 100, tag);
    return cover;
}

// Fades the tagged cover in or out over half a second; true once it is there.
bool GameMainLayer::tickEndingCover(float dt, int tag, bool in) {
    m_waitTime = std::min(m_waitTime + dt, kEndingCoverSeconds);
    float a = 2 * m_waitTime;
    if (auto* cover = dynamic_cast<engine::Sprite*>(getChildByTag(tag)))
        cover->setOpacity(uint8_t(int((in ? a : 1 - a) * 255)));
    return a >= 1;
}

// A presentation that could not be made (its pictures missing) is left out; its step goes on.
void GameMainLayer::AddEndingNode(engine::Node* node, int tag) {
    if (node) addChild(node, 100, tag);
}

void GameMainLayer::RemoveTalk() {
    if (!m_talk) return;
    m_talk->removeFromParent();
    m_talk = nullptr;
}

int GameMainLayer::TickLastPageFast(EndingNode4* page, float dt) {
    int ticks = 0;
    while (!page->IsStateWaitInput() && ticks < kMaxLastPageTicks) {
        page->tick(dt);
        ++ticks;
    }
    return ticks;
}

void GameMainLayer::tickStateEnding(float dt) {
    switch (m_subState) {
    case 0:
        Save();
        m_talk = TalkNode::create(m_talkBackdrop, kEndingTalkFirst, this);
        if (m_talk) addChild(m_talk, 100);
        m_subState = 1;
        break;
    case 1:
        // Without its pictures there is no talk to play; the ending goes on.
        if (m_talk) m_talk->tick(dt);
        if (!m_talk || m_talk->IsWaitDelete()) m_subState = 2;
        break;
    case 2:
        AddEndingCover(kTagCoverTalk);
        m_waitTime = 0;
        m_subState = 3;
        break;
    case 3:
        if (!tickEndingCover(dt, kTagCoverTalk, true)) break;
        RemoveTalk();
        m_subState = 4;
        break;
    case 4:
        AddEndingNode(EndingNode1::create(), kTagEnding1);
        m_subState = 5;
        break;
    case 5: {
        // A presentation that could not be made (its pictures missing) is skipped.
        auto* node = dynamic_cast<EndingNode1*>(getChildByTag(kTagEnding1));
        if (node) node->tick(dt);
        if (!node || node->IsStateIdle()) m_subState = 6; // it stays, as the backdrop of what follows
        break;
    }
    case 6:
        m_talk = TalkNode::create(m_talkBackdrop, kEndingTalkSecond, this);
        if (m_talk) addChild(m_talk, 100);
        m_subState = 7;
        break;
    case 7:
        if (m_talk) m_talk->tick(dt);
        if (!m_talk || m_talk->IsWaitDelete()) m_subState = 8;
        break;
    case 8:
        AddEndingCover(kTagCoverEnding);
        m_waitTime = 0;
        m_subState = 9;
        break;
    case 9:
        if (!tickEndingCover(dt, kTagCoverEnding, true)) break;
        RemoveTalk();
        m_waitTime = kBeforeEnding2Seconds;
        m_subState = 10;
        break;
    case 10:
        if (!CountDown(m_waitTime, dt)) break;
        AddEndingNode(EndingNode2::create(), kTagEnding2);
        m_subState = 11;
        break;
    case 11: {
        auto* node = dynamic_cast<EndingNode2*>(getChildByTag(kTagEnding2));
        if (node) node->tick(dt);
        if (node && !node->IsStateIdle()) break;
        if (auto* cover = dynamic_cast<engine::Sprite*>(getChildByTag(kTagCoverEnding)))
            cover->setOpacity(255);
        removeChildByTag(kTagEnding2);
        m_subState = 12;
        break;
    }
    case 12:
        m_waitTime = 0;
        m_subState = 13;
        break;
    case 13:
        if (tickEndingCover(dt, kTagCoverEnding, false)) m_subState = 14;
        break;
    case 14:
        AddEndingNode(EndingNode3::create(), kTagEnding3);
        m_subState = 15;
        break;
    case 15: {
        auto* node = dynamic_cast<EndingNode3*>(getChildByTag(kTagEnding3));
        if (node) node->tick(dt);
        if (!node || node->IsStateIdle()) m_subState = 16;
        break;
    }
    case 16:
        AddEndingNode(EndingNode4::create(m_isResumeEndingWait), kTagEnding4);
        removeChildByTag(kTagEnding3);
        m_subState = 17;
        break;
    case 17: {
        auto* node = dynamic_cast<EndingNode4*>(getChildByTag(kTagEnding4));
        if (!node) { // no last page to wait on: the play-through ends
            m_isResumeEndingWait = false;
            m_subState = 18;
            break;
        }
        if (m_isResumeEndingWait) {
            // A fast page waits within a few ticks; should it not, the frame still ends, and the
            // page goes on one tick per frame.
            TickLastPageFast(node, dt);
            m_isResumeEndingWait = false;
            break;
        }
        node->tick(dt);
        if (node->IsStateIdle()) m_subState = 18;
        break;
    }
    case 18:
        ResetForNewPlayThrough();
        break;
    default:
        break;
    }
}

void GameMainLayer::ResetForNewPlayThrough() {
    setVisible(false);
    for (int tag : {kTagCoverTalk, kTagCoverEnding, kTagEnding1, kTagEnding4})
        removeChildByTag(tag);
    m_settings->m_month = 4;
    UpdateMaxCount();
    m_settings->m_month = 0;
    m_settings->m_money = 0;
    m_settings->m_point = 0;
    m_settings->m_timePause = 0;
    m_settings->SetGetCharState(7, 1);
    RemoveAllItems();
    m_spawnTime->m_time = 0;
    UpdateStatusBar(false);
    UpdateEventCharInfo();
    UpdateItemInfoZOrder();
    m_isResumeEndingWait = false;
    // Saved as the start of the new play-through's opening, not as an ending with month 0: a start
    // from this record begins with the opening and its fresh floor.
    m_isOpening = 1;
    m_state = kStateWaitFadeIn;
    Save();
    m_waitTime = 0;
}

// --- touches ---

// Who takes the touches in the current state, in the order they get them: the layer's own handlers
// of the Game and pop-up states, or the nodes it forwards them to.
GameMainLayer::TouchTargets GameMainLayer::GetTouchTargets() {
    switch (m_state) {
    case kStateGame: return {&m_gameTouches};
    case kStateOpening: return {m_opening};
    case kStateTalk: return {m_talk};
    case kStateEnding: // the ending's talk, then its presentations that take touches, each if present
        return {m_talk, GetEndingTouches(kTagEnding2), GetEndingTouches(kTagEnding3), GetEndingTouches(kTagEnding4)};
    case kStateRemittance: return {m_remittance};
    case kStateTutorial: return {m_tutorial};
    case kStateMenu:
    case kStateAlbum: return {&m_popupTouches};
    default: return {};
    }
}

ForwardedTouches* GameMainLayer::GetEndingTouches(int tag) const {
    return dynamic_cast<ForwardedTouches*>(getChildByTag(tag));
}

void GameMainLayer::ForwardTouches(engine::TouchSet* touches, void (ForwardedTouches::*phase)(engine::TouchSet*)) {
    for (ForwardedTouches* target : GetTouchTargets())
        if (target) (target->*phase)(touches);
}

void GameMainLayer::touchesBegan(engine::TouchSet* touches, engine::Event*) {
    ForwardTouches(touches, &ForwardedTouches::TouchesBegan);
}

void GameMainLayer::touchesMoved(engine::TouchSet* touches, engine::Event*) {
    ForwardTouches(touches, &ForwardedTouches::TouchesMoved);
}

void GameMainLayer::touchesEnded(engine::TouchSet* touches, engine::Event* event) {
    if (touches) ForwardTouches(touches, &ForwardedTouches::TouchesEnded);
    LayerBase::touchesEnded(touches, event);
}

void GameMainLayer::touchesCancelled(engine::TouchSet* touches, engine::Event* event) {
    if (IsCapturedIn(touches)) {
        for (auto& item : m_itemInfoArray)
            item->ClearTouchID();
        if (m_pushSprite) {
            m_pushSprite->setColor(engine::Color3B::white());
            m_pushSprite = nullptr;
        }
        m_mainButton->TouchCancel();
        if (m_menu) m_menu->TouchCancel();
        if (m_album) m_album->TouchCancel();
        if (m_iconAdNode) m_iconAdNode->ToucheEnded(nullptr);
    }
    // Every forwarded node that exists, whatever the state: the letter's and the tutorial's buttons,
    // among others, hold touches of their own.
    const std::array<ForwardedTouches*, 7> nodes{m_remittance, m_tutorial, m_opening, m_talk,
                                                 GetEndingTouches(kTagEnding2), GetEndingTouches(kTagEnding3),
                                                 GetEndingTouches(kTagEnding4)};
    for (ForwardedTouches* node : nodes)
        if (node) node->TouchesCancelled(touches);
    LayerBase::touchesCancelled(touches, event);
}

EndingNode4* GameMainLayer::GetLastPage() const {
    return dynamic_cast<EndingNode4*>(getChildByTag(kTagEnding4));
}

bool GameMainLayer::IsLastPageWaiting() const {
    EndingNode4* page = GetLastPage();
    return page && page->IsStateWaitInput();
}

// While a pop-up is open the main buttons take the captured touch first, then the pop-up on top;
// one that lies under another gets nothing.
void GameMainLayer::TouchesBeganStatePopup(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch) return;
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
    const int state = m_state;
    m_mainButton->TouchEnded(touch);
    if (state == kStateMenu && m_menu) m_menu->TouchEnded(touch);
    if (state == kStateAlbum && m_album) m_album->TouchEnded(touch);
}

void GameMainLayer::TouchesBeganStateGame(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch) return;
    engine::Vec2 location = touch->getLocation();
    if (m_mainChar->IsTouchChar(location)) {
        m_mainChar->PlayAnimeSink();
        if (IsEnableSpawnItem()) {
            int no = GetRandomNonFreeItemNo();
            if (no >= 0) {
                SpawnItemInfo(no, false);
                m_spawnTime->m_time = 0;
            }
        }
    }
    if (ItemInfoBase* item = GetTapItemInfo(location, touch)) GetItem(item, touch);
    if (MyAPI::IsHit(m_shareButton, location, kShareButtonMargin) &&
        m_shareButton->getOpacity() == kShareOpacityOnline) {
        m_pushSprite = m_shareButton;
        m_shareButton->setColor(kPressTint);
    }
    if (m_iconAdNode) m_iconAdNode->ToucheBegan(touches);
    m_mainButton->TouchBegan(touch);
}

void GameMainLayer::TouchesMovedStateGame(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, false);
    if (!touch) return;
    engine::Vec2 location = touch->getLocation();
    if (ItemInfoBase* item = GetTapItemInfo(location, touch)) GetItem(item, touch);
    if (m_pushSprite && !MyAPI::IsHit(m_pushSprite, location, kShareButtonMargin)) {
        m_pushSprite->setColor(engine::Color3B::white());
        m_pushSprite = nullptr;
    }
    m_mainButton->TouchMoved(touch);
}

void GameMainLayer::TouchesEndedStateGame(engine::TouchSet* touches) {
    for (auto& item : m_itemInfoArray)
        item->ClearTouchID();
    engine::Touch* touch = GetTouch(touches, false);
    if (!touch) return;
    engine::Vec2 location = touch->getLocation();
    if (m_pushSprite && MyAPI::IsHit(m_pushSprite, location, kShareButtonMargin)) {
        MyAPI::PlayEffectAsync("se02", false);
        m_pushSprite = nullptr;
        m_state = kStateInitShare;
    }
    if (m_iconAdNode) m_iconAdNode->ToucheEnded(touches);
    m_mainButton->TouchEnded(touch);
}

// --- lifecycle ---

int GameMainLayer::GetSavedGameState() const {
    SavedGameState::Place place;
    place.state = m_state;
    place.isOpening = m_isOpening != 0;
    place.month = m_settings->m_month;
    place.resumedFrom = m_settings->m_gameState;
    place.moneyPaid = !m_isTalkSequence;
    place.lastPage = IsLastPageWaiting() || m_isResumeEndingWait;
    return SavedGameState::Of(place);
}

void GameMainLayer::Save() {
    m_settings->m_gameState = GetSavedGameState();
    if (m_statusBar->IsStateCountUp()) {
        m_settings->m_moneyCountFrom = m_statusBar->GetCountFrom();
        m_settings->m_moneyCountTo = m_statusBar->GetCountTo();
    } else {
        m_settings->m_moneyCountFrom = 0;
        m_settings->m_moneyCountTo = 0;
    }
    m_settings->DeleteAllSaveItemInfo();
    // An item still landing was paid for when it appeared: it is saved where it will lie.
    for (auto& item : m_itemInfoArray)
        if (item->IsStateIdle() || item->IsLanding())
            m_settings->AddSaveItemInfo(item->GetType(), item->GetRestPosition());
    if (m_settings->m_gameState != SavedGameState::kNewPlayThrough) {
        m_spawnTime->Pause(true);
        m_settings->m_timePause = m_spawnTime->m_timePause;
    }
    // The month's end has taken the bonus away; saved as paid, a start with the month's points
    // full cannot offer it a second time.
    const int bonus = m_settings->m_bonusType;
    if (SavedGameState::ClosesBonus(m_state)) m_settings->m_bonusType = kBonusPaid;
    m_settings->Save();
    m_settings->m_bonusType = bonus;
}

void GameMainLayer::Load() {
    m_spawnTime->m_timePause = m_settings->m_timePause;
    m_spawnTime->Pause(false);
    while (tickSpawnItem(0)) {
    }
    m_spawnTime->m_time = 0;
    UpdateItemInfoZOrder();
    if (m_state != kStateEnding) {
        if (MyAPI::IsInternetConnection()) {
            m_shareButton->setOpacity(kShareOpacityOnline);
            MyAPI::ShowAdView(true, 0);
            MyAPI::RotateAdRandom();
        } else {
            m_shareButton->setOpacity(kShareOpacityOffline);
            MyAPI::ShowAdView(false, 0);
        }
    }
    PayPendingBonus();
}

void GameMainLayer::EnterBackground() {
    Save();
    UpdateNoticeInfo();
}

void GameMainLayer::EnterForeground() {
    // A new play-through's start resumes nothing: its floor and money come from the opening.
    if (GetSavedGameState() != SavedGameState::kNewPlayThrough) Load();
    if (MyAPI::IsInternetConnection())
        GoogleAnalyticsManager::sharedGoogleAnalyticsManager()->SendScreenName(kScreenName);
}

void GameMainLayer::PayPendingBonus() {
    if (m_settings->m_bonusType != 4) return;
    m_settings->m_bonusType = kBonusPaid;
    m_settings->AddMoney(kBonusMoney);
    UpdateStatusBar(true);
}

void GameMainLayer::MainButtonNodeDelegatePushButton(int button) {
    if (button == 1) {
        if (!m_album) {
            for (int b = 1; b <= 3; ++b)
                m_mainButton->SetEnableButton(b, false);
            m_state = kStateInitAlbum;
        }
    } else if (button == 3) {
        if (!m_menu) {
            for (int b = 1; b <= 3; ++b)
                m_mainButton->SetEnableButton(b, false);
            m_state = kStateInitMenu;
        }
    } else if (button == 2) {
        ClosePopup();
    }
    if (AdMediationManager::sharedAdMediationManager()->IsEnablePopupAdRandom()) MyAPI::ShowPopupAdView(-1);
}

// The close button acts only on idle pop-ups; the album goes first, then the menu, then the room
// resumes at once while they fade out.
void GameMainLayer::ClosePopup() {
    if (m_album) {
        if (!m_album->IsStateIdle()) return;
        MyAPI::PlayEffectAsync("se02", false);
        for (int b = 1; b <= 3; ++b)
            m_mainButton->SetEnableButton(b, false);
        m_album->Destroy();
    }
    if (m_menu) {
        if (!m_menu->IsStateIdle()) return;
        MyAPI::PlayEffectAsync("se02", false);
        for (int b = 1; b <= 3; ++b)
            m_mainButton->SetEnableButton(b, false);
        m_menu->Destroy();
    }
    Load();
}

void GameMainLayer::TalkNodeDelegateFinishFadeOut() {
    UpdateStatusBar(false);
    UpdateEventCharInfo();
    UpdateItemInfoZOrder();
}

void GameMainLayer::UpdateMaxCount() {
    m_maxPoint = kMaxPointTable[m_settings->m_month == 0 ? 0 : MonthIndex()];
}

void GameMainLayer::UpdateStatusBar(bool animate) {
    m_statusBar->SetPoint(m_settings->m_point, m_maxPoint, animate);
    m_statusBar->SetMoney(m_settings->m_money, animate);
    m_statusBar->SetMonth(m_settings->m_month == 0 ? 4 : m_settings->m_month);
}

void GameMainLayer::tickEventCharInfo(float dt) {
    bool faceUnderIcons = false;
    for (auto& visitor : m_eventCharInfoArray) {
        visitor->tick(dt);
        // The face: the middle of the figure's upper part (its picture has margins at the sides).
        engine::Rect box = visitor->GetSprite()->boundingBox();
        engine::Rect face(box.minX() + box.size.width * 0.3f, box.maxY() - box.size.height * 0.4f,
                          box.size.width * 0.4f, box.size.height * 0.4f);
        faceUnderIcons = faceUnderIcons || (m_iconAdNode && m_iconAdNode->OverlapsIcon(face));
    }
    if (m_iconAdNode) m_iconAdNode->SetSeeThrough(faceUnderIcons);
}

// --- room upkeep ---

void GameMainLayer::UpdateEventCharInfo() {
    if (m_settings->m_month < 1) {
        m_eventCharInfoArray.clear();
        return;
    }
    std::vector<int> wanted;
    int index = MonthIndex();
    for (int i = 0; i <= index; ++i) {
        int c = kVisitorTable[i];
        if (c < 0) continue;
        if (m_settings->GetCharState(c) < 1) m_settings->SetGetCharState(c, 1);
        wanted.push_back(c);
    }
    if (index >= kLeavingFromMonthIndex) std::erase(wanted, kLeavingVisitor);
    std::sort(wanted.begin(), wanted.end());
    for (int c : wanted) {
        bool present = std::any_of(m_eventCharInfoArray.begin(), m_eventCharInfoArray.end(),
                                   [&](const auto& v) { return v->GetCharNo() == c; });
        if (!present) m_eventCharInfoArray.emplace_back(EventCharInfo::create(m_batchChar, c));
    }
    if (wanted.empty()) {
        m_eventCharInfoArray.clear();
        return;
    }
    std::erase_if(m_eventCharInfoArray, [&](const auto& v) {
        return std::find(wanted.begin(), wanted.end(), v->GetCharNo()) == wanted.end();
    });
}

void GameMainLayer::UpdateItemInfoZOrder() {
    m_floorDepth.Update(m_itemInfoArray, m_eventCharInfoArray);
}

void GameMainLayer::tickSerif(float dt) {
    if (!m_serif) {
        m_serifTime += dt;
        if (m_serifTime < kSerifInterval) return;
        m_serifTime = 0;
        // Uniform over the numbers other than the last one.
        int n = m_lastSerifNo >= 0 ? GameRandom::Choice(kSerifCount - 1) : GameRandom::Choice(kSerifCount);
        if (m_lastSerifNo >= 0 && n >= m_lastSerifNo) ++n;
        m_lastSerifNo = n;
        m_serif = SerifNodeInGame::create(n + 1);
        addChild(m_serif, 10);
    }
    m_serif->tick(dt);
    if (m_serif->IsWaitDelete()) {
        m_serif->removeFromParent();
        m_serif = nullptr;
    }
}

void GameMainLayer::tickAdView(float dt) {
    m_adViewTime += dt;
    if (m_adViewTime < float(m_settings->m_timeAdRefreshTime)) return;
    m_adViewTime = 0;
    MyAPI::RotateAdRandom();
    if (m_iconAdNode) m_iconAdNode->UpdateIcon();
}

void GameMainLayer::ShowIconAdView(bool show) {
    bool value = show && MyAPI::IsInternetConnection();
    if (m_iconAdNode) {
        m_iconAdNode->setVisible(value);
        if (!value) m_iconAdNode->ToucheEnded(nullptr);
    }
    MyAPI::ShowHideIconAdView(m_iconAdViewId, value);
}

void GameMainLayer::UpdateNoticeInfo() {
    MyAPI::SetNoticeInterval(0, std::nullopt);
    if (m_settings->m_isNotice && m_itemInfoArray.size() < size_t(kMaxItems)) {
        std::string text;
        MyAPI::GetString("NoticeText", text, -1);
        MyAPI::SetNoticeInterval(kNoticeSeconds, text);
    }
}

// --- items ---

bool GameMainLayer::IsEnableSpawnItem() const {
    return m_itemInfoArray.size() < size_t(kMaxItems);
}

int GameMainLayer::GetRandomNonFreeItemNo() const {
    if (m_statusBar->IsStateCountUp()) return -1;
    std::vector<int> candidates;
    for (int type = 0; type < ItemInfoDefine::GetItemTypeCount(); ++type) {
        int price = ItemInfoDefine::GetPrice(type);
        if (price > 0 && price <= m_settings->m_money) candidates.push_back(type);
    }
    if (candidates.empty()) return -1;
    return candidates[size_t(GameRandom::Choice(int(candidates.size())))];
}

bool GameMainLayer::tickSpawnItem(float dt) {
    m_spawnTime->m_time += dt;
    if (m_spawnInterval > m_spawnTime->m_time) return false;
    m_spawnTime->m_time -= m_spawnInterval;
    m_spawnInterval = float(GameRandom::Choice(13) + 3);
    if (!IsEnableSpawnItem()) return false;
    int type = -1;
    if (GameRandom::Choice(100) > 69) type = GetRandomNonFreeItemNo();
    if (type < 0) type = GameRandom::Choice(8);
    SpawnItemInfo(type, dt == 0);
    return true;
}

void GameMainLayer::SpawnItemInfo(int type, bool isSilent) {
    const engine::Rect& area = kFloorAreas[GameRandom::Choice(3)];
    float x = area.origin.x + float(GameRandom::Choice(int(area.size.width)));
    float y = area.origin.y + float(GameRandom::Choice(int(area.size.height)));
    engine::Rect box(x - kItemBox / 2, y - kItemBox / 2, kItemBox, kItemBox);
    if (box.intersects(kMainCharBox)) {
        int u = GameRandom::Choice(3);
        if (u == 1)
            x = kMainCharBox.minX() - kItemBox / 2;
        else if (u == 2)
            x = kMainCharBox.maxX() + kItemBox / 2;
        else
            y = kMainCharBox.minY() - kItemBox / 2;
    } else if (box.intersects(kTVBox)) {
        x = kTVBox.maxX() + kItemBox / 2;
    }
    if (!isSilent) MyAPI::PlayEffectAsync("se09", false);
    ItemInfoBase* item = ItemInfoBase::create(m_batchChar, type, FromTop(kSpawnOrigin.x, kSpawnOrigin.y),
                                              isSilent, ItemInfoDefine::IsInitStateBox(type), this);
    item->Spawn(FromTop(x, y), 0.5f);
    item->Show(true);
    m_itemInfoArray.emplace_back(item);
    int price = ItemInfoDefine::GetPrice(type);
    if (price > 0) {
        m_settings->m_money -= price;
        m_statusBar->SetMoney(m_settings->m_money, !isSilent);
    }
}

void GameMainLayer::tickItemInfo(float dt) {
    for (size_t i = m_itemInfoArray.size(); i-- > 0;) {
        engine::RefPtr<ItemInfoBase> item = m_itemInfoArray[i];
        item->tick(dt);
        if (item->IsWaitDelete()) {
            auto it = std::find(m_itemInfoArray.begin(), m_itemInfoArray.end(), item);
            if (it != m_itemInfoArray.end()) m_itemInfoArray.erase(it);
        }
    }
}

ItemInfoBase* GameMainLayer::GetTapItemInfo(engine::Vec2 location, engine::Touch* touch) {
    if (!m_isEnableTapItem) return nullptr;
    ItemInfoBase* best = nullptr;
    float bestDistance = 0;
    for (auto& item : m_itemInfoArray) {
        if (!item->IsStateIdle() || !item->IsEnableTouchID(touch)) continue;
        float d = MyAPI::GetDistance(item->GetPosition(), location);
        if (d >= kPickRadius) continue;
        if (!best || d < bestDistance) {
            best = item.get();
            bestDistance = d;
        }
    }
    return best;
}

void GameMainLayer::GetItem(ItemInfoBase* item, engine::Touch* touch) {
    if (item->IsBox()) {
        int last = ItemInfoDefine::GetItemTypeCount() - 1;
        if (m_settings->GetItemState(last) <= 0) m_settings->SetGetItemState(last, 1);
    } else {
        m_isEnableTapItem = m_settings->m_point + ItemInfoDefine::GetPoint(item->GetType()) < m_maxPoint;
    }
    item->Destroy(m_statusBar->GetPointBarRightPos(), touch);
}

void GameMainLayer::ResumeItemState() {
    for (int i = 0; i < m_settings->GetSaveItemInfoCount(); ++i) {
        const CSettings::SaveItemInfo* saved = m_settings->GetSaveItemInfo(i);
        if (!saved) break;
        m_itemInfoArray.emplace_back(ItemInfoBase::create(m_batchChar, saved->type, saved->pos, true,
                                                          ItemInfoDefine::IsInitStateBox(saved->type), this));
    }
    m_settings->DeleteAllSaveItemInfo();
}

bool GameMainLayer::IsAllItemStateIdle() const {
    return std::all_of(m_itemInfoArray.begin(), m_itemInfoArray.end(),
                       [](const auto& i) { return i->IsStateIdle(); });
}

void GameMainLayer::RemoveAllItems() {
    m_itemInfoArray.clear();
}

void GameMainLayer::ItemInfoDelegateEndDestroy(ItemInfoBase* item) {
    int type = item->GetType();
    m_settings->m_point = std::min(m_settings->m_point + ItemInfoDefine::GetPoint(type), m_maxPoint);
    if (m_settings->GetItemState(type) <= 0) m_settings->SetGetItemState(type, 1);
    UpdateStatusBar(true);
    if (float(m_settings->m_point) / float(m_maxPoint) >= 0.5f && MonthIndex() >= 4 &&
        m_settings->m_bonusType <= 0) {
        m_settings->m_bonusType = 1 + GameRandom::Choice(2);
        m_mainButton->SetBonusType(m_settings->m_bonusType);
    }
}
