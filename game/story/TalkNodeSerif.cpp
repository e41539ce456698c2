/*
 * Takes one line from bubble to tap to fade-out, one state per tick. Init only stores its
 * arguments; the bubble is made on the first tick and the button once the show time is over.
 * Touches go to the button and change no state here: a later tick sees that the button is done,
 * removes it and begins the hold before the fade. Bubble and button are plain pointers to
 * children, so each is nulled as soon as it leaves the tree.
 */
#include "game/story/TalkNodeSerif.h"

#include "commonlib/StepTimer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/common/MessageWaitButton.h"
#include "game/story/SerifNode.h"

namespace {

// The bubble hangs with its top edge here (296 from the top), over the bottom bar.
constexpr float kBubbleTop = 184;
// Speakers' places: on the left, on the right, and the narrator's centre.
constexpr float kLeftSpeakerX = 80;
constexpr float kRightSpeakerX = 256;
constexpr float kNarrationX = 160;
// These are markers in the caller's x, compared exactly, not places to draw at: 0 and 320 stand
// for the speakers at 80 and 256, while an x of 1 would be taken as a real position.
constexpr float kLeftPositionX = 0;
constexpr float kRightPositionX = 320;
constexpr float kScreenWidth = 320;
// Room kept between a bubble and the screen's edge, and between the window and its tail.
constexpr float kEdgeMargin = 8;
constexpr float kLedgeGap = 8;

constexpr float kFadeInSeconds = 0.15f;
constexpr float kFadeEaseRate = 2;
constexpr engine::Point kWaitButtonPos(160, 80);
constexpr float kHoldSeconds = 0.25f;
constexpr float kFadeOutSeconds = 0.15f;
// From the start of the fade-out to the next event.
constexpr float kAfterFadeSeconds = 0.4f;

} // namespace

TalkNodeSerif* TalkNodeSerif::create(const std::string& text, const engine::Size& size,
                                     const engine::Point& position, const engine::Point& ledgePos,
                                     float showTime, float ledgeScale) {
    return engine::createAutoreleased<TalkNodeSerif>(text, size, position, ledgePos, showTime, ledgeScale);
}

bool TalkNodeSerif::init(const std::string& text, const engine::Size& size, const engine::Point& position,
                         const engine::Point& ledgePos, float showTime, float ledgeScale) {
    Init(text, size, position, ledgePos, showTime, ledgeScale);
    return true;
}

TalkNodeSerif::~TalkNodeSerif() {
    // The fade-out's call-back must not outlive us.
    if (m_serif) m_serif->stopAllActions();
}

void TalkNodeSerif::Init(const std::string& text, const engine::Size& size, const engine::Point& position,
                         const engine::Point& ledgePos, float showTime, float ledgeScale) {
    m_text = text;
    m_size = size;
    m_position = position;
    m_ledgePos = ledgePos;
    m_showTime = showTime;
    m_ledgeScale = ledgeScale;
    m_state = kStateInitShow;
}

