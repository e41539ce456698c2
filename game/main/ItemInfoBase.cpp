/*
 * Moves one floor item through its life with a state machine that the owner advances by calling
 * tick. Spawn leads through a high jump and a short bounce back to idle; Destroy leads through a
 * swaying star flight to the wait for deletion. Both only record targets and set an Init state,
 * and the next tick prepares the movement. The states share m_time, m_timeMax, m_posStart and
 * m_posTarget, so only one movement can run at a time.
 */
#include "game/main/ItemInfoBase.h"

#include "commonlib/GameRandom.h"
#include "commonlib/MyAPI.h"
#include "game/common/ItemInfoDefine.h"
#include "game/common/SoundCues.h"

#include <algorithm>
#include <cmath>

namespace {

// Pictures in "main_char.png": a texture index t is the 64 x 64 square at
// (272 + (t mod 10) x 64, (t div 10) x 64).
constexpr float kItemTextureLeft = 272;
constexpr float kItemTextureSide = 64;
constexpr int kItemTexturesPerRow = 10;
const engine::Rect kBoxRect(208, 0, 64, 64);
const engine::Rect kStarRect(912, 0, 64, 64);

constexpr int kSpriteZOrder = 0;

// Spawn jump: a big jump nine tenths of the way, then a small bounce onto the floor position.
constexpr float kSpawnWayFraction = 0.9f;
// This time is taken out of the duration given to Spawn, so that duration has to be longer than
// 0.1 s.
constexpr float kBoundSeconds = 0.1f;
constexpr float kSpawnJumpHeight = 128;
constexpr float kBoundJumpHeight = 16;
constexpr int kJumps = 1;

// Flight to the status bar.
constexpr float kFlightSeconds = 0.4f;
constexpr int kSwayDirChoices = 100;
constexpr int kSwayDirLeftMax = 50;
constexpr float kSwayWidthMax = 112;
constexpr float kSwaySpeed = 1.0f;
// A power below 1 makes the flight start fast and slow down: at half the time, 0.2 s, the star has
// covered about 0.63 of the way.
constexpr float kFlightTimePower = 2.0f / 3.0f;
constexpr float kSwayAngleFactor = 2.5f;
constexpr float kFlightScaleLoss = 0.9f;
constexpr int kStarZOrder = 10;

constexpr float kShowSeconds = 0.1f;
constexpr uint8_t kOpacityShown = 255;
constexpr uint8_t kOpacityHidden = 0;

} // namespace

engine::Rect ItemInfoBase::GetItemTextureRect(int type) {
    int index = ItemInfoDefine::GetTextureIndex(type);
    // Index 23, for example, is column 3 of row 2, so its square starts at x = 272 + 3 x 64 = 464
    // and y = 2 x 64 = 128.
    return {kItemTextureLeft + float(index % kItemTexturesPerRow) * kItemTextureSide,
            float(index / kItemTexturesPerRow) * kItemTextureSide, kItemTextureSide, kItemTextureSide};
}

ItemInfoBase* ItemInfoBase::create(engine::SpriteBatchNode* batch, int type, const engine::Point& position,
                                   bool isSilent, bool isBox, ItemInfoDelegate* delegate) {
    auto* item = new ItemInfoBase(batch, type, position, isSilent, isBox, delegate);
    item->Init();
    // The caller has to take its own reference to keep the item; having its sprite in the batch
    // does not keep the item alive.
    item->autorelease();
    return item;
}

ItemInfoBase::ItemInfoBase(engine::SpriteBatchNode* batch, int type, const engine::Point& position,
                           bool isSilent, bool isBox, ItemInfoDelegate* delegate)
    : m_batch(batch), m_posInit(position), m_type(type), m_isSilent(isSilent), m_isBox(isBox),
      m_delegate(delegate) {}

ItemInfoBase::~ItemInfoBase() {
    m_action = nullptr;
    // The parent holds the sprite too, so dropping only the item's reference would leave the
    // picture on screen.
    if (m_sprite) m_sprite->removeFromParentAndCleanup(true);
}

void ItemInfoBase::Init() {
    m_sprite = engine::Sprite::createWithTexture(m_batch->getTexture(),
                                                 m_isBox ? kBoxRect : GetItemTextureRect(m_type));
    m_sprite->setPosition(m_posInit);
    m_batch->addChild(m_sprite.get(), kSpriteZOrder);
}

bool ItemInfoBase::IsEnableTouchID(const engine::Touch* touch) const {
    // After touch A opens a box, A is refused until ClearTouchID, while another touch B is
    // accepted. Otherwise the finger that opened the box would pick up its content on the next
    // move.
    return m_touchID == nullptr || m_touchID != touch;
}

void ItemInfoBase::Destroy(const engine::Point& target, engine::Touch* touch) {
    // The first call on a box only swaps the picture and remembers the touch; the state stays as
    // it is, so a box opened in mid-jump still lands. With m_isBox now false, the next call starts
    // the flight.
    if (m_isBox) {
        m_isBox = false;
        m_touchID = touch;
        MyAPI::PlayEffectAsync(kSoundBoxOpen, false);
        m_sprite->setTextureRect(GetItemTextureRect(m_type));
        return;
    }
    MyAPI::PlayEffectAsync(kSoundPickUp, false);
    m_touchID = nullptr;
    m_posTarget = target;
    m_state = kStateInitDestroy;
}

void ItemInfoBase::Spawn(const engine::Point& target, float duration) {
    if (m_isSilent) {
        // The state stays idle and m_posTarget is not set; GetRestPosition still answers correctly
        // because it reads the sprite's position when no landing is running.
        m_sprite->setPosition(target);
        return;
    }
    m_posTarget = target;
    m_posStart = m_sprite->getPosition();
    m_timeMax = duration;
    m_state = kStateInitSpawn;
}

