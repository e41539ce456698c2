/*
 * Holds one block of bytes together with the way to give it back, so memory from new[] and memory
 * taken over from other code behave alike. Moves hand over pointer, size, release function and
 * owner together and leave the source empty; copies go through Uninitialized and so end in new[]
 * memory.
 */
#include "engine/render/PixelBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

PixelBuffer::PixelBuffer(size_t size, uint8_t value) : PixelBuffer(Uninitialized(size)) {
    std::fill(begin(), end(), value);
}

PixelBuffer PixelBuffer::Uninitialized(size_t size) {
    PixelBuffer b;
    if (size > 0) {
        b.m_data = new uint8_t[size];
        b.m_size = size;
    }
    return b;
}

PixelBuffer PixelBuffer::Adopt(uint8_t* data, size_t size, Release release, void* owner) {
    PixelBuffer b;
    b.m_data = data;
    b.m_size = size;
    b.m_release = release;
    b.m_owner = owner;
    return b;
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) : PixelBuffer(Uninitialized(other.m_size)) {
    if (m_size > 0) std::memcpy(m_data, other.m_data, m_size);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    // The copy is complete before the old bytes go, so an allocation that throws leaves this
    // buffer as it was.
    if (this != &other) *this = PixelBuffer(other);
    return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_release(std::exchange(other.m_release, nullptr)), m_owner(std::exchange(other.m_owner, nullptr)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        reset();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_release = std::exchange(other.m_release, nullptr);
        m_owner = std::exchange(other.m_owner, nullptr);
    }
    return *this;
}

PixelBuffer::~PixelBuffer() {
    reset();
}

void PixelBuffer::resize(size_t size) {
    if (size == m_size) return;
    // Adopted bytes move into new[] memory here, and the assignment below releases the old block.
    // Pointers taken from data() earlier are then stale.
    PixelBuffer grown = Uninitialized(size);
    if (size > 0 && m_size > 0) std::memcpy(grown.m_data, m_data, std::min(size, m_size));
    *this = std::move(grown);
}

void PixelBuffer::reset() {
    if (m_release)
        m_release(m_owner);
    else
        delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_release = nullptr;
    m_owner = nullptr;
}

} // namespace engine
