// The layer's building, its frame and state table, free play, and its saving and resuming. The
// other concerns live beside it: GameMainLayerItems.cpp (the floor), GameMainLayerMonth.cpp (the
// month cycle), GameMainLayerStory.cpp (opening and ending), GameMainLayerPopups.cpp (menu, album
// and sharing), GameMainLayerTouches.cpp (who gets the touches).
#include "game/main/GameMainLayer.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/GameRandom.h"
#include "commonlib/GoogleAnalyticsManager.h"
#include "commonlib/MyAPI.h"
#include "commonlib/MyIconAdNode.h"
#include "commonlib/StepTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/CSettings.h"
#include "game/common/MainButtonNode.h"
#include "game/main/BackTVNode.h"
#include "game/main/EventCharInfo.h"
#include "game/main/ItemInfoBase.h"
#include "game/main/MainCharNode.h"
#include "game/main/SavedGameState.h"
#include "game/main/StatusBarNode.h"

namespace {

constexpr engine::Rect kBackgroundRect{380, 0, 320, 480};
constexpr engine::Rect kShareButtonRect{0, 936, 48, 40};
constexpr engine::Rect kTalkBackdropRect{704, 0, 320, 480};
constexpr int kNoticeSeconds = 600;
constexpr int kBonusMoney = 10000;

// The room's icon-ad row: one icon centred at (32, 70) from the top, every group of apps.
constexpr engine::Vec2 kIconAdCentre{32, 70};
constexpr int kIconAdMaxIcons = 1;
constexpr float kIconAdScale = 0.84f;
constexpr float kIconAdGap = 23;
constexpr int kIconAdGroup = -1;

const char* kScreenName = "PennowGameMainLayer";

// The layer constructed last, or null once that layer is gone.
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
    // A new layer may be constructed before the old one is destroyed. The old one must then leave
    // the pointer to its successor alone.
    if (s_current == this) s_current = nullptr;
}

// Builds the nodes first, then restores the saved game into them, since the status bar, the
// batches and the spawn clock are needed for the restoring. The layer stays hidden and waits in
// kStateWaitFadeIn, where the first real state is chosen.
bool GameMainLayer::init() {
    if (!LayerBase::init()) return false;
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(255);
    setTouchEnabled(true);
    m_settings = CSettings::sharedSettings();

    // Both batches have z 0, so the order of adding puts the characters' batch over the room's.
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
    m_mainButton->SetEnableButton(MainButtonNode::kButtonClose, false);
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
        // m_iconAdNode stays null when the host draws the ads, which is why its other uses test it
        // first.
        m_iconAdNode =
            MyIconAdNode::create(kIconAdCentre, kIconAdMaxIcons, kIconAdScale, kIconAdGap, kIconAdGroup);
        addChild(m_iconAdNode, 200);
    }

    m_spawnTime = std::make_unique<TimeCountUtil>();
    // The spawn clock goes on from the paused time that Save stored. This must come before
    // tickSpawnItem is called below.
    m_spawnTime->m_timePause = m_settings->m_timePause;
    m_spawnTime->Pause(false);

    if (m_settings->m_gameState == CSettings::kGameStateNewPlayThrough) {
        // Month 0 marks a play-through that has not begun: tickStateWaitFadeIn sees a month below
        // 1 and goes to the opening.
        m_settings->m_month = 0;
        m_settings->m_money = 0;
        RemoveAllItems();
        UpdateMaxCount();
        UpdateStatusBar(false);
    } else {
        // The game was saved while the money was counting up. The count is replayed only if its
        // end still equals the money held; a stored end of 0 means no count was running.
        bool countUp = m_settings->m_moneyCountTo != 0 && m_settings->m_moneyCountTo == m_settings->m_money;
        if (countUp) {
            m_statusBar->SetMoney(m_settings->m_moneyCountFrom, false);
            m_statusBar->SetMoney(m_settings->m_moneyCountTo, true);
            // The money is set back for a moment so that UpdateStatusBar works with the count's
            // start, not its end. With a count from 500 to 800, it sees 500 here and the real 800
            // is put back just after. Leaving out the last step would lose the player 300.
            m_settings->m_money = m_settings->m_moneyCountFrom;
            UpdateMaxCount();
            UpdateStatusBar(false);
            m_settings->m_money = m_settings->m_moneyCountTo;
        }
        ResumeItemState();
        // Catches up on spawning by calling with no time passed until nothing more comes. Saves
        // from later states than free play skip this.
        if (m_settings->m_gameState <= CSettings::kGameStateFreePlay)
            while (tickSpawnItem(0)) {
            }
        if (!countUp) {
            UpdateMaxCount();
            UpdateStatusBar(false);
        }
    }

    // Cleared after the catching up, so that normal spawning starts its count afresh. Load does
    // the same.
    m_spawnTime->m_time = 0;
    UpdateEventCharInfo();
    // Comes after the items and visitors are in place, because their depth order depends on where
    // they stand.
    UpdateItemInfoZOrder();
    m_mainButton->SetBonusType(m_settings->m_bonusType);
    ShowIconAdView(false);
    setVisible(false);

    m_state = kStateWaitFadeIn;
    // The last page comes back without the half-second wait.
    m_waitTime = m_settings->m_gameState == CSettings::kGameStateLastPage ? 0.0f : 0.5f;
    if (MyAPI::IsInternetConnection())
        GoogleAnalyticsManager::sharedGoogleAnalyticsManager()->SendScreenName(kScreenName);
    scheduleUpdate();
    return true;
}

