/*
 * Shows the main character as a shadow and a body sprite in one batch and animates the body from
 * tick. While idle it plays the blink table; PlayAnimeSink switches to a short squash, which
 * returns to idle by itself. The blink keeps its step and remaining time during the squash and
 * then carries on. init must have succeeded before tick is called, since the animations use the
 * body without checking it.
 */
#include "game/main/MainCharNode.h"

#include "commonlib/MyAPI.h"
#include "game/common/Pictures.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kBatchCapacity = 10;
constexpr int kZOrder = 0;

const engine::Rect kShadowRect(128, 72, 64, 24);
const engine::Point kShadowPos(0, -36);
const engine::Rect kBodyRect(0, 0, 64, 96);
// Anchored at its bottom edge, the body keeps its feet in place while squashed; at y = -48 the
// 96-high picture is centred on the node.
const engine::Point kBodyAnchor(0.5f, 0);
const engine::Point kBodyPos(0, -48);
constexpr uint8_t kInitialOpacity = 255;

// The blink: even steps show a frame (frame x 64 along the top row) for a time, odd steps wait it
// out; the row after the last step starts over.
struct BlinkStep {
    int frame;
    float seconds;
};
// The times add up to 6 s: one blink after 2.95 s, then a double blink. A real round is slightly
// longer, because ticks that show a frame or restart the table do not count their dt.
constexpr BlinkStep kBlinkSteps[] = {
    {MainCharNode::kBlinkFrameOpen, 2.95f},   // step 0
    {MainCharNode::kBlinkFrameClosed, 0.05f}, // step 2
    {MainCharNode::kBlinkFrameOpen, 2.85f},   // step 4
    {MainCharNode::kBlinkFrameClosed, 0.05f}, // step 6
    {MainCharNode::kBlinkFrameOpen, 0.05f},   // step 8
    {MainCharNode::kBlinkFrameClosed, 0.05f}, // step 10
};
constexpr int kBlinkStepCount = 2 * int(std::size(kBlinkSteps));

engine::Rect BodyFrameRect(int frame) {
    return {float(frame) * kBodyRect.size.width, kBodyRect.origin.y, kBodyRect.size.width,
            kBodyRect.size.height};
}

// The sink: squashed at once, then springing back over 0.2 s.
constexpr float kSinkScaleY = 0.8f;
constexpr float kSinkSeconds = 0.2f;
// The square root makes the recovery quick at first: after 0.05 s, b = sqrt(0.25) = 0.5 and the
// scale is already 0.9.
constexpr float kSinkPower = 0.5f;

} // namespace

bool MainCharNode::init() {
    m_batch = engine::SpriteBatchNode::create(kCharPicture, kBatchCapacity);
    if (!m_batch) return false;
    addChild(m_batch, kZOrder);

    engine::Sprite* shadow = engine::Sprite::createWithTexture(m_batch->getTexture(), kShadowRect);
    shadow->setPosition(kShadowPos);
    m_batch->addChild(shadow, kZOrder);

    m_body = engine::Sprite::createWithTexture(m_batch->getTexture(), kBodyRect);
    m_body->setAnchorPoint(kBodyAnchor);
    m_body->setPosition(kBodyPos);
    m_batch->addChild(m_body, kZOrder);

    // Has to follow the adding of the sprites, as it reaches only those already in the batch.
    setOpacity(kInitialOpacity);
    return true;
}

void MainCharNode::tick(float dt) {
    switch (m_state) {
    case kStateIdle:
        tickStateIdle(dt);
        break;
    case kStateInitSink:
        tickStateInitSink(dt);
        break;
    case kStateSink:
        tickStateSink(dt);
        break;
    default:
        break;
    }
}

void MainCharNode::tickStateIdle(float dt) {
    if (m_blinkStep >= kBlinkStepCount) {
        m_blinkStep = 0;
        return;
    }
    if (m_blinkStep % 2 == 0) {
        // Step 2, for example, takes entry 1, and the odd step 3 then waits out that entry's time.
        const BlinkStep& step = kBlinkSteps[m_blinkStep / 2];
        m_blinkFrame = step.frame;
        m_body->setTextureRect(BodyFrameRect(step.frame));
        m_blinkTime = step.seconds;
        ++m_blinkStep;
        return;
    }
    m_blinkTime = std::max(m_blinkTime - dt, 0.0f);
    if (m_blinkTime <= 0) ++m_blinkStep;
}

void MainCharNode::PlayAnimeSink() {
    // A call during a running squash starts it over from the beginning.
    m_state = kStateInitSink;
}

void MainCharNode::tickStateInitSink(float /*dt*/) {
    m_sinkStep = 0;
    m_state = kStateSink;
}

void MainCharNode::tickStateSink(float dt) {
    switch (m_sinkStep) {
    case 0:
        m_body->setScaleY(kSinkScaleY);
        m_sinkTime = 0;
        m_sinkStep = 1;
        break;
    case 1: {
        m_sinkTime = std::min(m_sinkTime + dt, kSinkSeconds);
        float b = std::pow(m_sinkTime / kSinkSeconds, kSinkPower);
        m_body->setScaleY(kSinkScaleY + (1 - kSinkScaleY) * b);
        if (b >= 1) m_sinkStep = 2;
        break;
    }
    default:
        m_state = kStateIdle;
        break;
    }
}

bool MainCharNode::IsTouchChar(const engine::Point& location) const {
    if (m_state != kStateIdle) return false;
    engine::Rect body = MyAPI::GetSpriteRect(m_body, false, 1.0f);
    // The sprite's rectangle is relative to this node, so adding the node's position makes the
    // test work in the parent's coordinates, which is what the location must be given in.
    body.origin = body.origin + getPosition();
    return body.containsPoint(location);
}

template <class Apply> void MainCharNode::ForEachSprite(Apply apply) {
    // Without a batch the setters still store their value and simply have no sprite to pass it to.
    if (!m_batch) return;
    for (engine::Node* child : m_batch->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) apply(sprite);
}

void MainCharNode::setColor(const engine::Color3B& color) {
    m_color = color;
    ForEachSprite([&](engine::Sprite* sprite) { sprite->setColor(color); });
}

void MainCharNode::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    ForEachSprite([&](engine::Sprite* sprite) { sprite->setOpacity(opacity); });
}

void MainCharNode::setOpacityModifyRGB(bool value) {
    m_opacityModifyRGB = value;
    ForEachSprite([&](engine::Sprite* sprite) { sprite->setOpacityModifyRGB(value); });
}
