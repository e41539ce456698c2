// The main character standing in the middle of the room: it blinks now and then and sinks briefly
// when touched. Tints and fades of the node reach every sprite of its batch.
// Depends on the engine's sprites and MyAPI's sprite rectangle.
#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

class MainCharNode : public engine::Node, public engine::RGBAProtocol {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitSink = 1,
        kStateSink = 2,
    };
    enum BlinkFrame : int {
        kBlinkFrameOpen = 0,
        kBlinkFrameClosed = 1,
    };

    static MainCharNode* create() { return engine::createAutoreleased<MainCharNode>(); }
    bool init() override;

    void tick(float dt);
    // Only an idle character can be touched; `location` in the parent's (design) coordinates.
    bool IsTouchChar(const engine::Point& location) const;
    void PlayAnimeSink();

    int GetState() const { return m_state; }
    int GetBlinkFrame() const { return m_blinkFrame; }
    const engine::Sprite* GetBody() const { return m_body; }

    void setColor(const engine::Color3B& color) override;
    engine::Color3B getColor() const override { return m_color; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

private:
    void tickStateIdle(float dt);
    void tickStateInitSink(float dt);
    void tickStateSink(float dt);
    template <class Apply> void ForEachSprite(Apply apply);

    engine::SpriteBatchNode* m_batch = nullptr;
    engine::Sprite* m_body = nullptr;
    int m_state = kStateIdle;
    int m_sinkStep = 0;
    int m_blinkStep = 0;
    int m_blinkFrame = kBlinkFrameOpen;
    float m_sinkTime = 0;
    float m_blinkTime = 0;
    engine::Color3B m_color;
    uint8_t m_opacity = 255;
    bool m_opacityModifyRGB = true;
};
