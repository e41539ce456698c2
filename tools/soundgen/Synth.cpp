/*
 * Renders a cue into mono float samples. Each voice is generated sample by sample as a tone or
 * noise, passed through its filters, shaped by envelope and tremolo, and added to a shared mix of
 * doubles that grows as needed. After the last voice, the whole mix is scaled to the cue's peak.
 * It expects a parsed recipe, since positive durations and frequencies are not checked again here.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Band-limited by summing harmonics below 0.45 of the sample rate, so glides do not alias.
double waveSample(Wave wave, double phase, double freq) {
    if (wave == Wave::Sine) return std::sin(phase);
    // At 5000 Hz, 19845 / 5000 gives 3 harmonics; at 440 Hz the result of 45 is capped at 24. The
    // lower bound keeps the fundamental for very high pitches.
    int harmonics = std::clamp(static_cast<int>(0.45 * kSampleRate / freq), 1, 24);
    double sum = 0;
    for (int k = 1; k <= harmonics; ++k) {
        switch (wave) {
        case Wave::Square:
            if (k % 2 == 1) sum += std::sin(k * phase) / k;
            break;
        case Wave::Triangle:
            // Odd harmonics alternate in sign: plus for 1, minus for 3, plus for 5.
            if (k % 2 == 1) sum += ((k / 2) % 2 == 0 ? 1.0 : -1.0) * std::sin(k * phase) / (k * k);
            break;
        case Wave::Saw:
            sum += (k % 2 == 1 ? 1.0 : -1.0) * std::sin(k * phase) / k;
            break;
        default:
            break;
        }
    }
    // These Fourier factors bring each series to an amplitude of about 1, so vol means much the
    // same for every wave.
    switch (wave) {
    case Wave::Square:
        return sum * 4 / std::numbers::pi;
    case Wave::Triangle:
        return sum * 8 / (std::numbers::pi * std::numbers::pi);
    default:
        return sum * 2 / std::numbers::pi;
    }
}

double envelope(const Voice& voice, double t) {
    double level = 1;
    if (voice.attack > 0 && t < voice.attack) level *= t / voice.attack;
    if (voice.decay > 0) level *= std::exp(-t / voice.decay);
    double untilEnd = voice.duration - t;
    // With a release of 0.01 s, the level is halved 0.005 s before the end.
    if (voice.release > 0 && untilEnd < voice.release) level *= std::max(0.0, untilEnd / voice.release);
    return level;
}

// One-pole filter coefficient for a cutoff in Hz.
double onePole(double hz) {
    return 1 - std::exp(-kTwoPi * hz / kSampleRate);
}

void renderVoice(const Voice& voice, std::vector<double>& mix) {
    auto first = static_cast<std::size_t>(std::lround(voice.start * kSampleRate));
    auto count = static_cast<std::size_t>(std::lround(voice.duration * kSampleRate));
    // New samples start at zero, so a gap before a late voice is silent.
    if (mix.size() < first + count) mix.resize(first + count, 0.0);

    // A xorshift state of zero would stay zero forever, so seed 0 gets a fixed substitute.
    std::uint32_t noiseState = voice.seed == 0 ? 0x9e3779b9u : voice.seed;
    double phase = 0, modPhase = 0;
    double low[2] = {0, 0}, highLow[2] = {0, 0};
    double lowCoefficient = voice.lowpass > 0 ? onePole(voice.lowpass) : 0;
    double highCoefficient = voice.highpass > 0 ? onePole(voice.highpass) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double level = envelope(voice, t);
        double sample = 0;
        if (voice.wave == Wave::Noise) {
            noiseState ^= noiseState << 13;
            noiseState ^= noiseState >> 17;
            noiseState ^= noiseState << 5;
            // Maps the 32-bit state to values between -1 and 1.
            sample = noiseState / 2147483648.0 - 1.0;
        } else {
            // Halfway through a glide from 200 to 800 Hz this gives 400 Hz, one octave from either
            // end.
            double freq = voice.freqFrom * std::pow(voice.freqTo / voice.freqFrom, t / voice.duration);
            double modulation = 0;
            if (voice.fmRatio > 0) {
                modulation = voice.fmIndex * level * std::sin(modPhase);
                modPhase += kTwoPi * freq * voice.fmRatio / kSampleRate;
            }
            sample = waveSample(voice.wave, phase + modulation, freq);
            // Phase is accumulated because the frequency changes during a glide. Wrapping at a
            // full turn is inaudible, since harmonics use whole multiples of it.
            phase = std::fmod(phase + kTwoPi * freq / kSampleRate, kTwoPi);
            modPhase = std::fmod(modPhase, kTwoPi);
        }
        // Two one-pole stages each (12 dB per octave): steep enough to colour noise.
        if (voice.lowpass > 0) {
            low[0] += lowCoefficient * (sample - low[0]);
            low[1] += lowCoefficient * (low[0] - low[1]);
            sample = low[1];
        }
        if (voice.highpass > 0) {
            // Each stage tracks the low part of the signal and subtracts it, leaving the highs.
            highLow[0] += highCoefficient * (sample - highLow[0]);
            sample -= highLow[0];
            highLow[1] += highCoefficient * (sample - highLow[1]);
            sample -= highLow[1];
        }
        // The gain starts at 1 and dips to 1 - depth: a depth of 0.4 swings between 1 and 0.6.
        if (voice.tremoloDepth > 0)
            level *= 1 - voice.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * voice.tremoloRate * t));
        mix[first + i] += sample * level * voice.volume;
    }
}

} // namespace

std::vector<float> renderCue(const Cue& cue) {
    std::vector<double> mix;
    for (const Voice& voice : cue.voices)
        renderVoice(voice, mix);
    double loudest = 0;
    for (double sample : mix)
        loudest = std::max(loudest, std::abs(sample));
    std::vector<float> out(mix.size(), 0.0f);
    // An all-zero mix stays silent instead of dividing by zero. Otherwise one factor serves every
    // sample: a loudest value of 1.4 with peak 0.7 halves them all and keeps the balance between
    // voices.
    if (loudest > 0)
        std::transform(mix.begin(), mix.end(), out.begin(),
                       [&](double sample) { return static_cast<float>(sample * cue.peak / loudest); });
    return out;
}

} // namespace soundgen
