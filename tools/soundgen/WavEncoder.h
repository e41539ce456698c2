// Encodes mono float samples as a 16-bit PCM WAV file in memory, for listening to a cue while
// tuning the recipe (pennow-soundgen --wav).
#pragma once

#include <vector>

namespace soundgen {

std::vector<unsigned char> encodeWav(const std::vector<float>& samples, int sampleRate);

} // namespace soundgen
