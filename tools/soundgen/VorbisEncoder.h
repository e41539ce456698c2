// Encodes mono float samples as an Ogg Vorbis file in memory. The output depends only on the
// samples, the rate, the serial number and the tags, so a rebuild gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace soundgen {

struct VorbisResult {
    std::vector<unsigned char> bytes;
    std::string error; // empty on success
};

VorbisResult encodeVorbis(const std::vector<float>& samples, int sampleRate, std::uint32_t serial,
                          const std::vector<std::pair<std::string, std::string>>& tags);

} // namespace soundgen
