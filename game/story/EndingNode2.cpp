/*
 * Plays the second part of the ending in three stages run by tick: a line of text that waits for a
 * tap and is faded over, a timed series of pop-up pictures, and a last fade that leaves the cover
 * in place. Each stage has an Init state that resets m_step and m_timer, because the stages share
 * both. The text, the button and the first cover exist only during the text stage, so their
 * pointers are cleared when they are removed. Touches matter only to the button.
 */
#include "game/story/EndingNode2.h"

#include "commonlib/MyAPI.h"
#include "commonlib/StepTimer.h"
#include "game/common/MessageWaitButton.h"
#include "game/story/TextDrawNode.h"

#include <algorithm>
#include <string>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr engine::Rect kCoverRect(60, 16, 1, 1);
constexpr int kZCover = 10;
// The text and the cover share z order 10, so the cover lies over the text because it is added
// later.
constexpr int kZText = 10;
constexpr int kZButton = 0;

const char* const kTextKey = "TalkEvent13_32";
const char* const kFontName = "Arial";
constexpr float kFontSize = 16;
constexpr engine::Size kTextDimensions(320, 40);
constexpr float kLineSpacing = 6;
constexpr engine::Vec2 kTextPos(160, 136);
constexpr float kRevealInterval = 0.1f;
constexpr float kAfterTextSeconds = 0.5f;
constexpr engine::Vec2 kButtonPos(160, 80);
constexpr float kFadeSeconds = 0.5f;

constexpr float kBeforeImageSeconds = 1.0f;
const char* const kPopupSound = "se12";
struct Popup {
    engine::Rect rect; // in "main_event_char.png"
    engine::Vec2 point;
    float pauseAfter;
};
// With the first pop-up at 1.0 seconds, the pauses put the others at 1.25, 1.5, 1.75 and 2.2, and
// the final fade begins at 4.7.
constexpr Popup kPopups[EndingNode2::kPopupCount] = {
    {{754, 336, 38, 38}, {84, 351}, 0.25f},   {{803, 336, 38, 38}, {134, 351}, 0.25f},
    {{853, 336, 38, 38}, {184, 351}, 0.25f},  {{903, 336, 38, 38}, {234, 351}, 0.45f},
    {{780, 402, 136, 190}, {160, 207}, 2.5f},
};
// Summed frame steps that should land exactly on a pop-up's time may fall short of it by a rounding
// error; within this they count as there.
constexpr float kTimeTolerance = 1e-5f;

} // namespace

bool EndingNode2::Init() {
    m_batchMain = engine::SpriteBatchNode::create("main.png", kBatchCapacity);
    m_batchChar = engine::SpriteBatchNode::create("main_char.png", kBatchCapacity);
    m_batchEventChar = engine::SpriteBatchNode::create("main_event_char.png", kBatchCapacity);
    if (!m_batchMain || !m_batchChar || !m_batchEventChar) return false;
    addChild(m_batchMain, 0);
    addChild(m_batchChar, 0);
    addChild(m_batchEventChar, 0);
    m_state = kStateInitShowText;
    return true;
}

engine::Sprite* EndingNode2::GetPopup(int i) const {
    // Pop-up i carries the tag 1 + i. The range check answers null for pictures that have not
    // appeared yet and for bad indices.
    return i >= 0 && i < m_popups ? dynamic_cast<engine::Sprite*>(m_batchEventChar->getChildByTag(1 + i))
                                  : nullptr;
}

