/*
 * Plays a short timed card: a dark cover fades in, a band and a title grow in, they hold, and the
 * lot fades out. The state picks the phase and the step picks the action inside it, and a tick
 * carries out at most one step, so the two init states must reset the step before the next phase
 * uses it. The pictures share one batch and are found again by tag when they fade. A derived card
 * changes what grows in by overriding AddTitle, and must then raise GetLastTag to match.
 */
#include "game/main/BeginMonthNode.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/StepTimer.h"

#include "commonlib/MyAPI.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "game/common/Pictures.h"
#include "game/common/SoundCues.h"

#include <algorithm>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr int kZOrder = 0;

// Pictures of the atlas; positions are (x, y from the top).
constexpr engine::Point kCoverPos(160, 240);
constexpr engine::Size kCoverScale(320, 480);
// A single unit of the picture, so the scale below is also the band's size: 320 wide and 64 high,
// centred 160 from the top.
constexpr engine::Rect kBandRect(320, 16, 1, 1);
constexpr engine::Point kBandPos(160, 160);
constexpr engine::Size kBandScale(320, 64);
// Month titles lie one below the other, month 1 at the top.
constexpr engine::Rect kFirstMonthTitleRect(0, 166, 80, 32);
constexpr float kMonthTitleRowHeight = 32;
constexpr engine::Point kTitlePos(160, 160);

// Show.
constexpr uint8_t kCoverOpacity = 178;
constexpr float kCoverFadeSeconds = 0.15f;
// Shorter than the cover's fade, so the band starts growing while the room is still getting
// darker.
constexpr float kCoverWaitSeconds = 0.05f;
constexpr float kGrowSeconds = 0.1f;
constexpr float kGrowEaseRate = 2;
constexpr float kHoldSeconds = 1.4f;
// Hide.
constexpr float kHideSeconds = 0.15f;

engine::Action* Grow(float sx, float sy) {
    return engine::EaseOut::create(engine::ScaleTo::create(kGrowSeconds, sx, sy), kGrowEaseRate);
}

} // namespace

// False when the batch cannot be made. The steps use m_batch unchecked, so a card may be ticked
// only after this has returned true.
bool BeginMonthNode::Init(int month) {
    m_month = month;
    m_batch = engine::SpriteBatchNode::create(kMainPicture, kBatchCapacity);
    if (!m_batch) return false;
    addChild(m_batch, kZOrder);
    m_state = kStateInitShow;
    return true;
}

void BeginMonthNode::tick(float dt) {
    switch (m_state) {
    case kStateInitShow:
        tickStateInitShow(dt);
        break;
    case kStateShow:
        tickStateShow(dt);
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

void BeginMonthNode::tickStateInitShow(float /*dt*/) {
    m_step = 0;
    m_state = kStateShow;
}

void BeginMonthNode::tickStateShow(float dt) {
    switch (m_step) {
    case 0: {
        engine::Sprite* cover = engine::Sprite::createWithTexture(m_batch->getTexture(), kCoverTexel);
        cover->setPosition(FromTop(kCoverPos));
        cover->setScaleX(kCoverScale.width);
        cover->setScaleY(kCoverScale.height);
        // Starts clear, so that the fade runs from 0 up to 178 and the room stays partly visible.
        cover->setOpacity(0);
        m_batch->addChild(cover, kZOrder, kTagCover);
        cover->runAction(engine::FadeTo::create(kCoverFadeSeconds, kCoverOpacity));
        m_timer = kCoverWaitSeconds;
        m_step = 1;
        break;
    }
    case 1:
        if (CountDown(m_timer, dt)) m_step = 2;
        break;
    case 2: {
        MyAPI::PlayEffectAsync(kSoundTitle, false);
        engine::Sprite* band = engine::Sprite::createWithTexture(m_batch->getTexture(), kBandRect);
        band->setPosition(FromTop(kBandPos));
        band->setScaleX(kBandScale.width);
        band->setScaleY(0);
        m_batch->addChild(band, kZOrder, kTagBand);
        // The width is already full, so only the height changes. The title starts in the same tick
        // with the same timing, and the two open together.
        band->runAction(Grow(kBandScale.width, kBandScale.height));
        AddTitle();
        m_step = 3;
        break;
    }
    case 3:
        // The hold starts one tick after the growth does, so the 1.4 s include the 0.1 s of
        // growing.
        m_timer = kHoldSeconds;
        m_step = 4;
        break;
    case 4:
        if (CountDown(m_timer, dt)) m_step = 5;
        break;
    default:
        m_state = kStateInitHide;
        break;
    }
}

void BeginMonthNode::tickStateInitHide(float /*dt*/) {
    m_step = 0;
    m_state = kStateHide;
}

void BeginMonthNode::tickStateHide(float dt) {
    switch (m_step) {
    case 0:
        // The limit is virtual, so pictures added by a derived card fade too. Tags must run on
        // without passing GetLastTag, or a picture would stay lit.
        for (int tag = kTagCover; tag <= GetLastTag(); ++tag)
            if (engine::Node* child = m_batch->getChildByTag(tag))
                child->runAction(engine::FadeTo::create(kHideSeconds, 0));
        // As long as the fade itself, so the card does not report IsWaitDelete while its pictures
        // are still fading.
        m_timer = kHideSeconds;
        m_step = 1;
        break;
    case 1:
        if (CountDown(m_timer, dt)) m_step = 2;
        break;
    default:
        m_state = kStateWaitDelete;
        break;
    }
}

void BeginMonthNode::AddTitle() {
    AddGrowing(GetMonthTitleRect(), kTitlePos, kTagTitle);
}

int BeginMonthNode::GetLastTag() const {
    return kTagTitle;
}

void BeginMonthNode::AddGrowing(const engine::Rect& rect, const engine::Point& position, int tag) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(m_batch->getTexture(), rect);
    sprite->setPosition(FromTop(position));
    sprite->setScaleX(1);
    sprite->setScaleY(0);
    m_batch->addChild(sprite, kZOrder, tag);
    sprite->runAction(Grow(1, 1));
}

engine::Rect BeginMonthNode::GetMonthTitleRect() const {
    engine::Rect rect = kFirstMonthTitleRect;
    // Month 0 gives y 166, and month 11 gives 166 + 32 * 11 = 518. The month is not checked, so it
    // must be 0 to 11.
    rect.origin.y += kMonthTitleRowHeight * float(m_month);
    return rect;
}
