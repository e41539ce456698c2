/*
 * Builds a page in numbered steps, one a tick, then rests on the last step until the continue
 * button is used. The pauses, the motions, the title's fade and the sounds of the build depend on
 * m_fast, so a fast build takes the same steps in the same order. Touches are handled apart from
 * the steps during the whole of kStateShowSerif, with m_pushButton holding the pressed button
 * between touch calls. The continue button only changes m_state; the next tick adds the cover, and
 * the ticks after it fade it in. Init must succeed before the first tick.
 */
#include "game/story/EndingNode4.h"

#include "commonlib/MyAPI.h"
#include "commonlib/PressTint.h"
#include "commonlib/StepTimer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/common/Pictures.h"
#include "game/common/SoundCues.h"
#include "game/story/SerifNode.h"

#include <algorithm>
#include <string>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr float kEaseRate = 2;

const char* const kSerifKey = "TalkEvent13_36";
constexpr engine::Size kBubbleSize(192, 48);
constexpr engine::Point kBubbleLedge(0, -32);
constexpr float kBubbleLedgeScale = 1;
// The bubble starts here and rises by kBubbleRise, from y 308 to its resting place at y 316.
constexpr engine::Vec2 kBubblePos(160, 308);
constexpr engine::Vec2 kBubbleRise(0, 8);
constexpr float kBubbleInSeconds = 0.1f;
constexpr float kAfterBubbleSeconds = 0.95f;
constexpr float kBeforeTitleSeconds = 1.9f;
constexpr engine::Rect kTitleRect(752, 200, 208, 24); // "main_event_char.png"
constexpr engine::Vec2 kTitlePos(160, 244);
constexpr float kTitleInSeconds = 0.95f;
constexpr float kBeforeIconSeconds = 1.95f;
constexpr engine::Rect kIconRect(824, 252, 64, 64); // "main_event_char.png"
constexpr engine::Vec2 kIconPos(160, 174);
constexpr float kBeforeReviewSeconds = 3.95f;
constexpr engine::Rect kReviewRect(232, 744, 288, 64); // "main.png"
// The button is 64 high, so around y -32 it lies just below the screen, from -64 to 0. The move of
// 80 brings its centre to y 48 and its edges to 16 and 80.
constexpr engine::Vec2 kReviewStart(160, -32);
constexpr engine::Vec2 kReviewMove(0, 80);
constexpr float kButtonInSeconds = 0.4f;
constexpr float kBeforeContinueSeconds = 5.4f;
constexpr engine::Rect kContinueRect(0, 984, 128, 32); // "main.png"
// The button is 128 wide, so around x -64 it lies just off the left edge. The move of 136 brings
// its centre to x 72 and its edges to 8 and 136.
constexpr engine::Vec2 kContinueStart(-64, 456);
constexpr engine::Vec2 kContinueMove(136, 0);

const engine::Rect kHitMargin(0, -16, 0, 16);
constexpr engine::Color3B kWhite(255, 255, 255);
constexpr int kZCover = 100;
constexpr float kFadeOutSeconds = 0.5f;

// The target is an absolute position, so callers add the move to the start point themselves.
engine::Action* EaseOutMove(float seconds, engine::Vec2 to) {
    return engine::EaseOut::create(engine::MoveTo::create(seconds, to), kEaseRate);
}

} // namespace

bool EndingNode4::Init(bool fast) {
    m_fast = fast;
    m_batchMain = engine::SpriteBatchNode::create(kMainPicture, kBatchCapacity);
    m_batchChar = engine::SpriteBatchNode::create(kCharPicture, kBatchCapacity);
    m_batchEventChar = engine::SpriteBatchNode::create("main_event_char.png", kBatchCapacity);
    // Tested before the batches are used, because the sprites of all later steps take their
    // textures from them.
    if (!m_batchMain || !m_batchChar || !m_batchEventChar) return false;
    addChild(m_batchMain, 0);
    addChild(m_batchChar, 0);
    addChild(m_batchEventChar, 0);
    // An opaque sheet over the full 320 by 480 is there from the first frame, so what lies behind
    // this node does not show while the page is still empty.
    engine::Sprite* background = engine::Sprite::createWithTexture(m_batchMain->getTexture(), kCoverTexel);
    background->setScaleX(320);
    background->setScaleY(480);
    background->setPosition(engine::Vec2(160, 240));
    background->setOpacity(255);
    m_batchMain->addChild(background, 0);
    m_state = kStateInitShowSerif;
    return true;
}

// The node keeps no pointer to the title; step 7 finds it by its tag on each tick of the fade.
engine::Sprite* EndingNode4::GetTitle() const {
    return dynamic_cast<engine::Sprite*>(m_batchEventChar->getChildByTag(kTagTitle));
}

engine::Sprite* EndingNode4::GetIcon() const {
    return dynamic_cast<engine::Sprite*>(m_batchEventChar->getChildByTag(kTagIcon));
}