void EndingNode2::tick(float dt) {
    switch (m_state) {
    case kStateInitShowText:
        tickStateInitShowText(dt);
        break;
    case kStateShowText:
        tickStateShowText(dt);
        break;
    case kStateInitShowImage:
        tickStateInitShowImage(dt);
        break;
    case kStateShowImage:
        tickStateShowImage(dt);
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

// Used for both fades. It starts transparent, and the caller raises the opacity and decides
// whether the cover is removed afterwards.
void EndingNode2::AddCover() {
    m_cover = engine::Sprite::create("main.png", kCoverRect);
    m_cover->setScaleX(320);
    m_cover->setScaleY(480);
    m_cover->setPosition(engine::Vec2(160, 240));
    m_cover->setOpacity(0);
    addChild(m_cover, kZCover);
}

void EndingNode2::tickStateInitShowText(float /*dt*/) {
    m_step = 0;
    m_timer = 0;
    m_state = kStateShowText;
}

// The steps are: 0 starts the text, 1 lets it reveal itself, 2 pauses, 3 waits for the tap, 4 adds
// the cover, and 5 fades it in.
void EndingNode2::tickStateShowText(float dt) {
    switch (m_step) {
    case 0: {
        std::string text;
        MyAPI::GetString(kTextKey, text, -1);
        m_text = TextDrawNode::create(text, kFontName, kFontSize, kTextDimensions,
                                      TextDrawNode::kHAlignCenter, TextDrawNode::kVAlignCenter, false);
        m_text->setColor(engine::Color3B(255, 255, 255));
        m_text->m_lineSpacing = kLineSpacing;
        m_text->setPosition(kTextPos);
        addChild(m_text, kZText);
        m_text->Show(kRevealInterval);
        m_step = 1;
        break;
    }
    case 1:
        m_text->tick(dt);
        // The text turning idle marks the end of the reveal, and only then does the half-second
        // pause begin.
        if (m_text->IsStateIdle()) {
            m_timer = kAfterTextSeconds;
            m_step = 2;
        }
        break;
    case 2:
        if (CountDown(m_timer, dt)) {
            m_waitButton = MessageWaitButton::create();
            m_waitButton->setPosition(kButtonPos);
            addChild(m_waitButton, kZButton);
            m_step = 3;
        }
        break;
    case 3:
        m_waitButton->tick(dt);
        if (m_waitButton->IsWaitDelete()) {
            m_waitButton->removeFromParent();
            // The touch handlers test this pointer, and this state goes on through the fade, so it
            // must be null once the button is removed.
            m_waitButton = nullptr;
            m_step = 4;
        }
        break;
    case 4:
        AddCover();
        m_timer = 0;
        m_step = 5;
        break;
    case 5: {
        m_timer = std::min(m_timer + dt, kFadeSeconds);
        float a = m_timer / kFadeSeconds;
        m_cover->setOpacity(uint8_t(a * 255));
        // The text and the cover are removed only at full opacity, so the text is never seen
        // vanishing.
        if (a < 1) break;
        m_text->removeFromParent();
        m_text = nullptr;
        m_cover->removeFromParent();
        m_cover = nullptr;
        m_state = kStateInitShowImage;
        break;
    }
    default:
        break;
    }
}

void EndingNode2::tickStateInitShowImage(float /*dt*/) {
    m_step = 0;
    m_timer = 0;
    m_state = kStateShowImage;
}

// Shows the next picture of the table. The caller must make sure that m_popups is below
// kPopupCount, as it is used as an index without a check.
void EndingNode2::ShowPopup() {
    const Popup& p = kPopups[m_popups];
    engine::Sprite* sprite = engine::Sprite::createWithTexture(m_batchEventChar->getTexture(), p.rect);
    sprite->setPosition(p.point);
    // The tag is taken before the counter goes up, which is what GetPopup expects.
    m_batchEventChar->addChild(sprite, 0, 1 + m_popups);
    ++m_popups;
}

// The pauses run on one clock that is never clamped: each pause is added to what is left of the
// last one, and every pop-up whose time has come by this tick is shown in it.
void EndingNode2::tickStateShowImage(float dt) {
    switch (m_step) {
    case 0:
        m_timer = kBeforeImageSeconds;
        m_step = 1;
        break;
    case 1:
        m_timer -= dt;
        if (m_timer > kTimeTolerance) break;
        // Played once, with the first picture; the later ones appear without a sound.
        MyAPI::PlayEffectAsync(kPopupSound, false);
        ShowPopup();
        // Set, not added: the later times are counted from the tick that showed the first picture.
        m_timer = kPopups[0].pauseAfter;
        m_step = 2;
        break;
    case 2:
        m_timer -= dt;
        // A long frame can show several pictures. With 0.25 left and a dt of 0.6 the clock falls
        // to -0.35; two pictures add 0.25 each, leaving 0.15, and the loop ends.
        while (m_timer <= kTimeTolerance) {
            // Tested before ShowPopup, so the table is not read past its end. It is reached only
            // when the last picture's 2.5 seconds are over.
            if (m_popups == kPopupCount) {
                m_state = kStateInitFadeOut;
                return;
            }
            ShowPopup();
            // ShowPopup has already raised m_popups, so the picture just shown is at m_popups - 1.
            m_timer += kPopups[m_popups - 1].pauseAfter;
        }
        break;
    default:
        break;
    }
}

void EndingNode2::tickStateInitFadeOut(float /*dt*/) {
    AddCover();
    m_step = 0;
    m_timer = 0;
    m_state = kStateFadeOut;
}

void EndingNode2::tickStateFadeOut(float dt) {
    m_timer = std::min(m_timer + dt, kFadeSeconds);
    float a = m_timer / kFadeSeconds;
    m_cover->setOpacity(uint8_t(a * 255));
    // The cover is kept at full opacity, so the pop-ups beneath it need no removal here.
    if (a >= 1) m_state = kStateIdle;
}

void EndingNode2::TouchesBegan(engine::TouchSet* touches) {
    // The button exists only between the pause after the text and the tap, so the state alone is
    // not enough to go by.
    if (m_state == kStateShowText && m_waitButton) m_waitButton->TouchesBegan(touches);
}

void EndingNode2::TouchesMoved(engine::TouchSet* touches) {
    if (m_state == kStateShowText && m_waitButton) m_waitButton->TouchesMoved(touches);
}

void EndingNode2::TouchesEnded(engine::TouchSet* touches) {
    if (m_state == kStateShowText && m_waitButton) m_waitButton->TouchesEnded(touches);
}

void EndingNode2::TouchesCancelled(engine::TouchSet* touches) {
    // Cancels skip the state check, so a held press is let go whenever there is a button.
    if (m_waitButton) m_waitButton->TouchesCancelled(touches);
}
