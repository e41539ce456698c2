// A layer filled with one colour.
#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/Layer.h"

namespace engine {

// Keeps the colour, opacity and blend function of a filled layer, with colour and opacity
// reachable through RGBAProtocol. The colour carries no alpha; transparency lives in the separate
// opacity, so setting one leaves the other alone. The setters only store their values and trigger
// no drawing themselves.
class LayerColor : public Layer, public RGBAProtocol {
public:
    static LayerColor* create(const Color4B& color) { return createAutoreleased<LayerColor>(color); }
    static LayerColor* create(const Color4B& color, float width, float height) {
        return createAutoreleased<LayerColor>(color, width, height);
    }
    // Called without a colour, the layer is initialised as black with zero alpha.
    bool init() override { return init(Color4B(0, 0, 0, 0)); }
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void setColor(const Color3B& color) override { m_color = color; }
    Color3B getColor() const override { return m_color; }
    void setOpacity(uint8_t opacity) override { m_opacity = opacity; }
    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool value) override { m_opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

private:
    Color3B m_color;
    uint8_t m_opacity = 255;
    bool m_opacityModifyRGB = false;
    BlendFunc m_blend;
};

} // namespace engine
