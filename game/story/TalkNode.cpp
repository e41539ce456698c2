/*
 * Plays a talk over the room as a state machine that the owner drives through tick: fade-out,
 * script, fade-in, then a state that waits for removal. TalkScript::Build fills a queue of event
 * records, and the head record is dispatched, run to its end and popped before the next one
 * starts. The phases share m_step and m_timer, so each Init state must set the step before its
 * phase runs. At most two figures are on stage, the main character and one visitor, each in its
 * own slot.
 */
#include "game/story/TalkNode.h"

#include "commonlib/DesignPoint.h"
#include "commonlib/MyAPI.h"
#include "commonlib/StepTimer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/common/Pictures.h"
#include "game/common/SoundCues.h"
#include "game/story/TalkEventInfoHideChar.h"
#include "game/story/TalkEventInfoSerif.h"
#include "game/story/TalkEventInfoShowChar.h"
#include "game/story/TalkEventInfoWait.h"
#include "game/story/TalkNodeSerif.h"
#include "game/story/TalkScript.h"

namespace {

const char* const kFigurePicture = "main_event_char.png";
constexpr unsigned kBatchCapacity = 10;

// The bars are the cover texel stretched; they wait just off the screen and slide onto it.
constexpr float kBarWidth = 320;
// With sprites centred on their positions, the top bar spans y 480 to 544 at the start and 416 to
// 480 after moving down by 64. The bottom bar goes from -208..0 to 0..208, which leaves 208 to 416
// open. A changed height needs a matching start position.
constexpr float kTopBarHeight = 64;
constexpr float kBottomBarHeight = 208;
constexpr engine::Point kTopBarStart(160, 512);
constexpr engine::Point kBottomBarStart(160, -104);
// Used both for the slide and for the step that waits for it, so the two end together.
constexpr float kBarSeconds = 0.5f;
constexpr float kBarEaseRate = 2;

constexpr float kBackdropFadeSeconds = 0.5f;
// Much shorter than the backdrop's fade, so the bars start sliding while the backdrop is still
// fading.
constexpr float kAfterBackdropSeconds = 0.05f;
// Between the delegate's refresh of the room and the first event, and at the end of the fade-in.
constexpr float kPauseSeconds = 0.7f;

// Every other id shares the visitor's slot.
constexpr int kMainChar = 1;
// Compared exactly, so a script must pass -1 itself to get the sound and the tail.
constexpr float kFittedWidth = -1;
constexpr engine::Point kSerifLedgePos(0, 0);
constexpr float kSerifShowSeconds = 0.65f;
constexpr float kSerifLedgeScale = 1.0f;

// The queue player's steps.
enum Step : int {
    kStepDispatch = 0,
    kStepShowChar = 10,
    kStepWait = 20,
    kStepSerif = 30,
    kStepHideChar = 40,
    kStepNext = 99,
};

} // namespace

TalkNode* TalkNode::create(engine::Sprite* backdrop, int eventNo, TalkNodeDelegate* delegate) {
    return engine::createAutoreleased<TalkNode>(backdrop, eventNo, delegate);
}

// Fails when either batch is missing; MakeBar relies on this and uses m_batchMain without a test.
bool TalkNode::init(engine::Sprite* backdrop, int eventNo, TalkNodeDelegate* delegate) {
    Init(backdrop, eventNo, delegate);
    return m_batchMain && m_batchChar;
}

TalkNode::~TalkNode() {
    // The figures leave their batch before it goes with the children.
    m_mainChar.reset();
    m_visitorChar.reset();
}

// The backdrop and the delegate may be null; each use tests them first.
void TalkNode::Init(engine::Sprite* backdrop, int eventNo, TalkNodeDelegate* delegate) {
    m_backdrop = backdrop;
    m_eventNo = eventNo;
    m_delegate = delegate;
    m_batchMain = engine::SpriteBatchNode::create(kMainPicture, kBatchCapacity);
    if (m_batchMain) addChild(m_batchMain, 0);
    m_batchChar = engine::SpriteBatchNode::create(kFigurePicture, kBatchCapacity);
    if (m_batchChar) addChild(m_batchChar, 0);
    m_state = kStateInitFadeOut;
}

