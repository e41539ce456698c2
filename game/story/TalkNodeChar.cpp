/*
 * Runs a figure's entrance, face changes or fades, and exit as a small state machine over one
 * sprite. Init places the sprite and starts its slide; after that each tick runs one state, and an
 * Init state hands over to its timed state on the next tick. Engine actions do the sliding while
 * m_timer decides when a state ends, so the two may finish at different moments. The timed states
 * share m_timer: show and hide count it down, the fades count it up.
 */
#include "game/story/TalkNodeChar.h"

#include "commonlib/MyAPI.h"
#include "commonlib/StepTimer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/common/SoundCues.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct CharFigure {
    int id;
    engine::Rect rect;
    engine::Vec2 offset;
};

// Rectangles of "main_event_char.png" and placement offsets, by character id.
constexpr std::array kFigures = {
    CharFigure{1, {0, 1, 120, 144}, {-4, 0}},        CharFigure{2, {0, 172, 120, 140}, {-6, 1}},
    CharFigure{3, {120, 208, 152, 128}, {-24, -15}}, CharFigure{4, {336, 208, 112, 128}, {16, -8}},
    CharFigure{5, {0, 336, 240, 143}, {-112, 0}},    CharFigure{6, {560, 200, 184, 142}, {-56, 0}},
    CharFigure{7, {272, 224, 64, 112}, {64, 14}},    CharFigure{8, {448, 200, 112, 136}, {16, 2}},
    CharFigure{9, {240, 336, 240, 143}, {-112, 0}},  CharFigure{10, {0, 560, 64, 112}, {64, 14}},
    CharFigure{11, {64, 560, 64, 112}, {64, 14}},    CharFigure{12, {128, 560, 64, 112}, {64, 14}},
    CharFigure{13, {192, 560, 64, 112}, {64, 14}},   CharFigure{14, {256, 560, 64, 112}, {64, 14}},
};
// Character 2 stands a little further right when it enters from the right.
constexpr int kChar2 = 2;
constexpr float kChar2RightSlotOffsetX = 22;

// The start x is baseX + direction * offset.x. In the visitor slot the offsets make up for the
// different widths, so characters 3 to 14 all come to rest at x 80: 5 by -48 - 112 + 240, 7 by -48
// + 64 + 64.
struct SlotInfo {
    float baseX;
    float direction;
};
constexpr std::array kSlots = {
    SlotInfo{384, 1},  // main figure of the talk
    SlotInfo{-48, 1},  // visitor of the talk
    SlotInfo{384, -1}, // entering from the right, for the endings
};
// A figure whose base x lies right of this enters from the right.
constexpr float kStageCentreX = 160;
constexpr float kStageRight = 320;

constexpr int kMainChar = 1;
constexpr int kFaceCount = 8;
constexpr float kFaceWidth = 120;
constexpr int kFaceFade30 = 2;
constexpr int kFaceFade0 = 3;

// Centre y of a figure with offset 0 (201 from the top).
constexpr float kStandY = 279;
constexpr float kSlideSpeed = 640;
constexpr float kSlideEaseRate = 2;
// How far past its own width a figure leaves the screen.
constexpr float kExitMargin = 8;
constexpr float kShowSeconds = 0.2f;
constexpr float kHideSeconds = 0.2f;

constexpr float kFadeSeconds = 2.0f;
// The first fade leaves 1 - 0.7 = 0.3, which is where kFade0Start begins; change both together or
// the opacity jumps between the two fades.
constexpr float kFade30Drop = 0.7f;
constexpr float kFade0Start = 0.3f;

const SlotInfo& SlotOf(int slot) {
    return kSlots[slot >= 0 && slot < int(kSlots.size()) ? slot : 0];
}

const CharFigure* FindFigure(int charId) {
    for (const CharFigure& figure : kFigures)
        if (figure.id == charId) return &figure;
    return nullptr;
}

// Clamped first, because converting a float too large for uint8_t is undefined. The rest is cut
// off, not rounded: 0.3 * 255 = 76.5 gives 76.
uint8_t ToOpacity(float fraction) {
    return uint8_t(std::clamp(fraction, 0.0f, 1.0f) * 255);
}

} // namespace

engine::Rect TalkNodeChar::GetCharRect(int charId) {
    const CharFigure* figure = FindFigure(charId);
    return figure ? figure->rect : engine::Rect();
}

engine::Vec2 TalkNodeChar::GetCharOffset(int charId, int slot) {
    const CharFigure* figure = FindFigure(charId);
    if (!figure) return {};
    engine::Vec2 offset = figure->offset;
    if (charId == kChar2 && slot == kSlotRight) offset.x = kChar2RightSlotOffsetX;
    return offset;
}

TalkNodeChar* TalkNodeChar::create(engine::SpriteBatchNode* batch, int charId, int slot) {
    return engine::createAutoreleased<TalkNodeChar>(batch, charId, slot);
}

// Succeeds only with a sprite made; SetFaceType and the state ticks rely on that and use m_sprite
// without a null check.
bool TalkNodeChar::init(engine::SpriteBatchNode* batch, int charId, int slot) {
    if (!batch) return false;
    Init(batch, charId, slot);
    return m_sprite != nullptr;
}

TalkNodeChar::~TalkNodeChar() {
    if (m_sprite && m_sprite->getParent()) m_sprite->removeFromParent();
}

