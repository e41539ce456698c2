/*
 * Runs an opening in two scenes, each a list of numbered steps with at most one run per tick. The
 * first fades in a picture, types a text over a plain background and ends under a full cover; the
 * second lifts the cover from a slit between two bars, types a text, shows a bubble and slides the
 * bars away. Both scenes share m_step, m_timer, m_text, m_waitButton and m_picture, so a scene has
 * to clear what it used before the next one starts. The only input is the wait button, which holds
 * the script until it is done.
 */
#include "game/story/OpeningNode.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/MyAPI.h"
#include "commonlib/StepTimer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/common/MessageWaitButton.h"
#include "game/story/SerifNode.h"
#include "game/story/TextDrawNode.h"

#include <algorithm>
#include <string>

namespace {

const char* const kPicture = "main.png";
constexpr unsigned kBatchCapacity = 10;

// Design coordinates (origin bottom left).
constexpr engine::Rect kCoverRect(60, 16, 1, 1);
constexpr engine::Size kFullScale(320, 480);
constexpr engine::Vec2 kCenter(160, 240);
// The cover is above the text at 10, and the text is above the batch, the button and the bubble,
// which lie at 0. When the cover is opaque, the things under it can be swapped unseen.
constexpr int kZCover = 100;
constexpr int kZText = 10;
constexpr int kZButton = 0;
constexpr int kZBubble = 0;

// Scene 1.
constexpr float kScene1StartSeconds = 0.5f;
// At 128 high and centred on y 240, the picture fills y 176 to 304, the same band that the slit of
// scene 2 leaves open.
constexpr engine::Rect kPictureRect(380, 484, 320, 128);
constexpr float kPictureFadeSeconds = 1.45f;
constexpr float kAfterPictureSeconds = 0.2f;
const char* const kText1 = "OpeningText1";
constexpr float kAfterTextSeconds = 0.5f;
constexpr float kCoverInSeconds = 0.2f;
constexpr float kAfterCoverSeconds = 0.25f;

// Scene 2: two bars leave a slit from y 176 to y 304 onto the room.
constexpr engine::Size kBarScale(320, 176);
// Half of 176 is 88, so the upper bar reaches from y 304 to 480 and the lower one from 0 to 176.
constexpr engine::Vec2 kUpperBarPos(160, 392);
constexpr engine::Vec2 kLowerBarPos(160, 88);
constexpr float kCoverOutSeconds = 0.95f;
const char* const kText2 = "OpeningText2";
constexpr float kBeforeBubbleSeconds = 0.95f;
const char* const kSerifKey = "CharSerif1";
constexpr engine::Size kBubbleSize(136, 56);
constexpr engine::Point kBubbleLedge(0, -32); // below the window, so the tail is not flipped
constexpr float kBubbleLedgeScale = 0.5f;
constexpr engine::Vec2 kBubblePos(160, 316);
constexpr engine::Vec2 kBubbleRise(0, 8);
constexpr float kBubbleInSeconds = 0.1f;
constexpr float kEaseRate = 2;
const char* const kBubbleSound = "se08";
constexpr float kAfterBubbleSeconds = 0.95f;
constexpr float kBubbleOutSeconds = 0.1f;
constexpr float kBeforeBarsSeconds = 0.3f;
constexpr float kBarsSeconds = 1.45f;
constexpr float kAfterBarsSeconds = 1.15f;

// The typed texts.
const char* const kFontName = "Arial";
constexpr float kFontSize = 16;
constexpr engine::Size kTextDimensions(320, 40);
constexpr float kLineSpacing = 6;
// Text and button sit at y 136 and 80, both below the slit, so in scene 2 they are in front of the
// lower bar.
constexpr engine::Vec2 kTextPos(160, 136);
constexpr float kRevealInterval = 0.1f;
constexpr engine::Color3B kWhite(255, 255, 255);
constexpr engine::Vec2 kButtonPos(160, 80);

// The clamp keeps a value outside 0 to 1 from overflowing the 8-bit result. The fraction is
// dropped, so 0.5 gives 127.
uint8_t Opacity(float a) {
    return uint8_t(std::clamp(a, 0.0f, 1.0f) * 255);
}

} // namespace

