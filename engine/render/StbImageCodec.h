// PNG pictures through stb_image and stb_image_write: the web build's decoder and encoder. It is
// built natively as well, where a test holds its pixels against SDL_image's.
#pragma once

#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class StbImageCodec {
public:
    // Larger pictures are refused before any pixel is decoded: no atlas comes near, and a
    // broken or hostile header must not ask for gigabytes.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;

    // Straight-alpha RGBA rows, top first, whatever the file's colour type and depth. Empty, with
    // `error` saying why, for bytes that are not a picture or one too large.
    static std::optional<Image> decode(const uint8_t* bytes, size_t size, std::string* error = nullptr);
    // The whole PNG file in memory; empty, with `error`, when it cannot be encoded.
    static std::optional<std::string> encodePng(const Image& image, std::string* error = nullptr);
};

} // namespace engine
