/*
 * Runs a tap button through its states, with ticks and touches taking turns. Ticks grow the
 * picture from nothing to full size, then have no effect until a touch that began and ended on the
 * button moves the state on; ticks then count down the pause that leads to kStateWaitDelete.
 * m_timer counts up during the growth and down during the pause.
 */
#include "game/common/MessageWaitButton.h"

#include "commonlib/MyAPI.h"

#include <algorithm>

namespace {

const engine::Rect kButtonRect(323, 27, 34, 34);
constexpr float kShowSeconds = 0.1f;
// Wider than the picture, and reaching further down, for a thumb.
const engine::Rect kHitMargin(-8, -16, 16, 16);
constexpr engine::Color3B kPressedColor(128, 128, 128);
const char* const kTapSound = "se02";
constexpr float kAfterTapSeconds = 0.1f;

} // namespace

bool MessageWaitButton::init() {
    m_button = engine::Sprite::create("main.png", kButtonRect);
    if (!m_button) return false;
    // Hidden until the first tick has set the scale to 0, or the picture would show at full size
    // before growing.
    m_button->setVisible(false);
    addChild(m_button, 0);
    m_state = kStateInitShow;
    return true;
}

void MessageWaitButton::tick(float dt) {
    switch (m_state) {
    case kStateInitShow:
        tickStateInitShow(dt);
        break;
    case kStateShow:
        tickStateShow(dt);
        break;
    case kStateWaitInitDelete:
        tickStateWaitInitDelete(dt);
        break;
    default:
        break;
    }
}

void MessageWaitButton::tickStateInitShow(float /*dt*/) {
    m_button->setScale(0);
    m_button->setVisible(true);
    m_timer = 0;
    m_state = kStateShow;
}

void MessageWaitButton::tickStateShow(float dt) {
    // The clamp makes the scale end at exactly 1 however long a frame is. With dt 0.016, six ticks
    // reach 0.96 and the seventh stops at 1.
    m_timer = std::min(m_timer + dt, kShowSeconds);
    float scale = m_timer / kShowSeconds;
    m_button->setScale(scale);
    if (scale >= 1) m_state = kStateWaitTap;
}

void MessageWaitButton::tickStateWaitInitDelete(float dt) {
    m_timer = std::max(m_timer - dt, 0.0f);
    if (m_timer <= 0) m_state = kStateWaitDelete;
}

bool MessageWaitButton::IsHitButton(engine::Touch* touch) const {
    return MyAPI::IsHit(m_button, convertToNodeSpace(touch->getLocation()), kHitMargin);
}

void MessageWaitButton::TouchesBegan(engine::TouchSet* touches) {
    if (m_state != kStateWaitTap) return;
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch || !IsHitButton(touch)) return;
    SetPressedSprite(m_button, kPressedColor);
}

void MessageWaitButton::TouchesMoved(engine::TouchSet* touches) {
    if (m_state != kStateWaitTap) return;
    engine::Touch* touch = GetTouch(touches, true);
    // Leaving the button drops the press, and returning does not restore it.
    if (touch && GetPressedSprite() && !IsHitButton(touch)) ReleasePressedSprite();
}

void MessageWaitButton::TouchesEnded(engine::TouchSet* touches) {
    if (m_state == kStateWaitTap) {
        engine::Touch* touch = GetTouch(touches, true);
        if (touch && GetPressedSprite()) {
            if (IsHitButton(touch)) {
                MyAPI::PlayEffectAsync(kTapSound, false);
                m_timer = kAfterTapSeconds;
                // Leaving kStateWaitTap at once keeps a second tap during the pause from sounding
                // or restarting the timer.
                m_state = kStateWaitInitDelete;
            } else {
                ReleasePressedSprite();
            }
        }
    }
    NodeTouch::EndCapture(touches);
}
