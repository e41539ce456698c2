// A picture in memory: RGBA, 8 bits a channel, straight alpha, rows top to bottom.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Leaves bytes added by a resize uninitialised; a value given explicitly is still written.
template <class T> struct UninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <class U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t, UninitializedAllocator<uint8_t>> rgba;

    Image() = default;
    // Transparent black.
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    // For pixels that are about to be written whole: a decoded picture skips clearing megabytes.
    static Image Uninitialized(int w, int h) {
        Image image;
        image.width = w;
        image.height = h;
        image.rgba.resize(size_t(w) * h * 4);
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
