/*
 * Shows a television with a light whose opacity flickers at random intervals. tick advances a
 * small state machine by at most one step per call: wait, dim once or twice, restore full light,
 * start over. m_flickerTime counts down while waiting and up while dimming. The setters store
 * their value and pass it on to the sprites in the batch.
 */
#include "game/main/BackTVNode.h"

#include "commonlib/GameRandom.h"
#include "game/common/Pictures.h"

#include <algorithm>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr int kZOrder = 0;

const engine::Rect kLightRect(0, 98, 152, 150);
const engine::Point kLightAnchor(0.5f, 0);
// Half the television's height of 48 below the origin; anchored at its bottom centre, the light
// rises from there.
const engine::Point kLightPos(0, -24);
const engine::Rect kTVRect(168, 104, 96, 48);
const engine::Point kTVPos(0, 0);
constexpr uint8_t kInitialOpacity = 255;

// The wait before a flicker: 1 to 20 twentieths of a second.
constexpr int kWaitChoices = 20;
constexpr float kWaitUnit = 0.05f;
// Each dimming falls from full light by up to half over 0.15 s, then the light is full again.
constexpr int kSingleChoices = 2;
constexpr float kDimSeconds = 0.15f;
constexpr float kDimDepth = 128;
constexpr uint8_t kLightFull = 255;

// The order matters: tick moves on with ++, so each dimming must directly follow its init step,
// and the first dimming must lead into the last one's init.
enum FlickerStep : int {
    kStepInitWait = 0,
    kStepWait = 1,
    kStepInitFirstDim = 2,
    kStepFirstDim = 3,
    kStepInitLastDim = 4,
    kStepLastDim = 5,
    kStepEnd = 6,
};

} // namespace

bool BackTVNode::init() {
    m_batch = engine::SpriteBatchNode::create(kCharPicture, kBatchCapacity);
    if (!m_batch) return false;
    addChild(m_batch, kZOrder);

    m_light = engine::Sprite::createWithTexture(m_batch->getTexture(), kLightRect);
    m_light->setAnchorPoint(kLightAnchor);
    m_light->setPosition(kLightPos);
    m_batch->addChild(m_light, kZOrder);

    engine::Sprite* tv = engine::Sprite::createWithTexture(m_batch->getTexture(), kTVRect);
    tv->setPosition(kTVPos);
    m_batch->addChild(tv, kZOrder);

    // Must come after both sprites are in the batch, since it reaches them through the batch's
    // children.
    setOpacity(kInitialOpacity);
    return true;
}

void BackTVNode::tick(float dt) {
    switch (m_flickerStep) {
    case kStepInitWait:
        m_flickerTime = float(GameRandom::Choice(kWaitChoices) + 1) * kWaitUnit;
        m_flickerStep = kStepWait;
        break;
    case kStepWait:
        m_flickerTime = std::max(m_flickerTime - dt, 0.0f);
        if (m_flickerTime > 0) break;
        // A double flicker dims twice; a single one only once.
        m_flickerStep = GameRandom::Choice(kSingleChoices) > 0 ? kStepInitLastDim : kStepInitFirstDim;
        break;
    case kStepInitFirstDim:
    case kStepInitLastDim:
        m_light->setOpacity(kLightFull);
        // The same member held the wait until now; dimming counts up from 0.
        m_flickerTime = 0;
        ++m_flickerStep;
        break;
    case kStepFirstDim:
    case kStepLastDim:
        m_flickerTime = std::min(m_flickerTime + dt, kDimSeconds);
        // Halfway, at 0.075 s, this gives 255 - 0.5 * 128 = 191, and at the end 127. The clamp
        // above keeps a long frame from going lower. The value is absolute and does not take
        // m_opacity into account.
        m_light->setOpacity(uint8_t(int(float(kLightFull) - m_flickerTime / kDimSeconds * kDimDepth)));
        if (m_flickerTime >= kDimSeconds) ++m_flickerStep;
        break;
    // Reached at kStepEnd, one tick after the darkest value was set, so that value lasts until the
    // next tick.
    default:
        m_light->setOpacity(kLightFull);
        m_flickerStep = kStepInitWait;
        break;
    }
}

// Without a batch nothing is visited, so the setters can be called before init and just store
// their value.
template <class Apply> void BackTVNode::ForEachSprite(Apply apply) {
    if (!m_batch) return;
    for (engine::Node* child : m_batch->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) apply(sprite);
}

void BackTVNode::setColor(const engine::Color3B& color) {
    m_color = color;
    ForEachSprite([&](engine::Sprite* sprite) { sprite->setColor(color); });
}

void BackTVNode::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    ForEachSprite([&](engine::Sprite* sprite) { sprite->setOpacity(opacity); });
}

void BackTVNode::setOpacityModifyRGB(bool value) {
    m_opacityModifyRGB = value;
    ForEachSprite([&](engine::Sprite* sprite) { sprite->setOpacityModifyRGB(value); });
}
