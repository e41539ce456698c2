// A textured quad cut from a picture by an atlas rectangle in points (x, y from the top).
#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/Node.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace engine {

class Sprite : public Node, public RGBAProtocol {
public:
    // The whole picture.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    bool init(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture);
    // Changes the cut-out; the content size follows the rectangle.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }
    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    BlendFunc getBlendFunc() const { return m_blend; }

    void setColor(const Color3B& color) override { m_color = color; }
    Color3B getColor() const override { return m_color; }
    void setOpacity(uint8_t opacity) override { m_opacity = opacity; }
    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool value) override { m_opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

    Sprite();

protected:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_flipX = false, m_flipY = false;
    BlendFunc m_blend;
    Color3B m_color;
    uint8_t m_opacity = 255;
    bool m_opacityModifyRGB = true;
};

// Emits one quad of a texture rectangle (points) over a local rectangle, transformed to the world.
void addTexturedQuad(DrawList& list, Texture2D* texture, const Rect& textureRect, const Rect& local,
                     const AffineTransform& toWorld, Color4B color, BlendFunc blend, bool flipX = false,
                     bool flipY = false);

} // namespace engine