bool OpeningNode::Init() {
    m_batch = engine::SpriteBatchNode::create(kPicture, kBatchCapacity);
    // Tested first, as MakeCoverSprite takes its texture from the batch.
    if (!m_batch) return false;
    addChild(m_batch, 0);
    // Background and cover are the same texel at the same size, but the background is in the
    // batch, behind picture and bars, and the cover is a child of the node, in front of
    // everything. That likeness lets one stand in for the other without a visible change.
    m_background = MakeCoverSprite(kFullScale, kCenter);
    m_batch->addChild(m_background, 0);
    m_cover = MakeCoverSprite(kFullScale, kCenter);
    m_cover->setVisible(false);
    addChild(m_cover, kZCover);
    m_state = kStateInitScene1;
    return true;
}

// Stretches a single texel, so the scale is also the size in design units: (320, 176) gives a bar
// of 320 by 176.
engine::Sprite* OpeningNode::MakeCoverSprite(const engine::Size& scale, const engine::Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(m_batch->getTexture(), kCoverRect);
    sprite->setScaleX(scale.width);
    sprite->setScaleY(scale.height);
    sprite->setPosition(position);
    return sprite;
}

void OpeningNode::tick(float dt) {
    switch (m_state) {
    case kStateInitScene1:
        tickStateInitScene1(dt);
        break;
    case kStateScene1:
        tickStateScene1(dt);
        break;
    case kStateInitScene2:
        tickStateInitScene2(dt);
        break;
    case kStateScene2:
        tickStateScene2(dt);
        break;
    default:
        break;
    }
    // Runs after the step, so a text made in this tick already gets this tick's time, while a step
    // that asks whether the text is idle sees the result of the tick before. A text removed by the
    // step is null here and is skipped.
    if (m_text) m_text->tick(dt);
}

// Counts m_timer up, unlike the waits, which count it down, so it must be 0 when a fade begins.
// The clamp makes the last value exactly 1: with 0.15 s of 0.2 s gone, a tick of 0.1 s ends at 1
// and not at 1.25.
bool OpeningNode::tickFade(float dt, float duration, float& a) {
    m_timer = std::min(m_timer + dt, duration);
    a = m_timer / duration;
    return a >= 1;
}

// Overwrites m_text, so an earlier text must have gone through RemoveText, or it would stay on
// screen with nothing left to tick or remove it.
void OpeningNode::ShowText(const char* key) {
    std::string text;
    MyAPI::GetString(key, text, -1);
    m_text = TextDrawNode::create(text, kFontName, kFontSize, kTextDimensions, TextDrawNode::kHAlignCenter,
                                  TextDrawNode::kVAlignCenter, false);
    m_text->setColor(kWhite);
    m_text->m_lineSpacing = kLineSpacing;
    m_text->setPosition(kTextPos);
    addChild(m_text, kZText);
    m_text->Show(kRevealInterval);
}

// The pointer is cleared with the removal because tick uses m_text whenever it is not null.
void OpeningNode::RemoveText() {
    if (!m_text) return;
    m_text->removeFromParent();
    m_text = nullptr;
}

// One button at a time: tickWaitButton has to have removed the last one before this is called
// again.
void OpeningNode::ShowWaitButton() {
    m_waitButton = MessageWaitButton::create();
    m_waitButton->setPosition(kButtonPos);
    addChild(m_waitButton, kZButton);
}

// True once the button is done and removed, and also when there is none, so a waiting step cannot
// get stuck.
bool OpeningNode::tickWaitButton(float dt) {
    if (!m_waitButton) return true;
    m_waitButton->tick(dt);
    if (!m_waitButton->IsWaitDelete()) return false;
    m_waitButton->removeFromParent();
    m_waitButton = nullptr;
    return true;
}

void OpeningNode::tickStateInitScene1(float /*dt*/) {
    m_step = 0;
    m_state = kStateScene1;
}