int GameMainLayer::MonthIndex() const {
    // Counts months from April: month 4 gives 0, month 12 gives 20 % 12 = 8, month 1 gives 9 and
    // month 3 gives 11.
    return (m_settings->m_month + 8) % 12;
}

// Runs one state's handler per frame. A handler that sets m_state takes effect on the next frame,
// so an init state gets a frame of its own. The ad timer runs in every state.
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
        // A new play-through begins in month 4 with a full floor of random items of types 0 to 7.
        // The maximum is updated after the month is set and before the items appear. The layer is
        // left hidden on this path, unlike the ones below.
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
    case CSettings::kGameStateEnding:
        m_state = kStateInitEnding;
        break;
    case CSettings::kGameStateLastPage:
        // Both ending saves enter the same state, and this flag tells them apart.
        // GetSavedGameState reads it too, so a save made before the page is back still counts as
        // the last page.
        m_isResumeEndingWait = true;
        m_state = kStateInitEnding;
        break;
    case CSettings::kGameStateMonthStart:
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

// One frame of free play. Items and visitors move before the depth order is updated, so what is
// drawn matches where they now stand.
void GameMainLayer::tickStateGame(float dt) {
    m_mainChar->tick(dt);
    m_backTV->tick(dt);
    m_statusBar->tick(dt);
    tickSpawnItem(dt);
    tickItemInfo(dt);
    tickEventCharInfo(dt);
    UpdateItemInfoZOrder();
    tickSerif(dt);
    // The month's end is looked for about once a second. The timer is set again only after the
    // status bar is found idle, so a running count-up delays the check without costing another
    // full second.
    m_checkEndMonthTime -= dt;
    if (m_checkEndMonthTime >= 0) return;
    if (!m_statusBar->IsStateIdle()) return; // a count-up is running: check again next frame
    m_checkEndMonthTime = 1.0f;
    // Full points are not enough: an item still landing or otherwise busy holds the month's end
    // back.
    if (IsAllItemStateIdle() && m_settings->m_point >= m_maxPoint) {
        tickItemInfo(0);
        m_state = kStateInitEndMonth;
    }
}

// --- lifecycle ---

