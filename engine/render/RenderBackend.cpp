/*
 * Supplies the generation numbers that mark device textures as outdated, and the letterbox
 * arithmetic.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <atomic>

namespace engine {

unsigned RenderBackend::nextGeneration() {
    static std::atomic<unsigned> counter{0};
    return ++counter;
}

Viewport Viewport::showAll(int pixelWidth, int pixelHeight, Size design) {
    Viewport v;
    v.pixelWidth = pixelWidth;
    v.pixelHeight = pixelHeight;
    if (design.width <= 0 || design.height <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return v;
    // The smaller ratio fits both sides: 800 x 600 pixels for 400 x 200 points gives scale 2,
    // offsetX 0, offsetY 100.
    v.scale = std::min(pixelWidth / design.width, pixelHeight / design.height);
    v.offsetX = (pixelWidth - design.width * v.scale) * 0.5f;
    v.offsetY = (pixelHeight - design.height * v.scale) * 0.5f;
    return v;
}

} // namespace engine
