// Image files through SDL2_image.
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

namespace {

void freeSurface(void* surface) {
    SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
}

} // namespace

std::optional<Image> Image::load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    // A picture decoded as RGBA rows without padding (every atlas) keeps SDL_image's own pixels:
    // an atlas is held once, never copied.
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32 && loaded->pitch == loaded->w * 4 &&
        !SDL_MUSTLOCK(loaded) && loaded->w > 0 && loaded->h > 0) {
        Image image;
        image.width = loaded->w;
        image.height = loaded->h;
        image.rgba = PixelBuffer::Adopt(static_cast<uint8_t*>(loaded->pixels),
                                        size_t(loaded->w) * loaded->h * 4, freeSurface, loaded);
        return image;
    }
    // Other layouts are converted into the image's own pixels, held twice at most while they load.
    Image image = Image::Uninitialized(loaded->w, loaded->h);
    bool converted = false;
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_MUSTLOCK(loaded))
        converted =
            SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                              SDL_PIXELFORMAT_RGBA32, image.rgba.data(), loaded->w * 4) == 0;
    if (!converted) {
        // Palettes and the like go through a converted surface.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba) {
            SDL_FreeSurface(loaded);
            return std::nullopt;
        }
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(image.pixel(0, y), static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                        size_t(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    SDL_FreeSurface(loaded);
    return image;
}

namespace {

// An SDL stream that grows a byte buffer, so the PNG is complete in memory before any file is touched.
struct GrowingBuffer {
    std::string bytes;
    size_t at = 0;
};

Sint64 bufferSize(SDL_RWops* rw) {
    return Sint64(static_cast<GrowingBuffer*>(rw->hidden.unknown.data1)->bytes.size());
}

Sint64 bufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* b = static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(b->at) : Sint64(b->bytes.size());
    if (base + offset < 0) return -1;
    b->at = size_t(base + offset);
    return Sint64(b->at);
}

size_t bufferRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    auto* b = static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
    if (size == 0 || b->at >= b->bytes.size()) return 0;
    size_t n = std::min(count, (b->bytes.size() - b->at) / size);
    std::memcpy(out, b->bytes.data() + b->at, n * size);
    b->at += n * size;
    return n;
}

size_t bufferWrite(SDL_RWops* rw, const void* in, size_t size, size_t count) {
    auto* b = static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    if (b->at + n > b->bytes.size()) b->bytes.resize(b->at + n);
    std::memcpy(b->bytes.data() + b->at, in, n);
    b->at += n;
    return count;
}

int bufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

bool Image::savePng(const std::string& path, std::string* error) const {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (empty()) return fail("no picture");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(SDL_GetError());
    GrowingBuffer buffer;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        return fail(SDL_GetError());
    }
    rw->size = bufferSize;
    rw->seek = bufferSeek;
    rw->read = bufferRead;
    rw->write = bufferWrite;
    rw->close = bufferClose;
    rw->hidden.unknown.data1 = &buffer;
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0 || buffer.bytes.empty()) return fail(std::string("cannot encode the PNG: ") + IMG_GetError());
    // A temporary file, checked and renamed: a full disk never leaves half a picture behind.
    std::string why;
    if (!FileUtils::writeFile(path, buffer.bytes, &why)) return fail(why);
    return true;
}

} // namespace engine
