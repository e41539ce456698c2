#include "engine/nodes/Scale9Sprite.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Moves slice edges (local coordinates along one axis) onto whole device pixels, so that slices
// meeting at a fractional pixel leave no hairline between them at scales like 2.25 or 3.375.
// `scale` and `origin` map local to world points, `pixels` and `offset` world points to pixels.
void snapToPixels(float (&edges)[4], float scale, float origin, float pixels, float offset) {
    if (scale == 0 || pixels <= 0) return;
    for (float& e : edges) {
        const float device = std::round(offset + (origin + e * scale) * pixels);
        e = ((device - offset) / pixels - origin) / scale;
    }
}

} // namespace

bool Scale9Sprite::init(Texture2D* texture, const Rect& rect, const Rect& centre) {
    if (!texture) return false;
    m_texture = texture;
    m_rect = rect;
    m_centre = centre;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(rect.size);
    return true;
}

void Scale9Sprite::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (m_opacity == 0) return;
    const Size& size = getContentSize();
    // Border widths in points; when the size is smaller than both borders they shrink evenly.
    float left = m_centre.minX(), right = m_rect.size.width - m_centre.maxX();
    float top = m_centre.minY(), bottom = m_rect.size.height - m_centre.maxY();
    float sx = std::min(1.0f, left + right > 0 ? size.width / (left + right) : 1.0f);
    float sy = std::min(1.0f, top + bottom > 0 ? size.height / (top + bottom) : 1.0f);
    // Columns and rows: texture x (from the rect's left), local x (from the node's left).
    const float tx[4] = {0, left, m_centre.maxX(), m_rect.size.width};
    float lx[4] = {0, left * sx, size.width - right * sx, size.width};
    const float ty[4] = {0, top, m_centre.maxY(), m_rect.size.height}; // from the top
    float ly[4] = {size.height, size.height - top * sy, bottom * sy, 0};
    if (nodeToWorld.b == 0 && nodeToWorld.c == 0) {
        const Viewport v = Director::shared()->viewport();
        snapToPixels(lx, nodeToWorld.a, nodeToWorld.tx, v.scale, v.offsetX);
        snapToPixels(ly, nodeToWorld.d, nodeToWorld.ty, v.scale, v.offsetY);
    }
    Color4B color(m_color.r, m_color.g, m_color.b, m_opacity);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect texRect(m_rect.minX() + tx[col], m_rect.minY() + ty[row], tx[col + 1] - tx[col],
                         ty[row + 1] - ty[row]);
            Rect local(lx[col], ly[row + 1], lx[col + 1] - lx[col], ly[row] - ly[row + 1]);
            if (texRect.size.width <= 0 || texRect.size.height <= 0 || local.size.width <= 0 ||
                local.size.height <= 0)
                continue;
            addTexturedQuad(list, m_texture.get(), texRect, local, nodeToWorld, color, BlendFunc::alpha());
        }
    }
}

} // namespace engine