// Only the sounds of the build go through here. The button sound is played directly, so it is
// heard on a fast page as well.
void EndingNode4::Play(const char* sound) const {
    if (!m_fast) MyAPI::PlayEffectAsync(sound, false);
}

void EndingNode4::tick(float dt) {
    switch (m_state) {
    case kStateInitShowSerif:
        tickStateInitShowSerif(dt);
        break;
    case kStateShowSerif:
        tickStateShowSerif(dt);
        break;
    case kStateInitFadeOut:
        tickStateInitFadeOut(dt);
        break;
    case kStateFadeOut:
        tickStateFadeOut(dt);
        break;
    default:
        break;
    }
}

void EndingNode4::tickStateInitShowSerif(float /*dt*/) {
    m_step = 0;
    m_timer = 0;
    m_state = kStateShowSerif;
}

// One step a tick; a wait step moves on in the tick its timer reaches 0. Made fast, every pause
// is 0, so the page waits for input on the eighteenth tick whatever the frame length.
void EndingNode4::tickStateShowSerif(float dt) {
    switch (m_step) {
    case 0:
        m_timer = Pause(0.45f);
        m_step = 1;
        break;
    case 2: {
        std::string text;
        MyAPI::GetString(kSerifKey, text, -1);
        m_bubble = SerifNode::create(text, kBubbleSize, kBubbleLedge, kBubbleLedgeScale);
        m_bubble->setPosition(kBubblePos);
        m_bubble->setOpacity(0);
        addChild(m_bubble, 0);
        float seconds = Motion(kBubbleInSeconds);
        // Spawn runs the move and the fade side by side over the same time. The step does not wait
        // for them; the pause set below is longer than the motion at normal speed.
        m_bubble->runAction(engine::EaseOut::create(
            engine::Spawn::create({engine::MoveTo::create(seconds, kBubblePos + kBubbleRise),
                                   engine::FadeTo::create(seconds, 255)}),
            kEaseRate));
        Play(kSoundBubble);
        m_timer = Pause(kAfterBubbleSeconds);
        m_step = 3;
        break;
    }
    case 4:
        m_timer = Pause(kBeforeTitleSeconds);
        m_step = 5;
        break;
    case 6: {
        engine::Sprite* title = engine::Sprite::createWithTexture(m_batchEventChar->getTexture(), kTitleRect);
        title->setPosition(kTitlePos);
        title->setOpacity(0);
        m_batchEventChar->addChild(title, 0, kTagTitle);
        // Step 7 counts up from m_timer, so it has to start at 0.
        m_timer = 0;
        m_step = 7;
        break;
    }
    case 7: {
        engine::Sprite* title = GetTitle();
        // On a fast build a stays 1, so the title is opaque and the step is left in a single tick.
        // Otherwise it grows with the timer: after 0.475 s of 0.95 s it is 0.5 and the opacity
        // 127.
        float a = 1;
        if (!m_fast) {
            m_timer = std::min(m_timer + dt, kTitleInSeconds);
            a = m_timer / kTitleInSeconds;
        }
        title->setOpacity(uint8_t(a * 255));
        if (a >= 1) m_step = 8;
        break;
    }
    case 8:
        m_timer = Pause(kBeforeIconSeconds);
        m_step = 9;
        break;
    case 10: {
        Play(kSoundTitle);
        engine::Sprite* icon = engine::Sprite::createWithTexture(m_batchEventChar->getTexture(), kIconRect);
        icon->setPosition(kIconPos);
        m_batchEventChar->addChild(icon, 0, kTagIcon);
        m_step = 11;
        break;
    }
    case 11:
        m_timer = Pause(kBeforeReviewSeconds);
        m_step = 12;
        break;
    case 13:
        // From here on the button can be pressed, even while it slides in and before the continue
        // button exists, since touches ask for the state and not for the step.
        m_reviewButton = engine::Sprite::createWithTexture(m_batchMain->getTexture(), kReviewRect);
        m_reviewButton->setPosition(kReviewStart);
        m_batchMain->addChild(m_reviewButton, 0);
        m_reviewButton->runAction(EaseOutMove(Motion(kButtonInSeconds), kReviewStart + kReviewMove));
        m_step = 14;
        break;
    case 14:
        m_timer = Pause(kBeforeContinueSeconds);
        m_step = 15;
        break;
    case 16:
        // IsStateWaitInput tests this pointer, so it turns true in this tick, before the button
        // has finished sliding in.
        m_continueButton = engine::Sprite::createWithTexture(m_batchMain->getTexture(), kContinueRect);
        m_continueButton->setPosition(kContinueStart);
        m_batchMain->addChild(m_continueButton, 0);
        m_continueButton->runAction(EaseOutMove(Motion(kButtonInSeconds), kContinueStart + kContinueMove));
        m_step = 17;
        break;
    case 1:
    case 3:
    case 5:
    case 9:
    case 12:
    case 15:
        // The wait steps share this line, so the step that follows a wait must carry the next
        // number: 9 leads to 10, and 15 to 16.
        if (CountDown(m_timer, dt)) ++m_step;
        break;
    // Step 17 ends up here and stays; only the continue button leads on, by changing m_state.
    default: // waiting for input
        break;
    }
}

