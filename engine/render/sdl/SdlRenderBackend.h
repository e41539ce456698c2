// The SDL2 render backend: a window's accelerated renderer, or a software renderer drawing into
// an off-screen surface for headless runs.
#pragma once

#include "engine/render/RenderBackend.h"

#include <SDL.h>

#include <memory>

namespace engine {

class SdlRenderBackend : public RenderBackend {
public:
    // Draws into the window with an accelerated renderer (falls back to software).
    static std::unique_ptr<SdlRenderBackend> createForWindow(SDL_Window* window, bool vsync);
    static std::unique_ptr<SdlRenderBackend> createHeadless(int width, int height);
    ~SdlRenderBackend() override;

    std::unique_ptr<TextureHandle> createTexture(const Image& image, bool nearest) override;
    void setTextureFilter(TextureHandle& texture, bool nearest) override;
    Size frameSize() const override;
    void render(const DrawList& list, const Viewport& viewport, Color4B clear) override;
    void present() override;
    bool readFrame(Image& out) override;
    bool renderOffscreen(const DrawList& list, const Viewport& viewport, Color4B clear, Image& out) override;
    void invalidateTextures() override { m_generation = nextGeneration(); }

    SDL_Renderer* renderer() const { return m_renderer; }

private:
    SdlRenderBackend() = default;
    void drawList(const DrawList& list, const Viewport& viewport, int targetW, int targetH);
    void flush(SDL_Texture* texture, BlendFunc blend);
    bool readPixels(int w, int h, Image& out);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr; // headless target, owned
    // False once the renderer, and with it every texture it made, is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace engine
