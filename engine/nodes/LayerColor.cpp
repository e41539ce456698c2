/*
 * Draws a rectangle of one colour as an untextured quad. The colour's alpha is stored apart as the
 * opacity and joined to it again when drawing.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"

namespace engine {

bool LayerColor::init(const Color4B& color) {
    Size win = Director::shared()->getWinSize();
    return init(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    Layer::init();
    m_color = Color3B(color.r, color.g, color.b);
    m_opacity = color.a;
    // Must follow Layer::init, which sets the full design size.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (m_opacity == 0) return;
    const Size& s = getContentSize();
    addTexturedQuad(list, nullptr, Rect(), Rect(0, 0, s.width, s.height), nodeToWorld,
                    Color4B(m_color.r, m_color.g, m_color.b, m_opacity), m_blend);
}

} // namespace engine
