/*
 * Hides a change of screen behind a full-screen cover, with one step counter serving both opening
 * and closing. BeginShow or BeginClose rewinds it, then TickShow or TickClose is called per frame
 * until it returns true. Both go through TickSwap, whose steps 0 to 4 fade in, run the callback
 * and fade out; TickShow adds steps 5 and 6 for the title plate's drop.
 */
#include "game/common/CoverSwap.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/MyAPI.h"
#include "commonlib/StepTimer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/common/Pictures.h"
#include "game/common/SoundCues.h"

namespace {

// Positions are (x, y from the top).
constexpr engine::Point kCoverPos(160, 240);
constexpr engine::Size kCoverScale(320, 480);
constexpr int kCoverZ = 100;
constexpr float kFadeSeconds = 0.25f;

constexpr float kTitleDrop = 48;
constexpr float kTitleSeconds = 0.15f;
constexpr float kTitleEaseRate = 2;

} // namespace

bool CoverSwap::Init(engine::Node* owner) {
    m_cover = engine::Sprite::create(kMainPicture, kCoverTexel);
    if (!m_cover) return false;
    m_cover->setPosition(FromTop(kCoverPos));
    m_cover->setScaleX(kCoverScale.width);
    m_cover->setScaleY(kCoverScale.height);
    m_cover->setOpacity(0);
    owner->addChild(m_cover, kCoverZ);
    return true;
}

void CoverSwap::BeginShow() {
    m_step = 0;
    m_timer = 0;
}

// `title` is first called in step 5, long after `build` ran in step 2, so it can return a sprite
// that `build` made. It must not return null.
bool CoverSwap::TickShow(float dt, const std::function<void()>& build,
                         const std::function<engine::Sprite*()>& title) {
    if (!TickSwap(dt, build)) return false;
    switch (m_step) {
    case 5: {
        MyAPI::PlayEffectAsync(kSoundPopUp, false);
        engine::Sprite* plate = title();
        // The plate's position on arrival is its resting place: it jumps 48 up, then slides back
        // in 0.15 s.
        engine::Vec2 place = plate->getPosition();
        plate->setPosition(place + engine::Vec2(0, kTitleDrop));
        plate->setVisible(true);
        plate->runAction(
            engine::EaseOut::create(engine::MoveTo::create(kTitleSeconds, place), kTitleEaseRate));
        m_cover->setVisible(false);
        m_timer = kTitleSeconds;
        m_step = 6;
        return false;
    }
    case 6:
        if (CountDown(m_timer, dt)) m_step = 7;
        return false;
    default:
        return true;
    }
}

void CoverSwap::BeginClose() {
    m_step = 0;
}

bool CoverSwap::TickClose(float dt, const std::function<void()>& remove) {
    // True on the first tick only, as TickSwap leaves step 0 in the same call. The opening left
    // the cover hidden, and zeroing its opacity first lets it reappear without a flash.
    if (m_step == 0) {
        m_cover->setOpacity(0);
        m_cover->setVisible(true);
    }
    return TickSwap(dt, remove);
}

bool CoverSwap::TickSwap(float dt, const std::function<void()>& underCover) {
    switch (m_step) {
    case 0:
        m_cover->runAction(engine::FadeTo::create(kFadeSeconds, 255));
        m_timer = kFadeSeconds;
        m_step = 1;
        return false;
    case 1:
        if (CountDown(m_timer, dt)) m_step = 2;
        return false;
    case 2:
        underCover();
        m_step = 3;
        return false;
    case 3:
        m_cover->runAction(engine::FadeTo::create(kFadeSeconds, 0));
        m_timer = kFadeSeconds;
        m_step = 4;
        return false;
    case 4:
        if (CountDown(m_timer, dt)) m_step = 5;
        return false;
    default:
        return true;
    }
}