// Runs one state handler per call, so a state set during a tick is first acted on in the next. In
// kStateWaitDelete nothing runs any more.
void TalkNode::tick(float dt) {
    switch (m_state) {
    case kStateInitFadeOut:
        tickStateInitFadeOut(dt);
        break;
    case kStateFadeOut:
        tickStateFadeOut(dt);
        break;
    case kStateInitFadeIn:
        tickStateInitFadeIn(dt);
        break;
    case kStateFadeIn:
        tickStateFadeIn(dt);
        break;
    case kStateInitTalk:
        tickStateInitTalk(dt);
        break;
    case kStateTalk:
        tickStateTalk(dt);
        break;
    default:
        break;
    }
}

// --- fade-out: the backdrop covers the room and the bars come in ---

void TalkNode::tickStateInitFadeOut(float /*dt*/) {
    m_step = 1;
    m_state = kStateFadeOut;
}

// Steps 1 to 5 take about 0.05 + 0.5 + 0.7 = 1.25 seconds. The delegate is called in step 4, after
// roughly 0.55 seconds, when the backdrop's 0.5 second fade has had time to finish and the room
// can change unseen behind it.
void TalkNode::tickStateFadeOut(float dt) {
    switch (m_step) {
    case 1:
        if (m_backdrop) {
            m_backdrop->setVisible(true);
            m_backdrop->setOpacity(0);
            m_backdrop->runAction(engine::FadeTo::create(kBackdropFadeSeconds, 255));
        }
        m_timer = kAfterBackdropSeconds;
        m_step = 2;
        break;
    case 2:
        if (!CountDown(m_timer, dt)) break;
        m_topBar = MakeBar(kTopBarHeight, kTopBarStart);
        m_bottomBar = MakeBar(kBottomBarHeight, kBottomBarStart);
        MoveBar(m_topBar, -kTopBarHeight);
        MoveBar(m_bottomBar, kBottomBarHeight);
        m_timer = kBarSeconds;
        m_step = 3;
        break;
    case 3:
        if (CountDown(m_timer, dt)) m_step = 4;
        break;
    case 4:
        if (m_delegate) m_delegate->TalkNodeDelegateFinishFadeOut();
        m_timer = kPauseSeconds;
        m_step = 5;
        break;
    case 5:
        if (CountDown(m_timer, dt)) m_step = 6;
        break;
    default:
        m_state = kStateInitTalk;
        break;
    }
}

// --- fade-in: the bars go and the room shows again ---

void TalkNode::tickStateInitFadeIn(float /*dt*/) {
    // The script leaves m_step at 0, which would fall to the default branch and end the talk with
    // no fade at all.
    m_step = 1;
    m_state = kStateFadeIn;
}

// Mirrors the fade-out without calling the delegate. The bars are not removed, only slid back to
// where they started, and they go with the batch.
void TalkNode::tickStateFadeIn(float dt) {
    switch (m_step) {
    case 1:
        if (m_backdrop) m_backdrop->runAction(engine::FadeTo::create(kBackdropFadeSeconds, 0));
        m_timer = kAfterBackdropSeconds;
        m_step = 2;
        break;
    case 2:
        if (!CountDown(m_timer, dt)) break;
        MoveBar(m_topBar, kTopBarHeight);
        MoveBar(m_bottomBar, -kBottomBarHeight);
        m_timer = kBarSeconds;
        m_step = 3;
        break;
    case 3:
        if (CountDown(m_timer, dt)) m_step = 4;
        break;
    case 4:
        m_timer = kPauseSeconds;
        m_step = 5;
        break;
    case 5:
        if (CountDown(m_timer, dt)) m_step = 6;
        break;
    default:
        // Hidden only at the end, well after its own fade to 0 has had time to run.
        if (m_backdrop) m_backdrop->setVisible(false);
        m_state = kStateWaitDelete;
        break;
    }
}

engine::Sprite* TalkNode::MakeBar(float height, const engine::Point& position) {
    engine::Sprite* bar = engine::Sprite::createWithTexture(m_batchMain->getTexture(), kCoverTexel);
    bar->setScaleX(kBarWidth);
    bar->setScaleY(height);
    bar->setPosition(position);
    m_batchMain->addChild(bar, 0);
    return bar;
}

// The target is worked out from where the bar is now, so a call during a slide would leave it off
// its mark; the steps wait out one slide before starting another. A null bar is ignored.
void TalkNode::MoveBar(engine::Sprite* bar, float dy) {
    if (!bar) return;
    const engine::Point to = bar->getPosition() + engine::Vec2(0, dy);
    bar->runAction(engine::EaseOut::create(engine::MoveTo::create(kBarSeconds, to), kBarEaseRate));
}

