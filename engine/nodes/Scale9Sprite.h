// A nine-slice sprite: the picture's corners keep their size, its edges and centre stretch to the
// preferred size. The centre region is given in points of the picture's rectangle.
#pragma once

#include "engine/nodes/Sprite.h"

namespace engine {

class Scale9Sprite : public Node, public RGBAProtocol {
public:
    static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& centre) {
        return createAutoreleased<Scale9Sprite>(TextureCache::shared()->addImage(filename), rect, centre);
    }
    bool init(Texture2D* texture, const Rect& rect, const Rect& centre);

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    const Rect& getCentreRegion() const { return m_centre; }
    const Rect& getRect() const { return m_rect; }
    Texture2D* getTexture() const { return m_texture.get(); }

    void setColor(const Color3B& color) override { m_color = color; }
    Color3B getColor() const override { return m_color; }
    void setOpacity(uint8_t opacity) override { m_opacity = opacity; }
    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool value) override { m_opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect, m_centre;
    Color3B m_color;
    uint8_t m_opacity = 255;
    bool m_opacityModifyRGB = true;
};

} // namespace engine
