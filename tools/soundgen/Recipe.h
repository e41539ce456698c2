// The sound recipe: a text file of cues, each a list of voices (tones or noise) mixed into one
// mono clip. Parsing reports the first fault with its line number; nothing is rendered from a
// recipe that did not parse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Voice {
    Wave wave = Wave::Sine;
    double start = 0;      // seconds from the cue's start
    double duration = 0;   // seconds
    double freqFrom = 0;   // Hz at the start (tones only)
    double freqTo = 0;     // Hz at the end; the glide is exponential (even in pitch)
    double volume = 1;     // relative level inside the cue
    double attack = 0.002; // linear fade-in, seconds; a little by default so no voice starts with a click
    double decay = 0;      // exponential decay time constant, seconds; 0 holds the level
    double release = 0.01; // linear fade-out at the end, seconds
    double fmRatio = 0;    // sine modulator at freq * ratio; 0 = none
    double fmIndex = 0;    // modulation depth, scaled by the envelope so bells mellow as they fade
    double lowpass = 0;    // low-pass cutoff, Hz; 0 = none
    double highpass = 0;   // high-pass cutoff, Hz; 0 = none
    double tremoloRate = 0;
    double tremoloDepth = 0;
    std::uint32_t seed = 1; // noise only
    int line = 0;
};

struct Cue {
    std::string name;
    double peak = 0.7; // the mix is scaled so that its loudest sample is this (headroom for the codec)
    std::vector<Voice> voices;
    int line = 0;
};

struct Recipe {
    std::vector<Cue> cues;
    const Cue* find(const std::string& name) const;
};

struct RecipeError {
    int line = 0;
    std::string message;
};

struct RecipeResult {
    Recipe recipe;
    std::optional<RecipeError> error;
};

// Sample rate every cue is rendered at; frequencies must stay below half of it.
inline constexpr int kSampleRate = 44100;

RecipeResult parseRecipe(const std::string& text);

} // namespace soundgen
