/*
 * Builds the bar's background, point bar and digits in one sprite batch, with the label as a
 * separate child, and animates two things by different means. The point bar's growth is an engine
 * action, while the money count is a small state machine that moves only when tick is called.
 * SetMoney records the count's range and tick walks the shown value towards its end, playing a
 * rate-limited sound on the way. IsStateIdle joins both, so it is true once the bar has stopped
 * and the count is over.
 */
#include "game/main/StatusBarNode.h"

#include "commonlib/MyAPI.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "game/common/Pictures.h"
#include "game/common/SoundCues.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Layout, in the order the bar is built; positions relative to the node.
const engine::Rect kBackgroundRect(0, 0, 304, 32);
const engine::Point kBackgroundPos(0, 0);
const engine::Rect kPointBarRect(318, 8, 1, 16);
const engine::Point kPointBarPos(-104, 0);
// Anchored at its left edge, the bar grows to the right from x = -104; at the full width of 160 it
// ends at 56.
const engine::Point kPointBarAnchor(0, 0.5f);
const char* const kPointLabelText = "999/999";
const char* const kFontName = "Arial";
constexpr float kPointLabelFontSize = 12;
const engine::Point kPointLabelPos(-100, 0);
const engine::Point kPointLabelAnchor(0, 0.5f);

struct DigitField {
    engine::Point pos;
    int digitCount;
    int pitch;
    int maximum;
    engine::Rect digitRect;
};
const DigitField kMonthField{{-150, 0}, 2, 10, 12, {84, 168, 12, 16}};
const DigitField kMoneyField{{67, 0}, 6, 10, 999999, {84, 164, 12, 24}};
constexpr int kFirstMonth = 4;

constexpr unsigned kBatchCapacity = 10;

// The bar's picture is one texel wide: its horizontal scale is its width in points.
constexpr float kPointBarFullWidth = 160;
constexpr float kPointBarGrowSeconds = 0.1f;

// Money count.
constexpr float kCountStepSeconds = 0.025f;
// Sets the pace by distance: 500 takes 50 steps of 10, about 1.25 s, while 3000 takes 30 steps of
// 100, about 0.75 s.
constexpr int kCountBigDistance = 1000;
constexpr int kCountBigStep = 100;
constexpr int kCountSmallStep = 10;
constexpr float kCountSoundLockSeconds = 0.05f;

std::unique_ptr<ValueSprite> MakeField(engine::SpriteBatchNode* batch, const DigitField& field) {
    // ValueSprite takes its position with the origin at the top left.
    float height = engine::Director::shared()->getWinSize().height;
    // Flips y beforehand: a field at y 0 is passed as the full window height, which comes back to
    // 0 when measured from the top.
    engine::Point topOrigin(field.pos.x, height - field.pos.y);
    return ValueSprite::create(ValueSprite::kTypeRight, batch, topOrigin, 0, field.digitCount, field.pitch,
                               field.maximum, field.digitRect, 1.0f, false);
}

} // namespace

bool StatusBarNode::init() {
    m_batch = engine::SpriteBatchNode::create(kMainPicture, kBatchCapacity);
    if (!m_batch) return false;
    addChild(m_batch, 0);

    engine::Sprite* background = engine::Sprite::createWithTexture(m_batch->getTexture(), kBackgroundRect);
    background->setPosition(kBackgroundPos);
    m_batch->addChild(background, 0);

    m_pointBar = engine::Sprite::createWithTexture(m_batch->getTexture(), kPointBarRect);
    m_pointBar->setPosition(kPointBarPos);
    m_pointBar->setAnchorPoint(kPointBarAnchor);
    m_pointBar->setScaleX(0);
    m_pointBar->setScaleY(1);
    m_batch->addChild(m_pointBar, 0);

    m_pointLabel = engine::Label::create(kPointLabelText, kFontName, kPointLabelFontSize, engine::Size(),
                                         engine::TextHAlign::Left, engine::TextVAlign::Center);
    m_pointLabel->setAnchorPoint(kPointLabelAnchor);
    m_pointLabel->setPosition(kPointLabelPos);
    addChild(m_pointLabel, 0);

    m_monthDigits = MakeField(m_batch, kMonthField);
    m_monthDigits->SetValue(kFirstMonth);
    m_moneyDigits = MakeField(m_batch, kMoneyField);
    m_moneyDigits->SetEnableCanma();
    return true;
}

