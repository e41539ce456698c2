// The OpenGL ES 2.0 render backend: draws on whatever GL context is current on the calling thread
// (a phone's GL thread, an SDL GLES window, WebGL, an EGL pbuffer in tests). It creates no context
// and knows no window system; the owner of the context swaps buffers (the present hook).
//
// One shader pair draws every quad: a texture (a white texel for flat colours) times the vertex
// colour. Quads are gathered into one vertex buffer per run of the same texture, blend and clip.
#pragma once

#include "engine/render/RenderBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Gles2RenderBackend : public RenderBackend {
public:
    // Needs a current GL ES 2 context; the frame is the default framebuffer of frameWidth x
    // frameHeight pixels. Null (with a message) when the context cannot compile the shaders.
    static std::unique_ptr<Gles2RenderBackend> create(int frameWidth, int frameHeight);
    ~Gles2RenderBackend() override;

    std::unique_ptr<TextureHandle> createTexture(const Image& image, bool nearest) override;
    void setTextureFilter(TextureHandle& texture, bool nearest) override;
    Size frameSize() const override { return {float(m_frameWidth), float(m_frameHeight)}; }
    void render(const DrawList& list, const Viewport& viewport, Color4B clear) override;
    void present() override;
    bool readFrame(Image& out) override;
    bool renderOffscreen(const DrawList& list, const Viewport& viewport, Color4B clear, Image& out) override;
    void invalidateTextures() override { contextLost(); }

    // The context was destroyed (and maybe a new one made current): every GL name this backend or
    // its textures held is gone. Nothing is deleted; shaders and buffers are made again and
    // textures upload again on the next draw.
    void contextLost();
    // The window or surface changed size.
    void setFrameSize(int width, int height);
    // Swaps the window's buffers after a frame (SDL); none where the host swaps (Android).
    void setPresentHook(std::function<void()> hook) { m_presentHook = std::move(hook); }

    // The context's GL version and renderer, as the driver names them.
    static std::string describeContext();

    // Quads drawn and draw calls made by the last list (for tests and benchmarks).
    size_t lastQuadCount() const { return m_lastQuads; }
    size_t lastDrawCalls() const { return m_lastDrawCalls; }

    // Shared with the textures: they delete their GL names only while the context that made
    // them is still the one in use.
    struct ContextState {
        bool alive = true;
        unsigned epoch = 0;
    };

private:
    Gles2RenderBackend(int frameWidth, int frameHeight);
    bool ensureObjects();
    void releaseObjects();
    void drawList(const DrawList& list, const Viewport& viewport, int targetW, int targetH);
    void flush();
    bool readPixels(int w, int h, Image& out);

    struct GlVertex {
        float x, y, u, v;
        float u0, v0, u1, v1; // where the quad may sample
        uint8_t r, g, b, a;
    };

    int m_frameWidth, m_frameHeight;
    std::shared_ptr<ContextState> m_state = std::make_shared<ContextState>();
    std::function<void()> m_presentHook;
    // GL names, 0 until made in the current context.
    unsigned m_program = 0, m_vertexBuffer = 0, m_indexBuffer = 0, m_whiteTexture = 0;
    int m_locTarget = -1, m_locTexture = -1;
    int m_attrPosition = -1, m_attrTexCoord = -1, m_attrColor = -1, m_attrTexClamp = -1;

    // The run being gathered.
    std::vector<GlVertex> m_vertices;
    unsigned m_runTexture = 0;
    BlendFunc m_runBlend;
    size_t m_lastQuads = 0, m_lastDrawCalls = 0;
};

} // namespace engine
