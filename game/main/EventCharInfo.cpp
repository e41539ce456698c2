#include "game/main/EventCharInfo.h"

#include "commonlib/GameRandom.h"
#include "engine/core/Director.h"
#include "game/common/CharInfoDefine.h"

#include <algorithm>
#include <cmath>

namespace {

const engine::Point kAnchorFeet(0.5f, 0);
constexpr int kSpriteZOrder = 0;

// Placement and move area, y from the top of the screen.
constexpr float kStartTop = 120;
constexpr int kStartRows = 120;
// The top of the picture stays at least this far below the screen's top edge.
constexpr float kTopMargin = 48;
constexpr float kMoveAreaTop = 120;
constexpr float kMoveAreaHeight = 120;

// Waiting between walks: 1.0 to 2.0 s in tenths, then 1 to 4 moves.
constexpr float kWaitMin = 1.0f;
constexpr int kWaitTenths = 11;
constexpr float kWaitTenth = 0.1f;
constexpr int kMoveCountChoices = 4;

// One move: a random direction and a short distance, each retry a little farther.
constexpr int kAngleChoices = 360;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kDistanceChoices = 32;
constexpr int kDistanceMin = 16;
constexpr int kDistancePerRetry = 2;
constexpr float kSecondsPerUnit = 0.03125f;
constexpr float kTargetStripHeight = 2;
// Where a move must not end: around the main character's feet (y from the top).
const engine::Rect kMainCharRect(130, 200, 60, 40);
// A picture wider than the floor beside the main character would never find a target; past this
// many attempts the last one is taken.
constexpr int kMaxTargetAttempts = 100;

constexpr float kEasePower = 1.5f;

float ScreenHeight() {
    return engine::Director::shared()->getWinSize().height;
}

// Design coordinates and (x, y from the top) are each other's mirror.
engine::Point FlipY(const engine::Point& p) {
    return {p.x, ScreenHeight() - p.y};
}

// Ease in and out: slow at both ends, half way at half time.
float EaseInOut(float u) {
    return u < 1 ? 0.5f * std::pow(u, kEasePower) : 1 - 0.5f * std::pow(2 - u, kEasePower);
}

} // namespace

EventCharInfo* EventCharInfo::create(engine::SpriteBatchNode* batch, int character) {
    auto* visitor = new EventCharInfo(batch, character);
    visitor->Init();
    visitor->autorelease();
    return visitor;
}

EventCharInfo::~EventCharInfo() {
    if (m_sprite) m_sprite->removeFromParentAndCleanup(true);
}

void EventCharInfo::Init() {
    m_sprite = engine::Sprite::createWithTexture(m_batch->getTexture(),
                                                 CharInfoDefine::GetTextureRectMainChar(m_charNo));
    m_sprite->setAnchorPoint(kAnchorFeet);
    m_batch->addChild(m_sprite.get(), kSpriteZOrder);
    float w = m_sprite->getContentSize().width;
    float h = m_sprite->getContentSize().height;
    float screenWidth = engine::Director::shared()->getWinSize().width;

    float x = float(GameRandom::Choice(int(screenWidth)));
    float y = float(GameRandom::Choice(kStartRows)) + kStartTop;
    x = std::clamp(x, w / 2, screenWidth - w / 2);
    if (y - h < kTopMargin) y += kTopMargin - (y - h);
    m_sprite->setPosition(FlipY({x, y}));

    m_moveArea = engine::Rect(w / 2, kMoveAreaTop, screenWidth - w, kMoveAreaHeight);
    if (kMoveAreaTop - h < kTopMargin) {
        float shift = kTopMargin - (kMoveAreaTop - h);
        m_moveArea.origin.y += shift;
        m_moveArea.size.height -= shift;
    }
    m_state = kStateInitMoveWait;
}

void EventCharInfo::tick(float dt) {
    switch (m_state) {
    case kStateInitMoveWait:
        tickStateInitMoveWait(dt);
        break;
    case kStateMoveWait:
        tickStateMoveWait(dt);
        break;
    case kStateInitMove:
        tickStateInitMove(dt);
        break;
    case kStateMove:
        tickStateMove(dt);
        break;
    default:
        break;
    }
}

void EventCharInfo::SetZOrder(int zOrder) {
    if (engine::Node* parent = m_sprite->getParent()) parent->reorderChild(m_sprite.get(), zOrder);
}

engine::Point EventCharInfo::GetPosition() const {
    return m_sprite->getPosition();
}

void EventCharInfo::tickStateInitMoveWait(float /*dt*/) {
    m_time = kWaitMin + float(GameRandom::Choice(kWaitTenths)) * kWaitTenth;
    m_moveCount = GameRandom::Choice(kMoveCountChoices) + 1;
    m_state = kStateMoveWait;
}

void EventCharInfo::tickStateMoveWait(float dt) {
    m_time -= dt;
    if (m_time > 0) return;
    m_time = 0;
    m_state = kStateInitMove;
}

void EventCharInfo::tickStateInitMove(float /*dt*/) {
    float w = m_sprite->getContentSize().width;
    engine::Point current = FlipY(m_sprite->getPosition());
    engine::Point target;
    for (int attempt = 0; attempt < kMaxTargetAttempts; ++attempt) {
        float angle = float(GameRandom::Choice(kAngleChoices)) * kRadiansPerDegree;
        int distance = GameRandom::Choice(kDistanceChoices) + kDistanceMin + kDistancePerRetry * attempt;
        target = current + engine::Point(float(int(std::sin(angle) * float(distance))),
                                         float(int(std::cos(angle) * float(distance))));
        target.x = std::clamp(target.x, m_moveArea.minX(), m_moveArea.maxX());
        target.y = std::clamp(target.y, m_moveArea.minY(), m_moveArea.maxY());
        m_timeMax = float(distance) * kSecondsPerUnit;
        engine::Rect strip(target.x - w / 2, target.y, w, kTargetStripHeight);
        if (!strip.intersects(kMainCharRect)) break;
    }
    m_posStart = m_sprite->getPosition();
    m_posTarget = FlipY(target);
    m_time = 0;
    m_state = kStateMove;
}

void EventCharInfo::tickStateMove(float dt) {
    m_time = std::min(m_time + dt, m_timeMax);
    float fraction = EaseInOut(2 * m_time / m_timeMax);
    m_sprite->setPosition(m_posStart + (m_posTarget - m_posStart) * fraction);
    if (fraction < 1) return;
    m_state = m_moveCount >= 2 ? kStateInitMove : kStateInitMoveWait;
    --m_moveCount;
}
