/*
 * Shows the bonus banner over a dimmed screen and records the bonus as taken. Init does the
 * recording and starts the opening animations; tick then leads through showing, a fanfare, a wait
 * and a fade-out, with one timer shared by the timed states. It ends in kStateWaitDelete, where
 * tick does nothing more.
 */
#include "game/common/BonusGetNode.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/StepTimer.h"

#include "commonlib/MyAPI.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/CSettings.h"
#include "game/common/ItemInfoDefine.h"

#include <algorithm>

namespace {

const char* const kPicture = "main.png";
constexpr unsigned kBatchCapacity = 10;
constexpr int kZOrder = 0;

// Pictures of the atlas; positions are (x, y from the top).
constexpr engine::Rect kDimRect(64, 16, 1, 1);
constexpr engine::Point kDimPos(160, 240);
// The dimmer's picture is a single pixel, so its scale is also its size: the full 320 by 480
// screen.
constexpr engine::Size kDimScale(320, 480);
constexpr engine::Rect kBannerRect(704, 496, 320, 96);
constexpr engine::Point kBannerPos(160, 160);

const char* const kOpenSound = "se03";
// About 70 percent of 255, so the scene behind stays visible.
constexpr uint8_t kDimOpacity = 178;
constexpr float kDimSeconds = 0.15f;
constexpr float kGrowSeconds = 0.15f;
constexpr float kGrowEaseRate = 3;
constexpr float kShowSeconds = 0.5f;
const char* const kFanfareSound = "se11";
constexpr float kShowWaitSeconds = 2.0f;
constexpr float kHideSeconds = 0.15f;

// The bonus's album entry is the second-to-last item type.
constexpr int kBonusItemFromEnd = 2;
constexpr int32_t kItemObtained = 1;

} // namespace

bool BonusGetNode::Init() {
    m_batch = engine::SpriteBatchNode::create(kPicture, kBatchCapacity);
    if (!m_batch) return false;
    addChild(m_batch, kZOrder);

    MyAPI::PlayEffectAsync(kOpenSound, false);
    m_dim = engine::Sprite::createWithTexture(m_batch->getTexture(), kDimRect);
    m_dim->setPosition(FromTop(kDimPos));
    m_dim->setScaleX(kDimScale.width);
    m_dim->setScaleY(kDimScale.height);
    m_dim->setOpacity(0);
    m_batch->addChild(m_dim, kZOrder);
    m_dim->runAction(engine::FadeTo::create(kDimSeconds, kDimOpacity));

    m_banner = engine::Sprite::createWithTexture(m_batch->getTexture(), kBannerRect);
    m_banner->setPosition(FromTop(kBannerPos));
    // Only the height starts at zero, so the banner unfolds from a flat line at full width.
    m_banner->setScaleY(0);
    m_batch->addChild(m_banner, kZOrder);
    m_banner->runAction(engine::EaseOut::create(engine::ScaleTo::create(kGrowSeconds, 1, 1), kGrowEaseRate));

    CSettings* settings = CSettings::sharedSettings();
    // Recorded at the start, not when the banner has gone, so the pick-up counts even if the show
    // is cut short.
    settings->m_bonusType = CSettings::kBonusPickedUp;
    const int entry = ItemInfoDefine::GetItemTypeCount() - kBonusItemFromEnd;
    // Only ever raises the state: an entry already looked at (2) does not become new again. With
    // twenty item types the entry is 20 - 2 = 18.
    if (settings->GetItemState(entry) < kItemObtained) settings->SetGetItemState(entry, kItemObtained);

    m_state = kStateInitShow;
    return true;
}

// Runs one state per call; a state set during this call is first handled on the next.
void BonusGetNode::tick(float dt) {
    switch (m_state) {
    case kStateInitShow:
        tickStateInitShow(dt);
        break;
    case kStateShow:
        tickStateShow(dt);
        break;
    case kStateShowWait:
        tickStateShowWait(dt);
        break;
    case kStateInitHide:
        tickStateInitHide(dt);
        break;
    case kStateHide:
        tickStateHide(dt);
        break;
    default:
        break;
    }
}

void BonusGetNode::tickStateInitShow(float /*dt*/) {
    // The banner is fully open after 0.15 s, so it stands for about 0.35 s before the fanfare.
    m_timer = kShowSeconds;
    m_state = kStateShow;
}

void BonusGetNode::tickStateShow(float dt) {
    if (!CountDown(m_timer, dt)) return;
    // Plays once, because the state changes in the same call.
    MyAPI::PlayEffectAsync(kFanfareSound, false);
    m_timer = kShowWaitSeconds;
    m_state = kStateShowWait;
}

void BonusGetNode::tickStateShowWait(float dt) {
    if (CountDown(m_timer, dt)) m_state = kStateInitHide;
}

void BonusGetNode::tickStateInitHide(float /*dt*/) {
    m_dim->runAction(engine::FadeTo::create(kHideSeconds, 0));
    m_banner->runAction(engine::FadeTo::create(kHideSeconds, 0));
    // As long as the two fades, so the node reports itself finished about when they end.
    m_timer = kHideSeconds;
    m_state = kStateHide;
}

void BonusGetNode::tickStateHide(float dt) {
    if (CountDown(m_timer, dt)) m_state = kStateWaitDelete;
}