void ItemInfoBase::SetZOrder(int zOrder) {
    // The star flies in front of everything until it is removed.
    if (m_state == kStateDestroy) return;
    if (engine::Node* parent = m_sprite->getParent()) parent->reorderChild(m_sprite.get(), zOrder);
}

engine::Point ItemInfoBase::GetPosition() const {
    return m_sprite->getPosition();
}

engine::Size ItemInfoBase::GetTextureSize() const {
    return m_sprite->getContentSize();
}

void ItemInfoBase::Show(bool show) {
    m_sprite->runAction(engine::FadeTo::create(kShowSeconds, show ? kOpacityShown : kOpacityHidden));
}

void ItemInfoBase::tick(float dt) {
    switch (m_state) {
    case kStateInitSpawn:
        tickStateInitSpawn(dt);
        break;
    case kStateSpawn:
        tickStateSpawn(dt);
        break;
    case kStateInitBound:
        tickStateInitBound(dt);
        break;
    case kStateBound:
        tickStateBound(dt);
        break;
    case kStateInitDestroy:
        tickStateInitDestroy(dt);
        break;
    case kStateDestroy:
        tickStateDestroy(dt);
        break;
    default:
        break;
    }
}

void ItemInfoBase::StartJump(float duration, const engine::Point& goal, float height) {
    m_action = engine::JumpTo::create(duration, goal, height, kJumps);
    // The action is started by hand instead of being run by the node, so it advances only through
    // StepJump and stands still whenever the owner stops ticking.
    m_action->startWithTarget(m_sprite.get());
}

bool ItemInfoBase::StepJump(float dt) {
    // No action counts as a finished jump, so the state machine moves on instead of waiting
    // forever.
    if (!m_action) return true;
    m_action->step(dt);
    if (!m_action->isDone()) return false;
    m_action = nullptr;
    return true;
}

void ItemInfoBase::tickStateInitSpawn(float /*dt*/) {
    engine::Point way = m_posTarget - m_posStart;
    float distance = way.length();
    // The arguments are x, y, so the angle is measured from the y axis and sine belongs to x,
    // cosine to y. Offsets are cut to whole units: from (10, 20) with a way of (104, 52), nine
    // tenths is (93.6, 46.8) and the goal becomes (103, 66).
    float angle = std::atan2(way.x, way.y);
    engine::Point goal =
        m_posStart + engine::Point(float(int(std::sin(angle) * kSpawnWayFraction * distance)),
                                   float(int(std::cos(angle) * kSpawnWayFraction * distance)));
    // With a duration of 0.6 s, the big jump takes 0.5 s and the bounce the remaining 0.1 s.
    StartJump(m_timeMax - kBoundSeconds, goal, kSpawnJumpHeight);
    m_time = 0;
    m_state = kStateSpawn;
}

void ItemInfoBase::tickStateSpawn(float dt) {
    if (!StepJump(dt)) return;
    m_state = kStateInitBound;
    // Starts the bounce within the same frame, so the item does not hang for a frame at the
    // nine-tenths point.
    tick(0);
}

void ItemInfoBase::tickStateInitBound(float dt) {
    StartJump(kBoundSeconds, m_posTarget, kBoundJumpHeight);
    m_state = kStateBound;
    tick(dt);
}

void ItemInfoBase::tickStateBound(float dt) {
    if (StepJump(dt)) m_state = kStateIdle;
}

void ItemInfoBase::tickStateInitDestroy(float /*dt*/) {
    // Read from the sprite, not from the floor target, so an item picked up while still jumping
    // takes off from where it is seen.
    m_posStart = m_sprite->getPosition();
    m_time = 0;
    m_timeMax = kFlightSeconds;
    m_swayDir = GameRandom::Choice(kSwayDirChoices) <= kSwayDirLeftMax ? -1.0f : 1.0f;
    m_swaySpeed = kSwaySpeed;
    m_swayWidth = GameRandom::Uniform() * kSwayWidthMax;

    // The star flies above the room's other nodes, so it joins the batch's parent.
    engine::Node* parent = m_batch->getParent() ? m_batch->getParent() : m_batch;
    m_sprite->removeFromParentAndCleanup(true);
    m_sprite = engine::Sprite::createWithTexture(m_batch->getTexture(), kStarRect);
    m_sprite->setBlendFunc(engine::BlendFunc::additive());
    // The position is reused unchanged under the batch's parent, so the batch must sit at that
    // parent's origin, unscaled, for the star to appear where the item lay.
    m_sprite->setPosition(m_posStart);
    parent->addChild(m_sprite.get(), kStarZOrder);
    m_state = kStateDestroy;
}

void ItemInfoBase::tickStateDestroy(float dt) {
    // Capping the time lets t reach exactly 1, which the end test below relies on.
    m_time = std::min(m_time + dt, m_timeMax);
    float t = std::pow(m_time / m_timeMax, kFlightTimePower);
    engine::Point position = m_posStart + (m_posTarget - m_posStart) * t;
    // The sway is zero at both ends and stays on one side, as 2.5 x t never reaches pi. With a
    // width of 100 and t = 0.5 it is sin(1.25) x 100 x 0.5, about 47 units.
    position.x += std::sin(kSwayAngleFactor * t * m_swaySpeed) * m_swayWidth * (1 - t) * m_swayDir;
    m_sprite->setPosition(position);
    m_sprite->setScale(1 - kFlightScaleLoss * t);
    if (t < 1) return;
    // Set before the delegate is told, so the owner already finds the item waiting for deletion;
    // the item uses none of its fields after the call.
    m_state = kStateWaitDelete;
    if (m_delegate) m_delegate->ItemInfoDelegateEndDestroy(this);
}
