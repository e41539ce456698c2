// Renders a parsed cue into mono float samples at kSampleRate, peak-normalised to the cue's peak.
#pragma once

#include "Recipe.h"

#include <vector>

namespace soundgen {

std::vector<float> renderCue(const Cue& cue);

} // namespace soundgen
