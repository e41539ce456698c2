/*
 * Runs the hint as a small state machine driven by tick. InitShow adds the dimming sprite and
 * starts its fade, Show waits out that fade and then adds the band, the label and the button, and
 * Idle ticks the button until it is done. m_timer carries the wait from InitShow into Show. The
 * button exists by the time Idle is entered, which the touch forwarding relies on.
 */
#include "game/main/TutorialNode.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/StepTimer.h"

#include "commonlib/MyAPI.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "game/common/Pictures.h"
#include "game/common/SoundCues.h"

#include <algorithm>
#include <string>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr int kZOrder = 0;

// Pictures of the atlas; positions are (x, y from the top).
constexpr engine::Size kDimScale(320, 480);
constexpr engine::Point kDimPos(160, 240);
// 178 of 255 is about 70% opacity, the end value of the fade.
constexpr uint8_t kDimOpacity = 178;
constexpr float kDimSeconds = 0.25f;
constexpr engine::Rect kBandRect(320, 16, 1, 1);
// Centred 312 from the top and 32 high, the band covers 296 to 328; the text shares its centre.
constexpr engine::Size kBandScale(320, 32);
constexpr engine::Point kBandPos(160, 312);

// The hint follows the numbering of the first talk event.
const char* const kTextKey = "TalkEvent1_2";
constexpr int kLanguage = -1;
const char* const kFontName = "Arial";
constexpr float kFontSize = 16;
constexpr engine::Color3B kTextColor(255, 255, 255);
constexpr engine::Point kTextPos(160, 312);

constexpr engine::Point kButtonPos(160, 400);

} // namespace

bool TutorialNode::Init() {
    // Both stretched sprites are cut from this batch's texture, so without the batch the node
    // cannot work and Init fails.
    m_batch = engine::SpriteBatchNode::create(kMainPicture, kBatchCapacity);
    if (!m_batch) return false;
    addChild(m_batch, kZOrder);
    m_state = kStateInitShow;
    return true;
}

void TutorialNode::tick(float dt) {
    switch (m_state) {
    case kStateInitShow:
        tickStateInitShow(dt);
        break;
    case kStateShow:
        tickStateShow(dt);
        break;
    case kStateIdle:
        tickStateIdle(dt);
        break;
    default:
        break;
    }
}

void TutorialNode::tickStateInitShow(float /*dt*/) {
    engine::Sprite* dim = engine::Sprite::createWithTexture(m_batch->getTexture(), kCoverTexel);
    dim->setPosition(FromTop(kDimPos));
    dim->setScaleX(kDimScale.width);
    dim->setScaleY(kDimScale.height);
    dim->setOpacity(0);
    m_batch->addChild(dim, kZOrder);
    dim->runAction(engine::FadeTo::create(kDimSeconds, kDimOpacity));
    // Same length as the fade, so the band waits until the dimming is complete.
    m_timer = kDimSeconds;
    m_state = kStateShow;
}

void TutorialNode::tickStateShow(float dt) {
    // What follows the countdown runs once, because the same tick moves the state on to Idle.
    if (!CountDown(m_timer, dt)) return;

    engine::Sprite* band = engine::Sprite::createWithTexture(m_batch->getTexture(), kBandRect);
    band->setPosition(FromTop(kBandPos));
    band->setScaleX(kBandScale.width);
    band->setScaleY(kBandScale.height);
    m_batch->addChild(band, kZOrder);

    std::string text;
    MyAPI::GetString(kTextKey, text, kLanguage);
    engine::Label* label = engine::Label::create(text, kFontName, kFontSize, engine::Size(),
                                                 engine::TextHAlign::Center, engine::TextVAlign::Center);
    label->setColor(kTextColor);
    label->setPosition(FromTop(kTextPos));
    addChild(label, kZOrder);

    m_button = MessageWaitButton::create();
    m_button->setPosition(FromTop(kButtonPos));
    addChild(m_button, kZOrder);

    MyAPI::PlayEffectAsync(kSoundPopUp, false);
    m_state = kStateIdle;
}

void TutorialNode::tickStateIdle(float dt) {
    m_button->tick(dt);
    if (m_button->IsWaitDelete()) m_state = kStateWaitDelete;
}

void TutorialNode::TouchesBegan(engine::TouchSet* touches) {
    // No null check is needed: Idle is entered only after tickStateShow has made the button.
    if (m_state == kStateIdle) m_button->TouchesBegan(touches);
}

void TutorialNode::TouchesMoved(engine::TouchSet* touches) {
    if (m_state == kStateIdle) m_button->TouchesMoved(touches);
}

void TutorialNode::TouchesEnded(engine::TouchSet* touches) {
    if (m_state == kStateIdle) m_button->TouchesEnded(touches);
}

void TutorialNode::TouchesCancelled(engine::TouchSet* touches) {
    // A cancel is passed on in every state, so it can arrive before the button exists.
    if (m_button) m_button->TouchesCancelled(touches);
}

const engine::Label* TutorialNode::GetText() const {
    // Looks at direct children only, and the label is added in tickStateShow, so the result is
    // null before then.
    for (const engine::Node* child : getChildren())
        if (const auto* label = dynamic_cast<const engine::Label*>(child)) return label;
    return nullptr;
}
