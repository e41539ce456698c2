/*
 * Runs the letter as two nested counters that tick advances: m_state picks the phase and m_step
 * the stage inside it, so one call runs at most one stage. Init makes just the atlas batch; the
 * sprites and texts follow once the sound has had its head start, and the button after the slide.
 * Pictures hang under the batch while texts and button hang under the node itself, so hiding looks
 * up tags in both places. Showing ends in the idle state, where ticks do nothing until Destroy
 * starts the hide stages; these end in the state that IsWaitDelete reports.
 */
#include "game/main/RemittanceNode.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/StepTimer.h"

#include "commonlib/MyAPI.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "game/common/Pictures.h"
#include "game/common/SoundCues.h"
#include "game/story/TextDrawNode.h"

#include <algorithm>
#include <string>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr int kZOrder = 0;

// Pictures of the atlas; positions are (x, y from the top), moves are in the engine's (y up).
constexpr engine::Point kDimPos(160, 240);
// Used as scale factors, not as a size: a 1 x 1 texture rectangle comes out 320 x 480.
constexpr engine::Size kDimScale(320, 480);
constexpr engine::Rect kLetterRect(84, 188, 260, 260);
// Start of the slide, counted from the top: centre at 610, so the upper edge is at 610 - 130 =
// 480. Moving up by 418 brings the centre to 192.
constexpr engine::Point kLetterPos(160, 610);

// The texts on the letter.
// Followed by the month index + 1.
const char* const kTextKeyPrefix = "RemittanceText";
const char* const kSignatureKey = "RemittanceText_2";
constexpr int kLanguage = -1;
const char* const kFontName = "Arial";
constexpr float kFontSize = 16;
constexpr engine::Size kTextSize(224, 240);
constexpr engine::Point kTextPos(160, 620);
constexpr engine::Size kSignatureSize(224, 210);
constexpr engine::Point kSignaturePos(160, 798);
constexpr float kLineSpacing = 16;
constexpr engine::Color3B kTextColor(0, 0, 0);

constexpr engine::Point kButtonPos(160, 400);

// Show.
constexpr float kSoundWaitSeconds = 0.1f;
constexpr uint8_t kDimOpacity = 178;
constexpr float kDimSeconds = 0.15f;
constexpr engine::Vec2 kSlideUp(0, 418);
constexpr float kSlideUpSeconds = 0.2f;
constexpr float kSlideUpEaseRate = 2;
// Longer than the 0.2 s slide, so the button does not appear while the letter is still moving.
constexpr float kSlideUpWaitSeconds = 0.3f;
// Hide.
constexpr float kHideSeconds = 0.15f;
constexpr engine::Vec2 kSlideOut(320, 0);
// Outlasts the 0.15 s fade and moves, so the node is not reported as deletable in the middle of
// them.
constexpr float kHideWaitSeconds = 0.25f;

// Makes a new action per call, because a running action belongs to one target. Letter, text and
// signature get the same distance, time and easing, which keeps the writing fixed to the paper
// while they move.
engine::Action* SlideUp() {
    return engine::EaseOut::create(engine::MoveBy::create(kSlideUpSeconds, kSlideUp), kSlideUpEaseRate);
}

} // namespace

bool RemittanceNode::Init(int monthIndex) {
    m_monthIndex = monthIndex;
    m_batch = engine::SpriteBatchNode::create(kMainPicture, kBatchCapacity);
    // Step 2 of the show takes its texture from the batch, so creation fails here rather than
    // there.
    if (!m_batch) return false;
    addChild(m_batch, kZOrder);
    m_state = kStateInitShow;
    return true;
}

