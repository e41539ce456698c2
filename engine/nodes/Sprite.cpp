/*
 * Cuts a rectangle out of a texture and draws it as one quad over the node's content area. The
 * size first follows the rectangle, but draw reads the content size, so changing that alone
 * stretches the picture. draw passes its state to addTexturedQuad, a free function that needs no
 * sprite.
 */
#include "engine/nodes/Sprite.h"

#include "engine/render/DrawList.h"

#include <cassert>
#include <utility>

namespace engine {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::create(const std::string& filename) {
    return createWithTexture(TextureCache::shared()->addImage(filename));
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createWithTexture(TextureCache::shared()->addImage(filename), rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // A null texture yields a null sprite, so callers of the filename versions must be ready for
    // null too.
    if (!texture) return nullptr;
    Size s = texture->getContentSize();
    return createWithTexture(texture, Rect(0, 0, s.width, s.height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    return createAutoreleased<Sprite>(texture, rect);
}

bool Sprite::init(Texture2D* texture, const Rect& rect) {
    m_texture = texture;
    setTextureRect(rect);
    return true;
}

// Leaves the rectangle and the content size as they were.
void Sprite::setTexture(Texture2D* texture) {
    m_texture = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    setContentSize(rect.size);
}

void addTexturedQuad(DrawList& list, Texture2D* texture, const Rect& tr, const Rect& local,
                     const AffineTransform& toWorld, Color4B color, BlendFunc blend, bool flipX, bool flipY) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture) {
        Size ts = texture->getContentSize();
        // In a 100 by 50 texture the rectangle (10, 5, 20, 10) gives 0.1 to 0.3 for both u and v.
        u0 = tr.minX() / ts.width;
        u1 = tr.maxX() / ts.width;
        v0 = tr.minY() / ts.height; // top of the cut-out
        v1 = tr.maxY() / ts.height;
    }
    // Flipping swaps only the texture coordinates; the corners stay where they are.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    Vertex v[4];
    // Local y points up and texture v down, so the bottom corners take v1.
    v[0] = {toWorld.apply({local.minX(), local.minY()}), u0, v1, color};
    v[1] = {toWorld.apply({local.maxX(), local.minY()}), u1, v1, color};
    v[2] = {toWorld.apply({local.minX(), local.maxY()}), u0, v0, color};
    v[3] = {toWorld.apply({local.maxX(), local.maxY()}), u1, v0, color};
    list.addQuad(texture, v, blend);
}

void Sprite::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (!m_texture || m_opacity == 0) return;
    const Size& cs = getContentSize();
    addTexturedQuad(list, m_texture.get(), m_rect, Rect(0, 0, cs.width, cs.height), nodeToWorld,
                    Color4B(m_color.r, m_color.g, m_color.b, m_opacity), m_blend, m_flipX, m_flipY);
}

} // namespace engine
