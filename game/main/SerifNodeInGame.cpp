#include "game/main/SerifNodeInGame.h"

#include "commonlib/MyAPI.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "game/common/SoundCues.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kKeyFormat = "Serif_%d_%d";
// The player's language.
constexpr int kLanguage = -1;
// Fit the window to the text, the tail just below it, at its natural size.
const engine::Size kBubbleSize(0, 0);
const engine::Point kLedgePos(0, -1);
constexpr float kLedgeScale = 1;
// Above the main character's head: x and y from the top of the screen, of the bubble's lower edge.
const engine::Point kBubbleTopPos(160, 176);
constexpr int kBubbleZ = 10;
constexpr float kFadeInSeconds = 0.15f;
constexpr float kFadeInEaseRate = 2;
constexpr float kLineSeconds = 3.0f;
constexpr float kFadeOutSeconds = 0.15f;
// How far a line floats up while it gives way to the next.
const engine::Vec2 kFloatUp(0, 32);
constexpr float kBetweenLinesSeconds = 0.35f;

} // namespace

std::string SerifNodeInGame::LineKey(int series, int lineIndex) {
    char key[32];
    std::snprintf(key, sizeof key, kKeyFormat, series, lineIndex + 1);
    return key;
}

bool SerifNodeInGame::init(int series) {
    m_series = series;
    m_lineIndex = 0;
    m_state = kStateInitShow;
    m_timer = 0;
    return true;
}

void SerifNodeInGame::tick(float dt) {
    switch (m_state) {
    case kStateInitShow:
        tickStateInitShow(dt);
        break;
    case kStateShow:
        tickStateShow(dt);
        break;
    default:
        break;
    }
}

bool SerifNodeInGame::GetLineText(int lineIndex, std::string& text) const {
    std::string key = LineKey(m_series, lineIndex);
    text.clear();
    MyAPI::GetString(key, text, kLanguage);
    // The host answers a key it has no text for with the key itself.
    return !text.empty() && text != key;
}

void SerifNodeInGame::tickStateInitShow(float dt) {
    if (m_timer > 0) {
        m_timer = std::max(m_timer - dt, 0.0f);
        if (m_timer > 0) return;
    }
    std::string text;
    if (!GetLineText(m_lineIndex, text)) {
        m_state = kStateWaitDelete;
        return;
    }
    MyAPI::PlayEffectAsync(kSoundBubble, false);
    m_bubble = SerifNode::create(text, kBubbleSize, kLedgePos, kLedgeScale);
    float height = engine::Director::shared()->getWinSize().height;
    m_bubble->setPosition(kBubbleTopPos.x, height - (kBubbleTopPos.y - m_bubble->GetSize().height / 2));
    m_bubble->setOpacity(0);
    addChild(m_bubble, kBubbleZ);
    m_bubble->runAction(
        engine::EaseOut::create(engine::FadeTo::create(kFadeInSeconds, 255), kFadeInEaseRate));
    m_timer = kLineSeconds;
    m_state = kStateShow;
}

void SerifNodeInGame::tickStateShow(float dt) {
    if (m_timer > 0) {
        m_timer = std::max(m_timer - dt, 0.0f);
        if (m_timer > 0) return;
    }
    ++m_lineIndex;
    std::string text;
    engine::FiniteTimeAction* fadeOut = nullptr;
    if (GetLineText(m_lineIndex, text))
        fadeOut = engine::Spawn::create(
            {engine::FadeTo::create(kFadeOutSeconds, 0),
             engine::MoveTo::create(kFadeOutSeconds, m_bubble->getPosition() + kFloatUp)});
    else
        fadeOut = engine::FadeTo::create(kFadeOutSeconds, 0);
    m_bubble->runAction(engine::Sequence::create({fadeOut, engine::RemoveSelf::create()}));
    m_bubble = nullptr;
    m_timer = kBetweenLinesSeconds;
    m_state = kStateInitShow;
}
