/*
 * Plays a fixed scene as two step machines driven by tick. The first fades in the figures and,
 * after each but the last, brings on a visitor with a bubble; the second shows the main figure,
 * its bubble and the closing cover. A tick runs one step, and the steps share m_step and m_timer,
 * which counts down in waits and up in fades. Where a bubble is up, the script goes on only once
 * tickBubble has removed it, and touches go to that bubble alone. Init must succeed before the
 * first tick, because the steps use the batches it creates.
 */
#include "game/story/EndingNode3.h"

#include "commonlib/MyAPI.h"
#include "commonlib/StepTimer.h"
#include "engine/actions/IntervalActions.h"
#include "game/common/CharInfoDefine.h"
#include "game/story/TalkNodeSerif.h"

#include <algorithm>
#include <string>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr engine::Rect kCoverRect(60, 16, 1, 1);
constexpr engine::Rect kPictureRect(704, 816, 320, 208);
// Has the size of kPictureRect and is placed at the same kPicturePos, so the second picture hides
// the first exactly once it is opaque.
constexpr engine::Rect kSecondPictureRect(704, 600, 320, 208);
constexpr engine::Vec2 kPicturePos(160, 312);
// Layers within this node: the first picture and the cast lie at 0, the second picture at 5 over
// them, the visitors and the main figure at 10, and the cover at 100 over all of these.
constexpr int kZEventChar = 10;
constexpr int kZSecondPicture = 5;
constexpr int kZCover = 100;

struct Figure {
    int type;           // main-character picture
    engine::Vec2 point; // design coordinates, bottom centre
    int z;
};
// The index is the order of fading in and the offset of the tag, while z only settles the overlap.
// The z values run from 0 to 7 without a repeat: entry 4 appears fifth but, with z 7, stands in
// front of the others.
constexpr Figure kFigures[EndingNode3::kFigureCount] = {
    {0, {83, 223}, 3},  {1, {238, 284}, 1}, {2, {117, 331}, 6}, {3, {64, 310}, 0},
    {4, {212, 324}, 7}, {5, {34, 221}, 2},  {6, {288, 222}, 4}, {7, {168, 223}, 5},
};
struct Visitor {
    int charId;
    int slot;
};
// Entry i comes on after figure i has faded in. The slot also picks the side of the bubble: entry
// 0 is in kSlotRight and speaks at x 320, entry 1 is in kSlotVisitor and speaks at x 0.
constexpr Visitor kVisitors[EndingNode3::kVisitorCount] = {
    {2, TalkNodeChar::kSlotRight},   {3, TalkNodeChar::kSlotVisitor}, {7, TalkNodeChar::kSlotRight},
    {4, TalkNodeChar::kSlotRight},   {8, TalkNodeChar::kSlotVisitor}, {5, TalkNodeChar::kSlotRight},
    {6, TalkNodeChar::kSlotVisitor},
};

constexpr float kBeforeFirstSeconds = 2.0f;
constexpr float kFigureInSeconds = 1.0f;
constexpr float kBeforeLineSeconds = 0.45f;
constexpr float kAfterVisitorSeconds = 1.0f;
const char* const kVisitorLine = "TalkEvent13_34";
const char* const kLastFigureLine = "TalkEvent13_35";
const char* const kMainLine = "TalkEvent13_33";
const char* const kLineSound = "se08";
constexpr engine::Size kFitted(-1, -1);
constexpr engine::Point kLedge(0, 0);
constexpr float kShowSeconds = 0.65f;
constexpr float kLedgeScale = 1;
constexpr float kLeftX = 0, kRightX = 320, kCentreX = 160;

constexpr float kSecondPictureSeconds = 3.0f / 16;
constexpr int kMainFace = 4;
constexpr int kLastFace = 8;
constexpr float kAfterLastFaceSeconds = 0.5f;
constexpr float kCoverInSeconds = 2.0f;
constexpr float kAfterCoverSeconds = 1.0f;

} // namespace

bool EndingNode3::Init() {
    m_batchMain = engine::SpriteBatchNode::create("main.png", kBatchCapacity);
    m_batchChar = engine::SpriteBatchNode::create("main_char.png", kBatchCapacity);
    m_batchEventChar = engine::SpriteBatchNode::create("main_event_char.png", kBatchCapacity);
    // Tested before anything is added, as the sprites below take their textures through these
    // pointers.
    if (!m_batchMain || !m_batchChar || !m_batchEventChar) return false;
    addChild(m_batchMain, 0);
    addChild(m_batchChar, 0);
    addChild(m_batchEventChar, kZEventChar);

    engine::Sprite* picture = engine::Sprite::createWithTexture(m_batchMain->getTexture(), kPictureRect);
    picture->setPosition(kPicturePos);
    m_batchMain->addChild(picture, 0);
    for (int i = 0; i < kFigureCount; ++i) {
        engine::Sprite* figure = engine::Sprite::createWithTexture(
            m_batchChar->getTexture(), CharInfoDefine::GetTextureRectMainChar(kFigures[i].type));
        figure->setAnchorPoint(engine::Vec2(0.5f, 0));
        figure->setPosition(kFigures[i].point);
        // The figures are in place from the start but invisible; the fade-in only raises the
        // opacity of the one whose turn it is.
        figure->setOpacity(0);
        m_batchChar->addChild(figure, kFigures[i].z, kTagFigure + i);
    }
    m_state = kStateInitFadeInChar;
    return true;
}

