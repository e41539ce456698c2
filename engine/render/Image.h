// A picture in memory: RGBA, 8 bits a channel, straight alpha, rows top to bottom.
#pragma once

#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct Image {
    int width = 0, height = 0;
    PixelBuffer rgba;

    Image() = default;
    // Transparent black.
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    // For pixels that are about to be written whole: a decoded picture skips clearing megabytes.
    static Image Uninitialized(int w, int h) {
        Image image;
        image.width = w;
        image.height = h;
        image.rgba = PixelBuffer::Uninitialized(size_t(w) * h * 4);
        return image;
    }
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }

    // PNG (and whatever else the image backend reads). Empty on failure.
    static std::optional<Image> load(const std::string& path);
    // Encodes in memory, then replaces the file atomically; false (and `error`) when any step fails.
    bool savePng(const std::string& path, std::string* error = nullptr) const;
};

} // namespace engine
