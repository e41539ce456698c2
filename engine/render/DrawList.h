// What a frame draws: textured, tinted quads in drawing order, with clip rectangles around
// scrolled content. Built by visiting the node tree; turned into pixels by a RenderBackend.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <vector>

namespace engine {

class Texture2D;

struct Vertex {
    Vec2 position;      // design points
    float u = 0, v = 0; // 0..1 across the texture, v from the top
    Color4B color;
};

struct DrawCommand {
    enum class Kind : uint8_t { Quad, PushClip, PopClip };
    Kind kind = Kind::Quad;
    Texture2D* texture = nullptr; // null: a flat colour
    BlendFunc blend;
    Vertex v[4]; // bottom-left, bottom-right, top-left, top-right
    Rect clip;   // design points, for PushClip
};

class DrawList {
public:
    void addQuad(Texture2D* texture, const Vertex (&v)[4], BlendFunc blend);
    // Clips everything until the matching popClip to the rectangle (nested clips intersect).
    void pushClip(const Rect& rect);
    void popClip();
    void clear() { m_commands.clear(); }
    const std::vector<DrawCommand>& commands() const { return m_commands; }
    size_t size() const { return m_commands.size(); }

private:
    std::vector<DrawCommand> m_commands;
};

} // namespace engine