void OpeningNode::tickStateScene1(float dt) {
    float a = 0;
    switch (m_step) {
    case 0:
        m_timer = kScene1StartSeconds;
        m_step = 1;
        break;
    case 1:
        if (CountDown(m_timer, dt)) m_step = 2;
        break;
    case 2:
        m_picture = engine::Sprite::createWithTexture(m_batch->getTexture(), kPictureRect);
        m_picture->setPosition(kCenter);
        m_picture->setOpacity(0);
        m_batch->addChild(m_picture, 0);
        // The fade in step 3 counts up from here.
        m_timer = 0;
        m_step = 3;
        break;
    case 3: {
        bool done = tickFade(dt, kPictureFadeSeconds, a);
        m_picture->setOpacity(Opacity(a));
        if (done) {
            m_timer = kAfterPictureSeconds;
            m_step = 4;
        }
        break;
    }
    case 4:
        if (CountDown(m_timer, dt)) m_step = 5;
        break;
    case 5:
        ShowText(kText1);
        m_step = 6;
        break;
    case 6:
        // The pause starts only when the text has finished, so a longer text moves the button back
        // by itself.
        if (m_text->IsStateIdle()) {
            m_timer = kAfterTextSeconds;
            m_step = 7;
        }
        break;
    case 7:
        if (CountDown(m_timer, dt)) {
            ShowWaitButton();
            m_step = 8;
        }
        break;
    case 8:
        if (tickWaitButton(dt)) m_step = 9;
        break;
    case 9:
        // Step 10 first sets the opacity a tick later, so it must be 0 before the cover is made
        // visible, or a frame could show it at its old strength.
        m_cover->setOpacity(0);
        m_cover->setVisible(true);
        m_timer = 0;
        m_step = 10;
        break;
    case 10: {
        bool done = tickFade(dt, kCoverInSeconds, a);
        m_cover->setOpacity(Opacity(a));
        if (done) {
            // At this point the cover is at opacity 255, so the text and the picture vanish
            // unseen. Clearing m_picture also frees it for the upper bar of scene 2.
            RemoveText();
            m_picture->removeFromParent();
            m_picture = nullptr;
            m_cover->setVisible(false); // the background still covers the screen
            m_timer = kAfterCoverSeconds;
            m_step = 11;
        }
        break;
    }
    case 11:
        // The step stays at 11; the Init state of scene 2 sets it back to 0 in the next tick.
        if (CountDown(m_timer, dt)) m_state = kStateInitScene2;
        break;
    default:
        break;
    }
}

void OpeningNode::tickStateInitScene2(float /*dt*/) {
    m_step = 0;
    m_state = kStateScene2;
}