void EndingNode4::tickStateInitFadeOut(float /*dt*/) {
    // A sprite of its own and not a child of a batch, so that kZCover puts it over the bubble and
    // the batches alike, which all lie at 0.
    m_cover = engine::Sprite::create(kMainPicture, kCoverTexel);
    m_cover->setScaleX(320);
    m_cover->setScaleY(480);
    m_cover->setPosition(engine::Vec2(160, 240));
    m_cover->setOpacity(0);
    addChild(m_cover, kZCover);
    m_step = 0;
    m_timer = 0;
    m_state = kStateFadeOut;
}

// The closing fade keeps its half second also on a page rebuilt fast: the player is watching it.
void EndingNode4::tickStateFadeOut(float dt) {
    m_timer = std::min(m_timer + dt, kFadeOutSeconds);
    float a = m_timer / kFadeOutSeconds;
    // The clamp above keeps a at 1 or below, so the product fits 8 bits; the last tick gives
    // exactly 255.
    m_cover->setOpacity(uint8_t(a * 255));
    if (a >= 1) m_state = kStateIdle;
}

// The buttons are children of m_batchMain, so the touch is converted to that node's space first.
// Buttons not yet created are skipped, and the review button is tried first.
engine::Sprite* EndingNode4::HitButton(engine::Touch* touch) const {
    engine::Vec2 p = m_batchMain->convertToNodeSpace(touch->getLocation());
    for (engine::Sprite* button : {m_reviewButton, m_continueButton})
        if (button && MyAPI::IsHit(button, p, kHitMargin)) return button;
    return nullptr;
}

// May be called with nothing pressed. It gives the button its normal colour back and clears the
// pointer, so a tinted button and a set m_pushButton go together.
void EndingNode4::ReleaseButton() {
    if (!m_pushButton) return;
    m_pushButton->setColor(kWhite);
    m_pushButton = nullptr;
}

void EndingNode4::TouchesBegan(engine::TouchSet* touches) {
    if (m_state == kStateShowSerif) TouchesBeganStateShowSerif(touches);
}

void EndingNode4::TouchesMoved(engine::TouchSet* touches) {
    if (m_state == kStateShowSerif) TouchesMovedStateShowSerif(touches);
}

void EndingNode4::TouchesEnded(engine::TouchSet* touches) {
    if (m_state == kStateShowSerif) TouchesEndedStateShowSerif(touches);
    // Called in each state, so a touch that ends during the closing fade is still reported. It
    // comes last because the handler above has to look the touch up first.
    NodeTouch::EndCapture(touches);
}

void EndingNode4::TouchesCancelled(engine::TouchSet* touches) {
    // The question comes before CancelCapture, as it is about the capture that call ends. A touch
    // this node does not follow leaves the pressed button alone.
    if (IsCapturedIn(touches)) ReleaseButton();
    NodeTouch::CancelCapture(touches);
}

void EndingNode4::TouchesBeganStateShowSerif(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch) return;
    engine::Sprite* button = HitButton(touch);
    if (!button) return;
    // A button still held from an earlier press gets its colour back before the pointer moves to
    // the new one.
    ReleaseButton();
    m_pushButton = button;
    m_pushButton->setColor(kPressTint);
}

void EndingNode4::TouchesMovedStateShowSerif(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, true);
    // Sliding off lets go for good: sliding back does not press the button again, because only
    // TouchesBegan sets m_pushButton.
    if (touch && m_pushButton && HitButton(touch) != m_pushButton) ReleaseButton();
}

// Only the button the touch began on fires, and only if the touch ends on it.
void EndingNode4::TouchesEndedStateShowSerif(engine::TouchSet* touches) {
    engine::Touch* touch = GetTouch(touches, true);
    if (!touch || !m_pushButton) return;
    // Kept in a local because ReleaseButton clears m_pushButton, and the colour must return
    // whether or not the button fires.
    engine::Sprite* pressed = m_pushButton;
    ReleaseButton();
    if (HitButton(touch) != pressed) return;
    MyAPI::PlayEffectAsync(kSoundButton, false);
    // Review leaves m_state as it is, so the page goes on taking touches. Continue leaves
    // kStateShowSerif at once, which shuts out further presses before the cover is even there.
    if (pressed == m_reviewButton)
        MyAPI::ShowAppReviewScreen();
    else
        m_state = kStateInitFadeOut;
}
