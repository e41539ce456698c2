/*
 * Turns draw lists into batched SDL_RenderGeometry calls, for a window or for a surface in memory.
 * Both render and renderOffscreen choose a target, clear it and hand the list to drawList, which
 * converts each quad to pixels, clips it and gathers it into the shared vertex and index vectors.
 * Those are emptied by flush whenever texture, blend or device clip changes, and once more at the
 * end, so no quad carries over into the next list. A frame is shown only by present, and readFrame
 * belongs between render and present, since SDL does not keep the back buffer's contents after
 * presenting.
 */
#include "engine/render/sdl/SdlRenderBackend.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Cached pictures and texts can outlive the renderer that uploaded them (a test boots a new one),
// and destroying a renderer frees its textures: a texture left behind is only forgotten.
class SdlTexture : public TextureHandle {
public:
    SdlTexture(SDL_Texture* t, std::shared_ptr<const bool> rendererAlive)
        : texture(t), m_rendererAlive(std::move(rendererAlive)) {}
    ~SdlTexture() override {
        // The flag is shared with the backend, so it can still be read here after the backend
        // itself is gone.
        if (*m_rendererAlive) SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture;

private:
    std::shared_ptr<const bool> m_rendererAlive;
};

SDL_BlendMode toSdl(BlendFunc blend) {
    // Textures are kept with straight alpha, so the additive (1, 1) of premultiplied pictures
    // is SDL's add mode (src * srcAlpha + dst), and the normal blend is SDL's blend mode.
    if (blend.dst == BlendFactor::One) return SDL_BLENDMODE_ADD;
    // The destination factor was tested first, so (One, One) never gets here; only (One, Zero), a
    // plain overwrite, turns blending off.
    if (blend.src == BlendFactor::One && blend.dst == BlendFactor::Zero) return SDL_BLENDMODE_NONE;
    return SDL_BLENDMODE_BLEND;
}

// Rounds the edges rather than the size, so two clips sharing an edge meet on the same pixel:
// edges at 10.4 and 20.5 become 10 and 21, a width of 11. The y axis flips on the way, which is
// why maxY gives the top. An inverted rectangle gets size 0, not a negative one.
SDL_Rect toPixelRect(const Rect& r, const Viewport& v) {
    Vec2 a = v.toPixels({r.minX(), r.maxY()}); // top left in pixels
    Vec2 b = v.toPixels({r.maxX(), r.minY()});
    int x0 = int(std::floor(a.x + 0.5f)), y0 = int(std::floor(a.y + 0.5f));
    int x1 = int(std::floor(b.x + 0.5f)), y1 = int(std::floor(b.y + 0.5f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    // Rectangles that do not overlap give an empty one, and whatever is nested inside it stays
    // empty too.
    if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
    return out;
}

} // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createForWindow(SDL_Window* window, bool vsync) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    b->m_renderer = SDL_CreateRenderer(window, -1, flags);
    // The second attempt drops every flag, so a software renderer comes without the vsync request.
    if (!b->m_renderer) b->m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!b->m_renderer) {
        std::fprintf(stderr, "engine: cannot create a renderer: %s\n", SDL_GetError());
        return nullptr;
    }
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createHeadless(int width, int height) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    // At least 1x1, so a zero or negative size still gives a surface to draw on.
    b->m_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                  SDL_PIXELFORMAT_RGBA32);
    if (!b->m_surface) return nullptr;
    b->m_renderer = SDL_CreateSoftwareRenderer(b->m_surface);
    if (!b->m_renderer) {
        std::fprintf(stderr, "engine: cannot create a software renderer: %s\n", SDL_GetError());
        // Dropping the half-built backend frees the surface through its destructor.
        return nullptr;
    }
    return b;
}

std::unique_ptr<RenderBackend> createHeadlessRenderBackend(int pixelWidth, int pixelHeight) {
    return SdlRenderBackend::createHeadless(pixelWidth, pixelHeight);
}

// The order matters: the flag is cleared first so that textures outliving the backend do not
// destroy what the renderer is about to free, and the surface goes last because the software
// renderer draws into it.
SdlRenderBackend::~SdlRenderBackend() {
    *m_alive = false;
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

std::unique_ptr<TextureHandle> SdlRenderBackend::createTexture(const Image& image, bool nearest) {
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) {
        std::fprintf(stderr, "engine: cannot create a %dx%d texture: %s\n", image.width, image.height,
                     SDL_GetError());
        return nullptr;
    }
    // The pitch assumes rows without padding, four bytes a pixel.
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return std::make_unique<SdlTexture>(t, m_alive);
}