// Both figures leave their batch with them.
EndingNode3::~EndingNode3() {
    // This body runs before the base class is destroyed, so the node still has its batches as
    // children when the figures are let go.
    m_visitor.reset();
    m_mainFigure.reset();
}

// The cast gives null for a child that is not a sprite, so the result has to be tested before use.
engine::Sprite* EndingNode3::GetFigure(int i) const {
    return dynamic_cast<engine::Sprite*>(m_batchChar->getChildByTag(kTagFigure + i));
}

// The two Init states take a tick of their own to reset the step and the timer. kStateIdle has no
// case, so ticks after the end change nothing.
void EndingNode3::tick(float dt) {
    switch (m_state) {
    case kStateInitFadeInChar:
        tickStateInitFadeInChar(dt);
        break;
    case kStateFadeInChar:
        tickStateFadeInChar(dt);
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

// Counts m_timer up and returns its share of the duration in a. The clamp makes the last value
// exactly 1 even after a long frame: with 0.9 s of 1 s gone, a tick of 0.3 s gives 1 and not 1.2,
// which would overflow the 8-bit opacity. The timer must be 0 when a fade begins.
bool EndingNode3::tickFade(float dt, float seconds, float& a) {
    m_timer = std::min(m_timer + dt, seconds);
    a = m_timer / seconds;
    return a >= 1;
}

// Does nothing once the visitor is gone, so a step can call it on every tick without knowing how
// long the exit takes.
void EndingNode3::tickLeavingVisitor(float dt) {
    if (!m_visitor) return;
    m_visitor->tick(dt);
    if (m_visitor->IsWaitDelete()) m_visitor.reset();
}

// m_bubble is overwritten without a look at its old value, so the bubble before must already have
// been removed by tickBubble.
void EndingNode3::ShowBubble(const char* key, float x) {
    MyAPI::PlayEffectAsync(kLineSound, false);
    std::string text;
    MyAPI::GetString(key, text, -1);
    m_bubble = TalkNodeSerif::create(text, kFitted, engine::Point(x, 0), kLedge, kShowSeconds, kLedgeScale);
    addChild(m_bubble, 0);
}

// True also without a bubble, so a step waiting here cannot hang. The pointer is cleared together
// with the removal, since the touch methods and later ticks use it whenever it is not null.
bool EndingNode3::tickBubble(float dt) {
    if (!m_bubble) return true;
    m_bubble->tick(dt);
    if (!m_bubble->IsWaitDelete()) return false;
    m_bubble->removeFromParent();
    m_bubble = nullptr;
    return true;
}

void EndingNode3::tickStateInitFadeInChar(float /*dt*/) {
    m_step = 0;
    m_index = 0;
    m_timer = 0;
    m_state = kStateFadeInChar;
}

void EndingNode3::tickStateFadeInChar(float dt) {
    float a = 0;
    switch (m_step) {
    case 0:
        m_timer = kBeforeFirstSeconds;
        m_step = 1;
        break;
    case 1:
        tickLeavingVisitor(dt);
        if (CountDown(m_timer, dt)) m_step = 2; // the timer is 0 again for the fade
        break;
    case 2: { // figure m_index fades in
        bool done = tickFade(dt, kFigureInSeconds, a);
        if (engine::Sprite* figure = GetFigure(m_index)) figure->setOpacity(uint8_t(a * 255));
        // Figures 0 to 6 lead to a visitor, which keeps kVisitors[m_index] in range; figure 7 has
        // none and goes to the closing line at step 10. kFigureCount must stay one above
        // kVisitorCount for this to hold.
        if (done) m_step = m_index < kVisitorCount ? 3 : 10;
        break;
    }
    case 3: {
        const Visitor& v = kVisitors[m_index];
        m_visitor = engine::RefPtr<TalkNodeChar>(TalkNodeChar::create(m_batchEventChar, v.charId, v.slot));
        m_step = 4;
        break;
    }
    case 4:
        m_visitor->tick(dt);
        // The pause before the line starts only when the visitor has come to rest, however long
        // its entrance takes.
        if (m_visitor->IsStateIdle()) {
            m_timer = kBeforeLineSeconds;
            m_step = 5;
        }
        break;
    case 5:
        m_visitor->tick(dt);
        if (CountDown(m_timer, dt)) m_step = 6;
        break;
    case 6:
        ShowBubble(kVisitorLine, kVisitors[m_index].slot == TalkNodeChar::kSlotVisitor ? kLeftX : kRightX);
        m_step = 7;
        break;
    case 7:
        m_visitor->tick(dt);
        if (!tickBubble(dt)) break;
        // This starts the exit only. The object stays in m_visitor and step 8 goes on ticking it
        // until it reports that it can be deleted.
        m_visitor->Destroy(true);
        m_timer = kAfterVisitorSeconds;
        m_step = 8;
        break;
    case 8:
        tickLeavingVisitor(dt);
        if (!CountDown(m_timer, dt)) break;
        // The wait has left m_timer at 0, which is where the next figure's fade in step 2 has to
        // start.
        ++m_index;
        m_step = 2;
        break;
    case 10:
        ShowBubble(kLastFigureLine, kCentreX);
        m_step = 11;
        break;
    case 11:
        tickLeavingVisitor(dt);
        if (tickBubble(dt)) m_state = kStateInitTalk;
        break;
    default:
        break;
    }
}

void EndingNode3::tickStateInitTalk(float /*dt*/) {
    m_step = 0;
    m_timer = 0;
    m_state = kStateTalk;
}

void EndingNode3::tickStateTalk(float dt) {
    // Ticked ahead of the switch, so the main figure keeps moving in each step, also under the
    // cover. It is null until step 0 creates it; the later steps rely on that and do not test it.
    if (m_mainFigure) m_mainFigure->tick(dt);
    float a = 0;
    switch (m_step) {
    case 0: {
        engine::Sprite* picture = engine::Sprite::create("main.png", kSecondPictureRect);
        picture->setPosition(kPicturePos);
        picture->setOpacity(0);
        addChild(picture, kZSecondPicture, kTagPicture);
        picture->runAction(engine::FadeTo::create(kSecondPictureSeconds, 255));
        m_mainFigure =
            engine::RefPtr<TalkNodeChar>(TalkNodeChar::create(m_batchEventChar, 1, TalkNodeChar::kSlotMain));
        m_step = 1;
        break;
    }
    case 1:
        if (m_mainFigure->IsStateIdle()) {
            m_timer = kBeforeLineSeconds;
            m_step = 2;
        }
        break;
    case 2:
        if (CountDown(m_timer, dt)) m_step = 3;
        break;
    case 3:
        // The face changes in the same tick as the bubble appears, and changes again in step 5
        // once the bubble is gone.
        m_mainFigure->SetFaceType(kMainFace);
        ShowBubble(kMainLine, kRightX);
        m_step = 4;
        break;
    case 4:
        if (tickBubble(dt)) m_step = 5;
        break;
    case 5:
        m_mainFigure->SetFaceType(kLastFace);
        m_timer = kAfterLastFaceSeconds;
        m_step = 6;
        break;
    case 6:
        if (CountDown(m_timer, dt)) m_step = 7;
        break;
    case 7: {
        engine::Sprite* cover = engine::Sprite::create("main.png", kCoverRect);
        // One texel is stretched to 320 by 480 around (160, 240), which covers x 0 to 320 and y 0
        // to 480.
        cover->setScaleX(320);
        cover->setScaleY(480);
        cover->setPosition(engine::Vec2(160, 240));
        cover->setOpacity(0);
        addChild(cover, kZCover, kTagCover);
        m_timer = 0;
        m_step = 8;
        break;
    }
    case 8: {
        // After 1 s of the 2 s a is 0.5 and the opacity 127, as the cast drops the fraction; at
        // the end it is 255.
        bool done = tickFade(dt, kCoverInSeconds, a);
        if (auto* cover = dynamic_cast<engine::Sprite*>(getChildByTag(kTagCover)))
            cover->setOpacity(uint8_t(a * 255));
        if (done) m_step = 9;
        break;
    }
    case 9:
        m_timer = kAfterCoverSeconds;
        m_step = 10;
        break;
    case 10:
        if (CountDown(m_timer, dt)) m_step = 11;
        break;
    case 11:
        m_state = kStateIdle;
        break;
    default:
        break;
    }
}

void EndingNode3::TouchesBegan(engine::TouchSet* touches) {
    // m_bubble is set only between ShowBubble and the tick that removes it, and both fall within
    // these two states.
    if ((m_state == kStateFadeInChar || m_state == kStateTalk) && m_bubble) m_bubble->TouchesBegan(touches);
}

void EndingNode3::TouchesMoved(engine::TouchSet* touches) {
    if ((m_state == kStateFadeInChar || m_state == kStateTalk) && m_bubble) m_bubble->TouchesMoved(touches);
}

void EndingNode3::TouchesEnded(engine::TouchSet* touches) {
    if ((m_state == kStateFadeInChar || m_state == kStateTalk) && m_bubble) m_bubble->TouchesEnded(touches);
}

void EndingNode3::TouchesCancelled(engine::TouchSet* touches) {
    // Needs no test of the state: a bubble that is up has to hear of the cancelled touch, or its
    // button would stay pressed.
    if (m_bubble) m_bubble->TouchesCancelled(touches);
}