void OpeningNode::tickStateScene2(float dt) {
    float a = 0;
    switch (m_step) {
    case 0:
        // Background off and opaque cover on belong in the same tick: between them, what lies
        // behind the slit would show before the cover's fade.
        m_background->setVisible(false);
        m_cover->setOpacity(255);
        m_cover->setVisible(true);
        // m_picture holds the upper bar from here on, no longer the picture of scene 1.
        m_picture = MakeCoverSprite(kBarScale, kUpperBarPos);
        m_batch->addChild(m_picture, 0);
        m_lowerBar = MakeCoverSprite(kBarScale, kLowerBarPos);
        m_batch->addChild(m_lowerBar, 0);
        m_step = 1;
        break;
    case 1:
        m_timer = 0;
        m_step = 2;
        break;
    case 2: {
        bool done = tickFade(dt, kCoverOutSeconds, a);
        // The same rising share, turned round: after half of 0.95 s the opacity is 127, at the end
        // it is 0. The cover stays visible but fully transparent.
        m_cover->setOpacity(Opacity(1 - a));
        if (done) {
            m_timer = kAfterPictureSeconds;
            m_step = 3;
        }
        break;
    }
    case 3:
        if (CountDown(m_timer, dt)) m_step = 4;
        break;
    case 4:
        ShowText(kText2);
        m_step = 5;
        break;
    case 5:
        if (m_text->IsStateIdle()) {
            m_timer = kAfterTextSeconds;
            m_step = 6;
        }
        break;
    case 6:
        if (CountDown(m_timer, dt)) {
            ShowWaitButton();
            m_step = 7;
        }
        break;
    case 7:
        // Only the button goes; the typed text stays up behind the bubble until step 16.
        if (tickWaitButton(dt)) {
            m_timer = kBeforeBubbleSeconds;
            m_step = 8;
        }
        break;
    case 8:
        if (CountDown(m_timer, dt)) m_step = 9;
        break;
    case 9: {
        std::string text;
        MyAPI::GetString(kSerifKey, text, -1);
        m_bubble = SerifNode::create(text, kBubbleSize, kBubbleLedge, kBubbleLedgeScale);
        m_bubble->setPosition(kBubblePos);
        m_bubble->setOpacity(0);
        addChild(m_bubble, kZBubble);
        // The bubble rises from y 316 to 324 while it fades in, both in 0.1 s. The pause set below
        // runs alongside, so the wait button comes 0.95 s after the bubble begins to appear and
        // not after it has settled.
        m_bubble->runAction(engine::EaseOut::create(
            engine::Spawn::create({engine::MoveTo::create(kBubbleInSeconds, kBubblePos + kBubbleRise),
                                   engine::FadeTo::create(kBubbleInSeconds, 255)}),
            kEaseRate));
        MyAPI::PlayEffectAsync(kBubbleSound, false);
        m_timer = kAfterBubbleSeconds;
        m_step = 10;
        break;
    }
    case 10:
        if (CountDown(m_timer, dt)) {
            ShowWaitButton();
            m_step = 11;
        }
        break;
    case 11:
        if (tickWaitButton(dt)) m_step = 12;
        break;
    case 12: {
        // The callback takes a copy of the pointer, because m_bubble is cleared in this same tick,
        // long before the fade ends and the callback runs.
        SerifNode* bubble = m_bubble;
        bubble->runAction(
            engine::Sequence::create({engine::FadeTo::create(kBubbleOutSeconds, 0),
                                      engine::CallFunc::create([bubble] { bubble->removeFromParent(); })}));
        m_bubble = nullptr;
        // The action removes the bubble by itself; this timer only holds the script back for the
        // same 0.1 s.
        m_timer = kBubbleOutSeconds;
        m_step = 13;
        break;
    }
    case 13:
        if (CountDown(m_timer, dt)) m_step = 14;
        break;
    case 14:
        m_timer = kBeforeBarsSeconds;
        m_step = 15;
        break;
    case 15:
        if (CountDown(m_timer, dt)) m_step = 16;
        break;
    case 16: {
        // The text goes before the lower bar slides out from behind it.
        RemoveText();
        auto slide = [](engine::Sprite* bar, engine::Vec2 by) {
            bar->runAction(engine::EaseOut::create(
                engine::MoveTo::create(kBarsSeconds, bar->getPosition() + by), kEaseRate));
        };
        // Each bar moves by its own height: the upper one ends at y 480 to 656 and the lower one
        // at -176 to 0, both just off the screen. The sprites are not removed here.
        slide(m_picture, engine::Vec2(0, kBarScale.height));
        slide(m_lowerBar, engine::Vec2(0, -kBarScale.height));
        // The slide runs as an action on the bars, so the script waits for the same 1.45 s beside
        // it.
        m_timer = kBarsSeconds;
        m_step = 17;
        break;
    }
    case 17:
        if (CountDown(m_timer, dt)) m_step = 18;
        break;
    case 18:
        m_timer = kAfterBarsSeconds;
        m_step = 19;
        break;
    case 19:
        if (CountDown(m_timer, dt)) m_step = 20;
        break;
    case 20:
        // This state has no case in tick, so the script stands still from here on.
        m_state = kStateWaitDelete;
        break;
    default:
        break;
    }
}

void OpeningNode::TouchesBegan(engine::TouchSet* touches) {
    // The Scene1 handlers serve both scenes, since the wait button is the one thing that takes
    // touches in either.
    if (m_state == kStateScene1 || m_state == kStateScene2) TouchesBeganStateScene1(touches);
}

void OpeningNode::TouchesMoved(engine::TouchSet* touches) {
    if (m_state == kStateScene1 || m_state == kStateScene2) TouchesMovedStateScene1(touches);
}

void OpeningNode::TouchesEnded(engine::TouchSet* touches) {
    if (m_state == kStateScene1 || m_state == kStateScene2) TouchesEndedStateScene1(touches);
}

void OpeningNode::TouchesCancelled(engine::TouchSet* touches) {
    // Goes to the button without a test of the state; outside the two scenes there is no button
    // and the call does nothing.
    if (m_waitButton) m_waitButton->TouchesCancelled(touches);
}

void OpeningNode::TouchesBeganStateScene1(engine::TouchSet* touches) {
    // Touches that arrive while no button is up are dropped, so tapping early does not skip a
    // fade, a pause or the typing.
    if (m_waitButton) m_waitButton->TouchesBegan(touches);
}

void OpeningNode::TouchesMovedStateScene1(engine::TouchSet* touches) {
    if (m_waitButton) m_waitButton->TouchesMoved(touches);
}

void OpeningNode::TouchesEndedStateScene1(engine::TouchSet* touches) {
    if (m_waitButton) m_waitButton->TouchesEnded(touches);
}
