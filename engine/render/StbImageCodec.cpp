/*
 * Turns PNG bytes into an Image and back, entirely in memory. Decoding reads the header first,
 * checks the size against the limits and only then decodes the pixels, whose memory the Image
 * takes over. Encoding collects the output of stb_image_write in a string.
 */
#include "engine/render/StbImageCodec.h"

#include <climits>

// The implementations live in this file only, kept internal so nothing else can clash with them.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

} // namespace

std::optional<Image> StbImageCodec::decode(const uint8_t* bytes, size_t size, std::string* error) {
    if (!bytes || size == 0) {
        fail(error, "no data");
        return std::nullopt;
    }
    // stb_image takes the length as an int, so a larger size would not survive the casts below.
    if (size > size_t(INT_MAX)) {
        fail(error, "the file is too large");
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &channels)) {
        fail(error, std::string("not a PNG picture (") + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    // The product is taken in 64 bits. 8192 x 8192 is exactly 2^26 pixels and passes; 16384 x
    // 16384 keeps to the side limit but is refused for its 2^28 pixels.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels) {
        fail(error,
             "the picture's size " + std::to_string(w) + " x " + std::to_string(h) + " is over the limit");
        return std::nullopt;
    }
    // The last argument asks for four channels whatever the file holds, which is why the size
    // below uses 4 and not `channels`.
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        fail(error, std::string("cannot decode the PNG (") + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    // The decoder's bytes become the picture's: an atlas is held once, never copied.
    Image image;
    image.width = w;
    image.height = h;
    image.rgba = PixelBuffer::Adopt(
        pixels, size_t(w) * h * 4, [](void* p) { stbi_image_free(p); }, pixels);
    return image;
}

namespace {

// The encoder may call this several times, so each piece is added to the end of the string.
void appendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

} // namespace

std::optional<std::string> StbImageCodec::encodePng(const Image& image, std::string* error) {
    // The buffer can be resized apart from width and height, so its length is checked before the
    // encoder reads rows from it.
    if (image.empty() || image.rgba.size() < size_t(image.width) * image.height * 4) {
        fail(error, "no picture");
        return std::nullopt;
    }
    if (image.width > kMaxSide || image.height > kMaxSide) {
        fail(error, "the picture is too large to encode");
        return std::nullopt;
    }
    std::string png;
    if (!stbi_write_png_to_func(appendTo, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4) ||
        png.empty()) {
        fail(error, "cannot encode the PNG");
        return std::nullopt;
    }
    return png;
}

} // namespace engine
