/*
 * Builds a whole WAV file in one byte vector: a 44-byte header, then one 16-bit value per sample.
 */
#include "WavEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace soundgen {

namespace {

void putText(std::vector<unsigned char>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// WAV fields are little-endian whatever the host.
void putLittle(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

} // namespace

std::vector<unsigned char> encodeWav(const std::vector<float>& samples, int sampleRate) {
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    putText(out, "RIFF");
    // Counts all that follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data header,
    // then the samples. Three samples give 36 + 6 = 42.
    putLittle(out, 36 + dataBytes, 4);
    putText(out, "WAVEfmt ");
    putLittle(out, 16, 4);
    putLittle(out, 1, 2); // PCM
    putLittle(out, 1, 2); // mono
    putLittle(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, then bytes per frame and bits per sample.
    putLittle(out, static_cast<std::uint32_t>(sampleRate * 2), 4);
    putLittle(out, 2, 2);
    putLittle(out, 16, 2);
    putText(out, "data");
    putLittle(out, dataBytes, 4);
    for (float sample : samples) {
        // Clamping first keeps loud samples from wrapping round: 1.5 becomes 32767, and 0.5
        // becomes 16384.
        auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        putLittle(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

} // namespace soundgen