// --- the script ---

void TalkNode::tickStateInitTalk(float /*dt*/) {
    TalkScript::Build(*this, m_eventNo);
    // The fade-out leaves m_step at 6, which would count as the end of an event and pop the first
    // one unplayed.
    m_step = kStepDispatch;
    // Nothing to play: straight on to the fade-in.
    m_state = m_queue.empty() ? kStateInitFadeIn : kStateTalk;
}

void TalkNode::tickStateTalk(float dt) {
    tickStateTalkCore(dt);
}

// An event takes one tick to dispatch, one or more to run and one to be popped. A wait event, for
// example, sets the timer in the first tick and starts counting down in the next.
void TalkNode::tickStateTalkCore(float dt) {
    if (m_queue.empty()) {
        m_state = kStateInitFadeIn;
        return;
    }
    TalkEventInfoBase* head = m_queue.front().get();
    switch (m_step) {
    case kStepDispatch:
        DispatchEvent();
        break;
    case kStepShowChar: {
        TalkNodeChar* figure = FigureFor(static_cast<TalkEventInfoShowChar*>(head)->m_charId).get();
        if (figure) figure->tick(dt);
        // With no figure in the slot there is nothing to wait for, so the event ends at once.
        if (!figure || figure->IsStateIdle()) m_step = kStepNext;
        break;
    }
    case kStepWait:
        if (CountDown(m_timer, dt)) m_step = kStepNext;
        break;
    case kStepSerif:
        if (m_serif) m_serif->tick(dt);
        if (m_serif && !m_serif->IsWaitDelete()) break;
        if (m_serif) m_serif->removeFromParent();
        // Cleared together with the removal, because the touch handlers take a set pointer to mean
        // that a bubble is there.
        m_serif = nullptr;
        m_step = kStepNext;
        break;
    case kStepHideChar:
        tickStepHideChar(dt);
        break;
    default:
        // Popping gives up the queue's hold on the record, so head must not be used after this.
        m_queue.pop_front();
        m_step = kStepDispatch;
        if (m_queue.empty()) m_state = kStateInitFadeIn;
        break;
    }
}

// Starts the head event and picks the step that will run it; the record stays in the queue, since
// the later steps still read their arguments from it.
void TalkNode::DispatchEvent() {
    TalkEventInfoBase* head = m_queue.front().get();
    switch (head->m_type) {
    case TalkEventInfoBase::kTypeShowChar: {
        auto* event = static_cast<TalkEventInfoShowChar*>(head);
        const bool isMain = event->m_charId == kMainChar;
        // A reference to the slot itself, so that the assignment below puts the new figure on
        // stage.
        engine::RefPtr<TalkNodeChar>& figure = FigureFor(event->m_charId);
        // A visitor already on stage is re-faced, whoever it is: the stage holds one visitor.
        if (!figure)
            figure = TalkNodeChar::create(m_batchChar, event->m_charId,
                                          isMain ? TalkNodeChar::kSlotMain : TalkNodeChar::kSlotVisitor);
        if (figure) figure->SetFaceType(event->m_faceType);
        m_step = kStepShowChar;
        break;
    }
    case TalkEventInfoBase::kTypeWait:
        m_timer = static_cast<TalkEventInfoWait*>(head)->m_time;
        m_step = kStepWait;
        break;
    case TalkEventInfoBase::kTypeSerif: {
        auto* event = static_cast<TalkEventInfoSerif*>(head);
        // Only bubbles fitted to their text make the sound; a line with a given width appears
        // silently.
        if (event->m_size.width == kFittedWidth) MyAPI::PlayEffectAsync(kSoundBubble, false);
        std::string text;
        MyAPI::GetString(event->m_key, text, -1);
        m_serif = TalkNodeSerif::create(text, event->m_size, FromTop(event->m_position), event->m_ledgePos,
                                        event->m_showTime, event->m_ledgeScale);
        addChild(m_serif, 0);
        m_step = kStepSerif;
        break;
    }
    case TalkEventInfoBase::kTypeHideChar: {
        auto* event = static_cast<TalkEventInfoHideChar*>(head);
        // A figure that is not on stage counts as gone already.
        if (TalkNodeChar* figure = FigureFor(event->m_charId).get()) figure->Destroy(true);
        // Only the main character takes a companion along. Ids (1, 2) send both figures off, (1,
        // -1) only the main one; for (2, 3) the visitor is the named figure and was already told
        // to go above.
        if (event->m_companionId >= 0 && m_visitorChar && event->m_charId == kMainChar)
            m_visitorChar->Destroy(false);
        m_step = kStepHideChar;
        break;
    }
    case TalkEventInfoBase::kTypeWaitDelete:
        // Ends the talk on the spot, skipping the fade-in: backdrop and bars stay as they are, and
        // events queued behind this one are not played.
        m_state = kStateWaitDelete;
        break;
    default:
        m_step = kStepNext;
        break;
    }
}

