/*
 * Appends one command per call to a single vector, so the order of the calls is the drawing order
 * and a clip applies to the quads added after it.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void DrawList::addQuad(Texture2D* texture, const Vertex (&v)[4], BlendFunc blend) {
    DrawCommand& c = m_commands.emplace_back();
    c.kind = DrawCommand::Kind::Quad;
    c.texture = texture;
    c.blend = blend;
    std::copy(std::begin(v), std::end(v), c.v);
}

void DrawList::pushClip(const Rect& rect) {
    DrawCommand& c = m_commands.emplace_back();
    c.kind = DrawCommand::Kind::PushClip;
    c.clip = rect;
}

void DrawList::popClip() {
    m_commands.emplace_back().kind = DrawCommand::Kind::PopClip;
}

} // namespace engine
