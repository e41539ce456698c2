// The TV behind the main character, whose screen light flickers at random moments, once or twice.
// Tints and fades of the node reach every sprite of its batch.
// Depends on the engine's sprites and GameRandom.
#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

class BackTVNode : public engine::Node, public engine::RGBAProtocol {
public:
    static BackTVNode* create() { return engine::createAutoreleased<BackTVNode>(); }
    bool init() override;

    void tick(float dt);

    int GetFlickerStep() const { return m_flickerStep; }
    const engine::Sprite* GetLight() const { return m_light; }

    void setColor(const engine::Color3B& color) override;
    engine::Color3B getColor() const override { return m_color; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

private:
    template <class Apply> void ForEachSprite(Apply apply);

    engine::SpriteBatchNode* m_batch = nullptr;
    engine::Sprite* m_light = nullptr;
    int m_flickerStep = 0;
    // The wait before a flicker, then the time into each dimming.
    float m_flickerTime = 0;
    engine::Color3B m_color;
    uint8_t m_opacity = 255;
    bool m_opacityModifyRGB = true;
};