// Waits until the slots concerned are empty. A figure that was never on stage leaves its slot
// empty from the start, so the step can end in its first tick.
void TalkNode::tickStepHideChar(float dt) {
    auto* event = static_cast<TalkEventInfoHideChar*>(m_queue.front().get());
    const bool isMain = event->m_charId == kMainChar;
    const bool withCompanion = event->m_companionId >= 0;
    // Each figure is ticked once, and dropped (deleted) the moment it is done.
    for (engine::RefPtr<TalkNodeChar>* figure : {&m_mainChar, &m_visitorChar}) {
        // The main slot counts only when the main character is named; the visitor's counts when a
        // visitor is named or goes along as companion.
        const bool involved = figure == &m_mainChar ? isMain : (!isMain || withCompanion);
        if (!involved || !*figure) continue;
        (*figure)->tick(dt);
        // The empty slot both ends this step and lets a later show event create a new figure
        // there.
        if ((*figure)->IsWaitDelete()) figure->reset();
    }
    const bool namedGone = isMain ? !m_mainChar : !m_visitorChar;
    const bool companionGone = !withCompanion || !m_visitorChar;
    if (namedGone && companionGone) m_step = kStepNext;
}

// Returns the slot by reference, so callers can fill it as well as read it; it may hold null.
engine::RefPtr<TalkNodeChar>& TalkNode::FigureFor(int charId) {
    return charId == kMainChar ? m_mainChar : m_visitorChar;
}

// --- queue builders ---

void TalkNode::AddTalkEventInfoShowChar(int charId, int faceType) {
    m_queue.emplace_back(TalkEventInfoShowChar::create(charId, faceType));
}

void TalkNode::AddTalkEventInfoWait(float time) {
    m_queue.emplace_back(TalkEventInfoWait::create(time));
}

void TalkNode::AddTalkEventInfoSerif(const std::string& key, const engine::Point& position,
                                     const engine::Size& size) {
    // Width -1 gives a ledge scale of 1, any other width 0: a line is either a fitted bubble or
    // text without a tail.
    const float ledgeScale = size.width == kFittedWidth ? kSerifLedgeScale : 0.0f;
    m_queue.emplace_back(
        TalkEventInfoSerif::create(key, size, position, kSerifLedgePos, kSerifShowSeconds, ledgeScale));
}

void TalkNode::AddTalkEventInfoHideChar(int charId, int companionId) {
    m_queue.emplace_back(TalkEventInfoHideChar::create(charId, companionId));
}

void TalkNode::AddTalkEventInfoWaitDelete() {
    m_queue.emplace_back(TalkEventInfoBase::create(TalkEventInfoBase::kTypeWaitDelete));
}

// --- touches ---

void TalkNode::TouchesBegan(engine::TouchSet* touches) {
    // The handlers for the talk state use m_serif without a test of their own, so both conditions
    // must hold before they are called.
    if (m_state == kStateTalk && m_serif) TouchesBeganStateTalk(touches);
}

void TalkNode::TouchesMoved(engine::TouchSet* touches) {
    if (m_state == kStateTalk && m_serif) TouchesMovedStateTalk(touches);
}

void TalkNode::TouchesEnded(engine::TouchSet* touches) {
    if (m_state == kStateTalk && m_serif) TouchesEndedStateTalk(touches);
}

// Does not ask for the talk state, so a bubble that is there gets the cancel whatever the state.
void TalkNode::TouchesCancelled(engine::TouchSet* touches) {
    if (m_serif) m_serif->TouchesCancelled(touches);
}

void TalkNode::TouchesBeganStateTalk(engine::TouchSet* touches) {
    m_serif->TouchesBegan(touches);
}

void TalkNode::TouchesMovedStateTalk(engine::TouchSet* touches) {
    m_serif->TouchesMoved(touches);
}

void TalkNode::TouchesEndedStateTalk(engine::TouchSet* touches) {
    m_serif->TouchesEnded(touches);
}