void TalkNodeSerif::tick(float dt) {
    switch (m_state) {
    case kStateInitShow:
        tickStateInitShow(dt);
        break;
    case kStateShow:
        tickStateShow(dt);
        break;
    case kStateInitWaitButton:
        tickStateInitWaitButton(dt);
        break;
    case kStateWaitButton:
        tickStateWaitButton(dt);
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

// The bubble is made before it is placed because its size comes from SerifNode. The tail's x is
// counted from the bubble's centre, so it is worked out once the centre is final.
void TalkNodeSerif::tickStateInitShow(float /*dt*/) {
    m_serif = SerifNode::create(m_text, m_size, m_ledgePos, m_ledgeScale);
    const engine::Size size = m_serif->GetSize();
    const float w = size.width;
    const float h = size.height;
    const float ledgeY = m_ledgePos.y + h / 2 + kLedgeGap;

    engine::Point centre = m_position;
    if (m_position.x == kLeftPositionX) {
        centre.x = kLeftSpeakerX;
        // A wide bubble is pushed in to stay 8 from the edge while its tail keeps to the speaker:
        // width 200 gives 80 - 100 - 8 < 0, so the centre moves to 108 and the tail to 80 - 108 =
        // -28.
        if (kLeftSpeakerX - w / 2 - kEdgeMargin < 0) centre.x = w / 2 + kEdgeMargin;
        m_serif->SetLedgePos(engine::Point(kLeftSpeakerX - centre.x, ledgeY));
    } else if (m_position.x == kRightPositionX) {
        centre.x = kRightSpeakerX;
        // On this side width 200 reaches 100 + 256 + 8 = 364, so the centre becomes 320 - 100 - 8
        // = 212 and the tail 256 - 212 = 44.
        if (w / 2 + kRightSpeakerX + kEdgeMargin >= kScreenWidth)
            centre.x = kScreenWidth - w / 2 - kEdgeMargin;
        m_serif->SetLedgePos(engine::Point(kRightSpeakerX - centre.x, ledgeY));
    } else if (m_position.x == kNarrationX) {
        centre.x = kNarrationX;
        m_serif->SetLedgePos(engine::Point(0, ledgeY));
    }
    // At the three fixed places the caller's y is ignored and the top edge stays put whatever the
    // height: a height of 60 puts the centre at 184 - 30 = 154.
    if (m_position.x == kLeftPositionX || m_position.x == kRightPositionX || m_position.x == kNarrationX)
        centre.y = kBubbleTop - h / 2;

    m_serif->setPosition(centre);
    m_serif->setOpacity(0);
    addChild(m_serif, 0);
    m_serif->runAction(engine::EaseOut::create(engine::FadeTo::create(kFadeInSeconds, 255), kFadeEaseRate));
    m_state = kStateShow;
}

void TalkNodeSerif::tickStateShow(float dt) {
    if (CountDown(m_showTime, dt)) m_state = kStateInitWaitButton;
}

void TalkNodeSerif::tickStateInitWaitButton(float /*dt*/) {
    m_button = MessageWaitButton::create();
    m_button->setPosition(kWaitButtonPos);
    addChild(m_button, 0);
    m_state = kStateWaitButton;
}

void TalkNodeSerif::tickStateWaitButton(float dt) {
    m_button->tick(dt);
    if (!m_button->IsWaitDelete()) return;
    m_button->removeFromParent();
    m_button = nullptr;
    m_hideTime = kHoldSeconds;
    m_state = kStateInitHide;
}

// Stays in this state until the hold is over, then starts the fade and leaves in the same tick, so
// the fade is started once.
void TalkNodeSerif::tickStateInitHide(float dt) {
    if (!CountDown(m_hideTime, dt)) return;
    // The next event starts a fixed time after the fade began; the fade's end only removes.
    m_serif->runAction(engine::Sequence::create({
        engine::FadeTo::create(kFadeOutSeconds, 0),
        engine::CallFunc::create([this] { RemoveSerif(); }),
    }));
    // The same timer now counts the second wait. The fade takes 0.15 of these 0.4 s, so the stage
    // is without a bubble for about 0.25 s before the line reports its end.
    m_hideTime = kAfterFadeSeconds;
    m_state = kStateHide;
}

void TalkNodeSerif::tickStateHide(float dt) {
    if (!CountDown(m_hideTime, dt)) return;
    // With long frames the fade may not have ended yet; the bubble goes now either way.
    RemoveSerif();
    m_state = kStateWaitDelete;
}

// Reached from the fade's call-back and from tickStateHide; whichever comes second finds null and
// does nothing.
void TalkNodeSerif::RemoveSerif() {
    if (!m_serif) return;
    m_serif->removeFromParent();
    m_serif = nullptr;
}

void TalkNodeSerif::TouchesBegan(engine::TouchSet* touches) {
    if (m_state == kStateWaitButton) TouchesBeganStateWaitButton(touches);
}

void TalkNodeSerif::TouchesMoved(engine::TouchSet* touches) {
    if (m_state == kStateWaitButton) TouchesMovedStateWaitButton(touches);
}

void TalkNodeSerif::TouchesEnded(engine::TouchSet* touches) {
    if (m_state == kStateWaitButton) TouchesEndedStateWaitButton(touches);
}

void TalkNodeSerif::TouchesCancelled(engine::TouchSet* touches) {
    if (m_button) m_button->TouchesCancelled(touches);
}

// No null test is needed here or in the two below: their callers check for kStateWaitButton, and
// the button is made just before that state is set and dropped in the tick that ends it.
void TalkNodeSerif::TouchesBeganStateWaitButton(engine::TouchSet* touches) {
    m_button->TouchesBegan(touches);
}

void TalkNodeSerif::TouchesMovedStateWaitButton(engine::TouchSet* touches) {
    m_button->TouchesMoved(touches);
}

void TalkNodeSerif::TouchesEndedStateWaitButton(engine::TouchSet* touches) {
    m_button->TouchesEnded(touches);
}