void RemittanceNode::tick(float dt) {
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

void RemittanceNode::Destroy() {
    m_state = kStateInitHide;
}

void RemittanceNode::tickStateInitShow(float /*dt*/) {
    m_step = 0;
    m_state = kStateShow;
}

void RemittanceNode::tickStateShow(float dt) {
    switch (m_step) {
    case 0:
        MyAPI::PlayEffectAsync(kSoundLetter, false);
        m_timer = kSoundWaitSeconds;
        m_step = 1;
        break;
    case 1:
        if (CountDown(m_timer, dt)) m_step = 2;
        break;
    case 2: {
        engine::Sprite* dim = engine::Sprite::createWithTexture(m_batch->getTexture(), kLetterDimTexel);
        dim->setPosition(FromTop(kDimPos));
        dim->setScaleX(kDimScale.width);
        dim->setScaleY(kDimScale.height);
        // Dim and letter share one z order, so the order of adding decides: the letter, added
        // second, is drawn over the dim.
        m_batch->addChild(dim, kZOrder, kTagDim);
        dim->runAction(engine::FadeTo::create(kDimSeconds, kDimOpacity));

        engine::Sprite* letter = engine::Sprite::createWithTexture(m_batch->getTexture(), kLetterRect);
        letter->setPosition(FromTop(kLetterPos));
        m_batch->addChild(letter, kZOrder, kTagLetter);
        letter->runAction(SlideUp());

        // Month index 0 reads "RemittanceText1" and 11 reads "RemittanceText12". The signature's
        // key has an underscore, so it cannot collide with a month's key.
        AddText(kTextKeyPrefix + std::to_string(m_monthIndex + 1), kTextSize, TextDrawNode::kHAlignLeft,
                kTextPos, kTagText);
        AddText(kSignatureKey, kSignatureSize, TextDrawNode::kHAlignRight, kSignaturePos, kTagSignature);
        m_timer = kSlideUpWaitSeconds;
        m_step = 3;
        break;
    }
    case 3:
        if (CountDown(m_timer, dt)) m_step = 4;
        break;
    case 4:
        m_button = MessageWaitButton::create();
        m_button->setPosition(FromTop(kButtonPos));
        addChild(m_button, kZOrder);
        m_step = 5;
        break;
    case 5:
        m_button->tick(dt);
        if (m_button->IsWaitDelete()) {
            // Removal can destroy the button, so the pointer is cleared right after it. The touch
            // handlers test that pointer and stop forwarding from here on, and the next tick turns
            // the state idle.
            m_button->removeFromParent();
            m_button = nullptr;
            m_step = 6;
        }
        break;
    default:
        m_state = kStateIdle;
        break;
    }
}

// Adds one text to the node rather than to the batch, whose children have to share the atlas
// texture. The position is where the slide starts, counted from the top.
void RemittanceNode::AddText(const std::string& key, const engine::Size& dimensions, int hAlign,
                             engine::Point position, int tag) {
    std::string text;
    MyAPI::GetString(key, text, kLanguage);
    TextDrawNode* node =
        TextDrawNode::create(text, kFontName, kFontSize, dimensions, hAlign, TextDrawNode::kVAlignTop, true);
    node->m_lineSpacing = kLineSpacing;
    node->setColor(kTextColor);
    node->setPosition(FromTop(position));
    addChild(node, kZOrder, tag);
    node->runAction(SlideUp());
}

void RemittanceNode::tickStateInitHide(float /*dt*/) {
    // The show leaves m_step at 6. Without this reset tickStateHide would go straight to its
    // default branch and report the node as deletable with no sound or slide.
    m_step = 0;
    m_state = kStateHide;
}

void RemittanceNode::tickStateHide(float dt) {
    switch (m_step) {
    case 0:
        MyAPI::PlayEffectAsync(kSoundLetter, false);
        m_timer = kSoundWaitSeconds;
        m_step = 1;
        break;
    case 1:
        if (CountDown(m_timer, dt)) m_step = 2;
        break;
    case 2:
        // The dim fades where it stands while letter and texts move 320 to the right. The lookups
        // are checked because Destroy does not test the state, and before step 2 of the show none
        // of these children exist.
        if (engine::Node* dim = m_batch->getChildByTag(kTagDim))
            dim->runAction(engine::FadeTo::create(kHideSeconds, 0));
        if (engine::Node* letter = m_batch->getChildByTag(kTagLetter))
            letter->runAction(engine::MoveBy::create(kHideSeconds, kSlideOut));
        for (int tag : {kTagText, kTagSignature})
            if (engine::Node* text = getChildByTag(tag))
                text->runAction(engine::MoveBy::create(kHideSeconds, kSlideOut));
        m_timer = kHideWaitSeconds;
        m_step = 3;
        break;
    case 3:
        if (CountDown(m_timer, dt)) m_step = 4;
        break;
    default:
        m_state = kStateWaitDelete;
        break;
    }
}

void RemittanceNode::TouchesBegan(engine::TouchSet* touches) {
    // m_button is set during step 5 alone, so touches that begin while the letter slides in are
    // dropped.
    if (m_state == kStateShow && m_button) m_button->TouchesBegan(touches);
}

void RemittanceNode::TouchesMoved(engine::TouchSet* touches) {
    if (m_state == kStateShow && m_button) m_button->TouchesMoved(touches);
}

void RemittanceNode::TouchesEnded(engine::TouchSet* touches) {
    if (m_state == kStateShow && m_button) m_button->TouchesEnded(touches);
}

void RemittanceNode::TouchesCancelled(engine::TouchSet* touches) {
    if (m_button) m_button->TouchesCancelled(touches);
}

const TextDrawNode* RemittanceNode::GetText(int tag) const {
    // Gives null for a tag without a text: kTagDim and kTagLetter belong to children of the batch,
    // so they are not found here.
    return dynamic_cast<const TextDrawNode*>(getChildByTag(tag));
}