void StatusBarNode::SetPoint(int point, int max, bool animate) {
    // A growth still running would go on writing its own scale over the one set below. As an
    // example of that scale, 50 of 200 points gives 0.25 * 160 = 40.
    m_pointBar->stopAllActions();
    // No month needs 0 points; an empty bar rather than a division by zero.
    float scale = max > 0 ? float(point) / float(max) * kPointBarFullWidth : 0;
    if (animate)
        m_pointBar->runAction(engine::ScaleTo::create(kPointBarGrowSeconds, scale, 1));
    else
        m_pointBar->setScaleX(scale);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", point, max);
    m_pointLabel->setString(text);
}

void StatusBarNode::SetMoney(int money, bool animate) {
    if (!animate) {
        m_moneyDigits->SetValue(money);
        return;
    }
    // Starts from the digits on show, so a call during a count carries on from the figure the
    // player sees instead of jumping.
    m_countFrom = m_moneyDigits->GetValue();
    if (money != m_countFrom) {
        m_countValue = m_countFrom;
        m_countTo = money;
        m_state = kStateInitCountMoney;
    }
}

void StatusBarNode::SetMonth(int month) {
    m_monthDigits->SetValue(month);
}

bool StatusBarNode::IsStateIdle() const {
    return m_pointBar->numberOfRunningActions() == 0 && m_state == kStateIdle;
}

bool StatusBarNode::IsStateCountUp() const {
    // Relies on the range being zeroed when a count ends; a downward count gives false.
    return m_countTo >= 1 && m_countFrom < m_countTo;
}

engine::Point StatusBarNode::GetPointBarRightPos() const {
    const engine::Point& bar = m_pointBar->getPosition();
    // The horizontal scale equals the width, so adding it to the left edge gives the right end,
    // even halfway through a growth. The cast drops the fraction: -104 + 40.6 = -63.4 becomes -63.
    return {float(int(bar.x + m_pointBar->getScaleX())) + getPositionX(), bar.y + getPositionY()};
}

void StatusBarNode::tick(float dt) {
    switch (m_state) {
    case kStateInitCountMoney:
        tickStateInitCountMoney(dt);
        break;
    case kStateCountMoney:
        tickStateCountMoney(dt);
        // Runs after the count, so a lock set in this tick is already shortened by the same dt.
        // The lock runs down during counts alone.
        tickWaitPlayEffect(dt);
        break;
    default:
        break;
    }
}

void StatusBarNode::tickStateInitCountMoney(float /*dt*/) {
    m_countTime = 0;
    m_state = kStateCountMoney;
}

void StatusBarNode::tickStateCountMoney(float dt) {
    m_countTime += dt;
    if (m_countTime < kCountStepSeconds) return;
    // Catches up after a slow frame: with 0.06 s gathered, two steps are taken at once and about
    // 0.01 s is kept for the next tick.
    int steps = int(m_countTime / kCountStepSeconds);
    m_countTime -= float(steps) * kCountStepSeconds;
    PlayEffect();
    // Measured over the whole distance, not what is left, so the pace does not drop near the end.
    int step =
        (std::abs(m_countTo - m_countFrom) >= kCountBigDistance ? kCountBigStep : kCountSmallStep) * steps;
    bool upward = m_countTo > m_countFrom;
    if (!upward) step = -step;
    m_countValue += step;
    // Stops at the target when the distance is no multiple of the step: 0 to 25 shows 10, 20, 25.
    // The equality test below depends on this.
    m_countValue = upward ? std::min(m_countValue, m_countTo) : std::max(m_countValue, m_countTo);
    m_moneyDigits->SetValue(m_countValue);
    if (m_countValue == m_countTo) {
        // A zero range tells IsStateCountUp, and an owner reading the range to save it, that no
        // count is in progress.
        m_countFrom = m_countTo = 0;
        m_state = kStateIdle;
    }
}

void StatusBarNode::tickWaitPlayEffect(float dt) {
    m_soundLock = std::max(m_soundLock - dt, 0.0f);
}

void StatusBarNode::PlayEffect() {
    // The lock spans two count steps of 0.025 s, so the sound does not restart on every change of
    // the digits.
    if (m_soundLock > 0) return;
    m_soundLock = kCountSoundLockSeconds;
    MyAPI::PlayEffectAsync(kSoundMoneyCount, false);
}
