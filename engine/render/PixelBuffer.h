// The bytes of a picture: allocated here, or adopted from a decoder so a decoded picture is not
// copied once more (an atlas of 2048 x 2048 is 16 MB). Adopted bytes go back through the
// decoder's own release. Copies always own their bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class PixelBuffer {
public:
    using Release = void (*)(void* owner);

    PixelBuffer() = default;
    // `size` bytes, all `value`.
    PixelBuffer(size_t size, uint8_t value);
    // `size` bytes left as they are: for pixels that are about to be written whole.
    static PixelBuffer Uninitialized(size_t size);
    // `data` stays valid until `release(owner)`, which the buffer calls once when done with it.
    static PixelBuffer Adopt(uint8_t* data, size_t size, Release release, void* owner);

    PixelBuffer(const PixelBuffer& other);
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer();

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint8_t& operator[](size_t i) { return m_data[i]; }
    const uint8_t& operator[](size_t i) const { return m_data[i]; }
    uint8_t* begin() { return m_data; }
    uint8_t* end() { return m_data + m_size; }
    const uint8_t* begin() const { return m_data; }
    const uint8_t* end() const { return m_data + m_size; }
    // A new size keeps the first bytes; bytes added are left as they are.
    void resize(size_t size);

private:
    void reset();

    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    Release m_release = nullptr; // null: allocated here with new[]
    void* m_owner = nullptr;
};

} // namespace engine