int GameMainLayer::GetSavedGameState() const {
    // Gathers what decides where the game would resume and changes nothing, so Save and
    // EnterForeground can both ask. The state the settings hold is passed in as well, so Save must
    // call this before replacing it.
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
        // Zeroes tell init that there is no count-up to replay.
        m_settings->m_moneyCountFrom = 0;
        m_settings->m_moneyCountTo = 0;
    }
    // The saved floor is rebuilt from nothing, so items that have since gone do not come back.
    m_settings->DeleteAllSaveItemInfo();
    // An item still landing was paid for when it appeared: it is saved where it will lie.
    for (auto& item : m_itemInfoArray)
        if (item->IsStateIdle() || item->IsLanding())
            m_settings->AddSaveItemInfo(item->GetType(), item->GetRestPosition());
    // The clock is paused under the same condition that makes EnterForeground call Load, which
    // starts it again. A new play-through leaves it running and skips both.
    if (m_settings->m_gameState != CSettings::kGameStateNewPlayThrough) {
        m_spawnTime->Pause(true);
        m_settings->m_timePause = m_spawnTime->m_timePause;
    }
    // The month's end has taken the bonus away; saved as paid, a start with the month's points
    // full cannot offer it a second time.
    const int bonus = m_settings->m_bonusType;
    if (SavedGameState::ClosesBonus(m_state)) m_settings->m_bonusType = CSettings::kBonusPaid;
    m_settings->Save();
    // Only the written copy is closed; the running game goes on with its own bonus state.
    m_settings->m_bonusType = bonus;
}

// Picks up after a stay in the background, with the nodes still alive: the clock restarts,
// spawning catches up, and the floor is ordered again. The ending's ads and share button are left
// as they are.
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
    // A bonus may have been marked as picked up while the game was away, so it is looked for on
    // each return.
    PayPendingBonus();
}

void GameMainLayer::EnterBackground() {
    Save();
    UpdateNoticeInfo();
}

void GameMainLayer::EnterForeground() {
    // A new play-through's start resumes nothing: its floor and money come from the opening.
    if (GetSavedGameState() != CSettings::kGameStateNewPlayThrough) Load();
    if (MyAPI::IsInternetConnection())
        GoogleAnalyticsManager::sharedGoogleAnalyticsManager()->SendScreenName(kScreenName);
}

void GameMainLayer::PayPendingBonus() {
    if (m_settings->m_bonusType != CSettings::kBonusPickedUp) return;
    // Marked as paid before the money is added, so a later call pays nothing. Both the first entry
    // into free play and Load come through here.
    m_settings->m_bonusType = CSettings::kBonusPaid;
    m_settings->AddMoney(kBonusMoney);
    UpdateStatusBar(true);
}

void GameMainLayer::tickAdView(float dt) {
    m_adViewTime += dt;
    if (m_adViewTime < float(m_settings->m_timeAdRefreshTime)) return;
    // Starts again from zero, so time beyond the interval is dropped: with an interval of 30 s, a
    // total of 30.2 s does not carry 0.2 s over.
    m_adViewTime = 0;
    MyAPI::RotateAdRandom();
    if (m_iconAdNode) m_iconAdNode->UpdateIcon();
}

void GameMainLayer::ShowIconAdView(bool show) {
    // Asking to show the ads while offline hides them instead.
    bool value = show && MyAPI::IsInternetConnection();
    if (m_iconAdNode) {
        m_iconAdNode->setVisible(value);
        // A hidden row must not keep a press that began while it was visible, so the touch is
        // ended with no touch object.
        if (!value) m_iconAdNode->ToucheEnded(nullptr);
    }
    MyAPI::ShowHideIconAdView(m_iconAdViewId, value);
}

void GameMainLayer::UpdateNoticeInfo() {
    // The earlier notice is cleared first, so with notices off or a full floor none remains.
    // Otherwise one is set for 600 s, since there is still room for items to appear.
    MyAPI::SetNoticeInterval(0, std::nullopt);
    if (m_settings->m_isNotice && m_itemInfoArray.size() < size_t(kMaxItems)) {
        std::string text;
        MyAPI::GetString("NoticeText", text, -1);
        MyAPI::SetNoticeInterval(kNoticeSeconds, text);
    }
}