void SdlRenderBackend::setTextureFilter(TextureHandle& texture, bool nearest) {
    // The cast is unchecked: the handle must come from an SDL backend's createTexture.
    SDL_SetTextureScaleMode(static_cast<SdlTexture&>(texture).texture,
                            nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

Size SdlRenderBackend::frameSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {float(w), float(h)};
}

// Draws what has been gathered, with the state it was gathered under, and empties the vectors
// while keeping their capacity. An untextured batch takes its blend from the renderer's draw mode,
// a textured one from the texture, so the mode is set on whichever applies.
void SdlRenderBackend::flush(SDL_Texture* texture, BlendFunc blend) {
    if (m_vertices.empty()) return;
    SDL_BlendMode mode = toSdl(blend);
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(m_renderer, mode);
    SDL_RenderGeometry(m_renderer, texture, m_vertices.data(), int(m_vertices.size()), m_indices.data(),
                       int(m_indices.size()));
    m_vertices.clear();
    m_indices.clear();
}

namespace {

// Cuts an axis-aligned quad (in pixels) to a clip rectangle, moving its texture coordinates with
// it. False when nothing is left. SDL's software renderer misplaces clipped geometry, so clipping
// is done here for the quads every scrolled list is made of.
bool clipAxisAligned(SDL_Vertex (&q)[4], const SDL_Rect& clip) {
    // q: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right (pixel y grows downwards).
    float x0 = q[0].position.x, x1 = q[1].position.x, yTop = q[2].position.y, yBottom = q[0].position.y;
    float cx0 = float(clip.x), cx1 = float(clip.x + clip.w), cy0 = float(clip.y),
          cy1 = float(clip.y + clip.h);
    // A mirrored quad has x0 greater than x1, so the outside test needs sorted edges. The clamping
    // below uses the unsorted ones and so keeps the mirroring.
    float lo = std::min(x0, x1), hi = std::max(x0, x1), top = std::min(yTop, yBottom),
          bottom = std::max(yTop, yBottom);
    if (hi <= cx0 || lo >= cx1 || bottom <= cy0 || top >= cy1) return false;
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float nx0 = std::clamp(x0, cx0, cx1), nx1 = std::clamp(x1, cx0, cx1);
    float ny0 = std::clamp(yTop, cy0, cy1), ny1 = std::clamp(yBottom, cy0, cy1);
    float u0 = q[0].tex_coord.x, u1 = q[1].tex_coord.x, vTop = q[2].tex_coord.y, vBottom = q[0].tex_coord.y;
    // The texture moves by the same share as the edge: for x 0 to 100 with u 0 to 1 and a clip
    // from 25 to 75, u becomes 0.25 to 0.75. A quad without width keeps its own u, avoiding a
    // division by zero.
    float nu0 = x1 != x0 ? lerp(u0, u1, (nx0 - x0) / (x1 - x0)) : u0;
    float nu1 = x1 != x0 ? lerp(u0, u1, (nx1 - x0) / (x1 - x0)) : u1;
    float nvTop = yBottom != yTop ? lerp(vTop, vBottom, (ny0 - yTop) / (yBottom - yTop)) : vTop;
    float nvBottom = yBottom != yTop ? lerp(vTop, vBottom, (ny1 - yTop) / (yBottom - yTop)) : vBottom;
    q[0].position = {nx0, ny1};
    q[1].position = {nx1, ny1};
    q[2].position = {nx0, ny0};
    q[3].position = {nx1, ny0};
    q[0].tex_coord = {nu0, nvBottom};
    q[1].tex_coord = {nu1, nvBottom};
    q[2].tex_coord = {nu0, nvTop};
    q[3].tex_coord = {nu1, nvTop};
    return true;
}

// Edges meant to lie on a pixel boundary arrive a rounding error off it (524.99994 for 525), and
// the software rasterizer then leaves the column between two abutting quads unfilled.
float onWholePixel(float p) {
    const float whole = std::round(p);
    // Only tiny errors are snapped; a position meant to be fractional, such as 10.25, stays where
    // it is.
    return std::abs(p - whole) < 1.0f / 256 ? whole : p;
}

// Exact comparison, so a slight tilt fails it, and so does a quarter turn, whose bottom corners
// differ in y. Mirrored quads pass.
bool isAxisAligned(const SDL_Vertex (&q)[4]) {
    return q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
           q[0].position.x == q[2].position.x && q[1].position.x == q[3].position.x;
}

} // namespace

void SdlRenderBackend::drawList(const DrawList& list, const Viewport& viewport, int targetW, int targetH) {
    // The whole target sits at the bottom and is never popped, so back() is always valid and a
    // size above 1 means a clip is in force.
    std::vector<SDL_Rect> clips{{0, 0, targetW, targetH}};
    SDL_RenderSetClipRect(m_renderer, nullptr);
    bool deviceClip = false;
    SDL_Rect deviceRect{};
    SDL_Texture* current = nullptr;
    BlendFunc currentBlend;
    for (const DrawCommand& c : list.commands()) {
        if (c.kind != DrawCommand::Kind::Quad) {
            if (c.kind == DrawCommand::Kind::PushClip)
                clips.push_back(intersect(clips.back(), toPixelRect(c.clip, viewport)));
            else if (clips.size() > 1)
                clips.pop_back();
            continue;
        }
        SDL_Texture* texture = nullptr;
        if (c.texture) {
            TextureHandle* handle = c.texture->handleFor(*this);
            // Without a handle the quad is left out, and the batch being gathered is not
            // disturbed.
            if (!handle) continue;
            texture = static_cast<SdlTexture*>(handle)->texture;
        }
        SDL_Vertex q[4];
        for (int i = 0; i < 4; ++i) {
            const Vertex& v = c.v[i];
            Vec2 p = viewport.toPixels(v.position);
            q[i].position = {onWholePixel(p.x), onWholePixel(p.y)};
            q[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
            q[i].tex_coord = {v.u, v.v};
        }
        bool clipped = clips.size() > 1;
        // Rotated or skewed quads cannot be cut by moving their corners, so they use SDL's clip
        // rectangle instead.
        bool needDeviceClip = clipped && !isAxisAligned(q);
        if (clipped && !needDeviceClip && !clipAxisAligned(q, clips.back())) continue;
        // Quads already cut carry their clip in their vertices, so a change of clip between them
        // does not break the batch. Only a switch to or from the device clip, or a different
        // device rectangle, does.
        bool clipChanged =
            needDeviceClip != deviceClip || (needDeviceClip && !SDL_RectEquals(&deviceRect, &clips.back()));
        if (texture != current || !(c.blend == currentBlend) || clipChanged) {
            // Must come before any state changes: the gathered quads belong to the old texture,
            // blend and clip.
            flush(current, currentBlend);
            current = texture;
            currentBlend = c.blend;
            if (needDeviceClip) {
                deviceRect = clips.back();
                SDL_RenderSetClipRect(m_renderer, &deviceRect);
            } else if (deviceClip) {
                SDL_RenderSetClipRect(m_renderer, nullptr);
            }
            deviceClip = needDeviceClip;
        }
        int base = int(m_vertices.size());
        for (const SDL_Vertex& v : q)
            m_vertices.push_back(v);
        // Two triangles sharing the edge between corners 1 and 2; the second quad of a batch has
        // base 4 and adds 4, 5, 6, 5, 7, 6.
        for (int i : {0, 1, 2, 1, 3, 2})
            m_indices.push_back(base + i);
    }
    flush(current, currentBlend);
    // A clip left by a rotated quad must not reach later drawing with this renderer.
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

void SdlRenderBackend::render(const DrawList& list, const Viewport& viewport, Color4B clear) {
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
    Size s = frameSize();
    drawList(list, viewport, int(s.width), int(s.height));
}

void SdlRenderBackend::present() {
    SDL_RenderPresent(m_renderer);
}

// Reads whichever target is bound. No area is given, so all of it is copied, and w and h must be
// its real size for the rows to fit the buffer. The old contents of out are replaced even when
// reading fails.
bool SdlRenderBackend::readPixels(int w, int h, Image& out) {
    out = Image(w, h);
    return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
}

bool SdlRenderBackend::readFrame(Image& out) {
    Size s = frameSize();
    return readPixels(int(s.width), int(s.height), out);
}

// Draws into a temporary texture of the viewport's size, independent of the frame's size. When
// that texture cannot be made, out is left untouched.
bool SdlRenderBackend::renderOffscreen(const DrawList& list, const Viewport& viewport, Color4B clear,
                                       Image& out) {
    int w = viewport.pixelWidth, h = viewport.pixelHeight;
    SDL_Texture* target =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return false;
    SDL_SetRenderTarget(m_renderer, target);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
    drawList(list, viewport, w, h);
    // Read while the texture is still the target; afterwards the same call would read the frame.
    bool ok = readPixels(w, h, out);
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_DestroyTexture(target);
    return ok;
}

} // namespace engine
