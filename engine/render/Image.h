// A picture in memory: RGBA, 8 bits a channel, straight alpha, rows top to bottom.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }

    // PNG (and whatever else the image backend reads). Empty on failure.
    static std::optional<Image> load(const std::string& path);
    bool savePng(const std::string& path) const;
};

} // namespace engine
