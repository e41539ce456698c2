// The boundary between the engine and the graphics API. Nodes only build a DrawList; a backend
// (SDL2 here, GLES on a phone) owns textures on the device and turns lists into pixels.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

#include <memory>

namespace engine {

class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

// Where the design area lands in a target of pixelWidth x pixelHeight (show-all letterboxing).
struct Viewport {
    int pixelWidth = 0, pixelHeight = 0;
    float scale = 1;                // pixels per design point
    float offsetX = 0, offsetY = 0; // pixels from the target's left and bottom edges to the design area
    Vec2 toPixels(Vec2 design) const {
        return {offsetX + design.x * scale, float(pixelHeight) - (offsetY + design.y * scale)};
    }
    static Viewport showAll(int pixelWidth, int pixelHeight, Size design);
};

class RenderBackend {
public:
    RenderBackend() : m_generation(nextGeneration()) {}
    virtual ~RenderBackend() = default;
    virtual std::unique_ptr<TextureHandle> createTexture(const Image& image, bool nearest) = 0;
    virtual void setTextureFilter(TextureHandle& texture, bool nearest) = 0;
    // Size of the frame the backend draws into, in pixels.
    virtual Size frameSize() const = 0;
    // Draws a list into the frame over a cleared background. Borders outside the viewport stay
    // the clear colour.
    virtual void render(const DrawList& list, const Viewport& viewport, Color4B clear) = 0;
    virtual void present() = 0;
    // The pixels of the last rendered frame.
    virtual bool readFrame(Image& out) = 0;
    // Draws a list into an off-screen target of the given size and reads it back.
    virtual bool renderOffscreen(const DrawList& list, const Viewport& viewport, Color4B clear,
                                 Image& out) = 0;
    // The device lost its textures (a phone's GL context was recreated): forget them all.
    virtual void invalidateTextures() {}
    // Changes whenever invalidateTextures ran, so textures know to upload again. Unique across
    // backends too: a backend made where a destroyed one lived never takes its textures for its own.
    unsigned generation() const { return m_generation; }

protected:
    static unsigned nextGeneration();
    unsigned m_generation;
};

// Headless drawing into memory (software renderer); used by tests and --headless runs.
std::unique_ptr<RenderBackend> createHeadlessRenderBackend(int pixelWidth, int pixelHeight);

} // namespace engine