void TalkNodeChar::Init(engine::SpriteBatchNode* batch, int charId, int slot) {
    m_batch = batch;
    m_charId = charId;
    m_slot = slot >= 0 && slot < int(kSlots.size()) ? slot : kSlotMain;
    const engine::Rect rect = GetCharRect(charId);
    const engine::Vec2 offset = GetCharOffset(charId, m_slot);
    const SlotInfo& info = SlotOf(m_slot);

    MyAPI::PlayEffectAsync(kSoundPopUp, false);

    const engine::Vec2 start(info.baseX + info.direction * offset.x, kStandY - offset.y);
    m_sprite = engine::Sprite::createWithTexture(batch->getTexture(), rect);
    if (!m_sprite) return;
    m_sprite->setPosition(start);
    batch->addChild(m_sprite.get(), 0);

    const bool fromRight = info.baseX > kStageCentreX;
    // The slide covers one picture width inwards: character 1 in the main slot goes from 384 - 4 =
    // 380 to 260, in 120 / 640 = 0.19 s.
    const engine::Vec2 rest = start + engine::Vec2(fromRight ? -rect.size.width : rect.size.width, 0);
    m_sprite->runAction(
        engine::EaseOut::create(engine::MoveTo::create(rect.size.width / kSlideSpeed, rest), kSlideEaseRate));

    m_timer = kShowSeconds;
    m_state = kStateInitShow;
}

// For the main character the picture is swapped on the spot and the state is left alone. For the
// others the state is replaced at once, which cuts a show countdown short while the slide, an
// action of its own, runs on; values above 3 change nothing.
void TalkNodeChar::SetFaceType(int faceType) {
    if (faceType <= 0) return;
    if (m_charId == kMainChar) {
        // Faces beyond the strip would cut outside the picture.
        if (faceType > kFaceCount) return;
        engine::Rect rect = m_sprite->getTextureRect();
        rect.origin.x = float(faceType - 1) * kFaceWidth;
        m_sprite->setTextureRect(rect);
        return;
    }
    if (faceType == kFaceFade30)
        m_state = kStateInitFade30;
    else if (faceType == kFaceFade0)
        m_state = kStateInitFade0;
}

// Nothing moves until the next tick, which reads the sound flag kept here. A second call starts
// the exit over from wherever the sprite is by then.
void TalkNodeChar::Destroy(bool withSound) {
    m_isHideWithSound = withSound;
    m_state = kStateInitHide;
}

void TalkNodeChar::tick(float dt) {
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
    case kStateInitFade30:
        tickStateInitFade30(dt);
        break;
    case kStateFade30:
        tickStateFade30(dt);
        break;
    case kStateInitFade0:
        tickStateInitFade0(dt);
        break;
    case kStateFade0:
        tickStateFade0(dt);
        break;
    default:
        break;
    }
}

void TalkNodeChar::tickStateInitShow(float /*dt*/) {
    m_state = kStateShow;
}

void TalkNodeChar::tickStateShow(float dt) {
    // The widest figures are still sliding when they report idle.
    if (CountDown(m_timer, dt)) m_state = kStateIdle;
}

void TalkNodeChar::tickStateInitHide(float /*dt*/) {
    if (m_isHideWithSound) MyAPI::PlayEffectAsync(kSoundPopUp, false);
    // A figure sent off mid-entrance leaves from where it stands.
    m_sprite->stopAllActions();
    // The target lies a full width plus 8 beyond the edge and the move is measured from the
    // current x, so the exit can start anywhere: visitor 5 at 80 moves -(240 + 8 + 80) = -328 to
    // -248, the main character at 260 moves 120 + 8 + 60 = 188 to 448.
    const float x = m_sprite->getPosition().x;
    const float w = m_sprite->getTextureRect().size.width;
    float move = 0;
    if (m_slot == kSlotVisitor)
        move = -(w + kExitMargin + x);
    else
        move = w + kExitMargin + (kStageRight - x);
    const float distance = std::abs(move);
    m_sprite->runAction(engine::EaseOut::create(
        engine::MoveBy::create(distance / kSlideSpeed, engine::Vec2(move, 0)), kSlideEaseRate));
    m_timer = kHideSeconds;
    m_state = kStateHide;
}

void TalkNodeChar::tickStateHide(float dt) {
    if (CountDown(m_timer, dt)) m_state = kStateWaitDelete;
}

// Starts from 0 because the fades count up in the same timer that the entrance counted down.
void TalkNodeChar::tickStateInitFade30(float /*dt*/) {
    m_timer = 0;
    m_state = kStateFade30;
}

void TalkNodeChar::tickStateFade30(float dt) {
    const float a = StepFade(dt);
    m_sprite->setOpacity(ToOpacity(1 - kFade30Drop * a));
    if (a >= 1) m_state = kStateIdle;
}

void TalkNodeChar::tickStateInitFade0(float /*dt*/) {
    m_timer = 0;
    m_state = kStateFade0;
}

// Takes over at 0.3, where the other fade ends; a figure that is still opaque drops to about 30 %
// on the first tick.
void TalkNodeChar::tickStateFade0(float dt) {
    const float a = StepFade(dt);
    m_sprite->setOpacity(ToOpacity(kFade0Start - kFade0Start * a));
    if (a >= 1) m_state = kStateIdle;
}

// The cap makes the last step exactly 1 however long the frame was, so the callers' a >= 1 test
// does end the fade.
float TalkNodeChar::StepFade(float dt) {
    m_timer = std::min(m_timer + dt, kFadeSeconds);
    return m_timer / kFadeSeconds;
}
