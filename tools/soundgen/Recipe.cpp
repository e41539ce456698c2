/*
 * Parses recipe text line by line into cues and their voices, checking every value on the way. A
 * cue line opens a cue, wave lines add voices to it, and an end line checks it and moves it into
 * the result. The helpers report faults by throwing, and the parser's single catch adds the
 * current line number, so the first fault stops parsing. Limits enforced here, such as positive
 * frequencies and durations, are what the renderer's divisions rely on.
 */
#include "Recipe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace soundgen {

// Linear search by exact name. The pointer refers into cues, so it stays valid only until that
// vector changes.
const Cue* Recipe::find(const std::string& name) const {
    for (const Cue& cue : cues)
        if (cue.name == name) return &cue;
    return nullptr;
}

namespace {

// Thrown only inside this file; parseRecipe turns it into a RecipeError.
struct ParseFault {
    std::string message;
};

// Callers count on this not returning: the code after a failed check runs only with a valid value.
[[noreturn]] void fail(const std::string& message) {
    throw ParseFault{message};
}

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

double parseNumber(const std::string& key, const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", so finiteness is tested separately. Comparing end
    // with the end of the text refuses trailing characters, as in "0.5s".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        fail(key + ": '" + text + "' is not a number");
    return value;
}

double parseNonNegative(const std::string& key, const std::string& text) {
    double value = parseNumber(key, text);
    if (value < 0) fail(key + " must not be negative, got " + text);
    return value;
}

// "A4" = 440 Hz; sharps and flats as "F#5", "Bb3".
std::optional<double> noteFrequency(const std::string& text) {
    static const std::map<char, int> semitones{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                               {'G', 7}, {'A', 9}, {'B', 11}};
    // The length test also guarantees that text[1] can be read below.
    if (text.size() < 2 || !semitones.contains(text[0])) return std::nullopt;
    int semitone = semitones.at(text[0]);
    std::size_t pos = 1;
    if (text[pos] == '#' || text[pos] == 'b') semitone += text[pos++] == '#' ? 1 : -1;
    // Exactly one octave digit must remain, so octaves run from 0 to 9 and "A10" is not a note.
    if (pos + 1 != text.size() || text[pos] < '0' || text[pos] > '9') return std::nullopt;
    // A4 gives 12 * (4 + 1) + 9 = 69, the reference for 440 Hz. Bb3 gives 12 * (3 + 1) + 11 - 1 =
    // 58, eleven semitones lower, or about 233.08 Hz.
    int midi = 12 * (text[pos] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double parsePitch(const std::string& key, const std::string& text) {
    double hz = 0;
    // A note is tried first. Text starting with a digit or a dot is then read as Hz, so a signed
    // value such as "-5" gets the general message rather than a range error.
    if (auto note = noteFrequency(text))
        hz = *note;
    else if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        hz = parseNumber(key, text);
    else
        fail(key + ": '" + text + "' is neither a frequency in Hz nor a note like A4, F#5, Bb3");
    // Applies to notes as well: C0 is about 16.35 Hz and is refused, while E0 at about 20.6 Hz
    // passes. The lower bound also keeps the glide's division by freqFrom away from zero.
    if (hz < 20 || hz >= kSampleRate / 2.0)
        fail(key + ": " + text + " is outside 20 Hz .. " + std::to_string(kSampleRate / 2) + " Hz");
    return hz;
}

// Splits at the first separator, and both halves must be non-empty. "200..300..400" gives "200"
// and "300..400", and the second half then fails as a number.
std::pair<std::string, std::string> splitPair(const std::string& key, const std::string& text,
                                              const std::string& separator, const std::string& shape) {
    auto at = text.find(separator);
    if (at == std::string::npos || at == 0 || at + separator.size() == text.size())
        fail(key + ": expected " + shape + ", got '" + text + "'");
    return {text.substr(0, at), text.substr(at + separator.size())};
}

const std::map<std::string, Wave> kWaves{{"sine", Wave::Sine},
                                         {"triangle", Wave::Triangle},
                                         {"square", Wave::Square},
                                         {"saw", Wave::Saw},
                                         {"noise", Wave::Noise}};

// Calls handle(key, value) for every key=value word after the first, refusing repeats.
template <typename Handler> void forEachSetting(const std::vector<std::string>& words, Handler handle) {
    // Created anew for each call, so a key may appear again on another line but not twice on the
    // same one.
    std::set<std::string> seen;
    for (std::size_t i = 1; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == words[i].size())
            fail("expected key=value, got '" + words[i] + "'");
        std::string key = words[i].substr(0, eq);
        if (!seen.insert(key).second) fail(key + " is given twice");
        handle(key, words[i].substr(eq + 1));
    }
}

// Reads the settings in any order, then checks the rules that involve several of them. Those
// checks have to wait until the whole line is read.
Voice parseVoice(const std::vector<std::string>& words) {
    Voice voice;
    // at() cannot throw here, because parseRecipe calls this only for words found in kWaves.
    voice.wave = kWaves.at(words[0]);
    // Needed because a default looks the same as a given value: seed=1 equals the default seed but
    // is still refused on a tone.
    bool hasDuration = false, hasFreq = false, hasFm = false, hasSeed = false, hasRelease = false;
    forEachSetting(words, [&](const std::string& key, const std::string& value) {
        if (key == "at") {
            voice.start = parseNonNegative(key, value);
        } else if (key == "dur") {
            voice.duration = parseNumber(key, value);
            if (voice.duration <= 0 || voice.duration > 10) fail("dur must be above 0 and at most 10 s");
            hasDuration = true;
        } else if (key == "freq") {
            if (value.find("..") != std::string::npos) {
                auto [from, to] = splitPair(key, value, "..", "FROM..TO");
                voice.freqFrom = parsePitch(key, from);
                voice.freqTo = parsePitch(key, to);
            } else {
                // A single pitch sets both ends, which makes the glide a constant frequency.
                voice.freqFrom = voice.freqTo = parsePitch(key, value);
            }
            hasFreq = true;
        } else if (key == "vol") {
            voice.volume = parseNonNegative(key, value);
        } else if (key == "attack") {
            voice.attack = parseNonNegative(key, value);
        } else if (key == "decay") {
            voice.decay = parseNonNegative(key, value);
        } else if (key == "release") {
            voice.release = parseNonNegative(key, value);
            hasRelease = true;
        } else if (key == "fm") {
            auto [ratio, index] = splitPair(key, value, ":", "RATIO:INDEX");
            voice.fmRatio = parseNumber(key, ratio);
            voice.fmIndex = parseNonNegative(key, index);
            if (voice.fmRatio <= 0) fail("fm ratio must be above 0");
            hasFm = true;
        } else if (key == "lowpass" || key == "highpass") {
            double hz = parseNumber(key, value);
            if (hz < 20 || hz >= kSampleRate / 2.0) fail(key + ": " + value + " Hz is out of range");
            (key == "lowpass" ? voice.lowpass : voice.highpass) = hz;
        } else if (key == "trem") {
            auto [rate, depth] = splitPair(key, value, ":", "RATE:DEPTH");
            voice.tremoloRate = parseNumber(key, rate);
            voice.tremoloDepth = parseNumber(key, depth);
            if (voice.tremoloRate <= 0 || voice.tremoloDepth < 0 || voice.tremoloDepth > 1)
                fail("trem needs a rate above 0 and a depth from 0 to 1");
        } else if (key == "seed") {
            unsigned long long seed = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // Parsed in a wider type so that 4294967296 is refused instead of wrapping to 0.
            if (ec != std::errc() || end != value.data() + value.size() || seed > 0xffffffffULL)
                fail("seed must be a whole number below 2^32");
            voice.seed = static_cast<std::uint32_t>(seed);
            hasSeed = true;
        } else {
            fail("unknown key '" + key +
                 "' (known: at dur freq vol attack decay release fm lowpass highpass trem seed)");
        }
    });
    if (!hasDuration) fail("dur is missing");
    bool noise = voice.wave == Wave::Noise;
    if (noise && (hasFreq || hasFm)) fail("noise takes no freq or fm; shape it with lowpass and highpass");
    if (!noise && !hasFreq) fail("freq is missing");
    if (!noise && hasSeed) fail("seed is for noise only");
    // Covers the default attack of 0.002 s too, so a voice with dur=0.001 has to set its own. It
    // must precede the next step, which would otherwise produce a negative release.
    if (voice.attack > voice.duration) fail("attack is longer than dur");
    // Only a default release is shortened to fit. With dur=0.005 and the default attack, 0.003 s
    // remain, so 0.01 becomes 0.003; a release written in the recipe is kept and must pass the
    // next check.
    if (!hasRelease) voice.release = std::min(voice.release, voice.duration - voice.attack);
    // The small tolerance absorbs rounding: 0.1 + 0.2 is slightly more than 0.3 in doubles, yet it
    // should fit dur=0.3.
    if (voice.attack + voice.release > voice.duration + 1e-9) fail("attack + release is longer than dur");
    // A lowpass of 0 means no filter, so a highpass on its own is accepted.
    if (voice.lowpass > 0 && voice.highpass >= voice.lowpass) fail("highpass must be below lowpass");
    return voice;
}

// The casts matter because the character tests are undefined for negative char values.
bool validCueName(const std::string& name) {
    for (char c : name)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
              c == '_'))
            return false;
    return !name.empty();
}

} // namespace

// On a fault, error is set but the cues finished before it remain in the recipe, so callers must
// look at error first.
RecipeResult parseRecipe(const std::string& text) {
    RecipeResult result;
    std::optional<Cue> open;
    std::istringstream in(text);
    // Declared outside the try block so that the handler can still read it.
    int lineNumber = 0;
    try {
        for (std::string line; std::getline(in, line);) {
            // Counted before blank lines are skipped, so reported numbers match the text.
            ++lineNumber;
            std::vector<std::string> words = splitWords(line);
            if (words.empty()) continue;
            const std::string& command = words[0];
            if (command == "cue") {
                if (open)
                    fail("cue '" + open->name + "' (line " + std::to_string(open->line) + ") has no 'end'");
                if (words.size() < 2 || !validCueName(words[1]))
                    fail("cue needs a name of lower-case letters, digits and '_'");
                if (result.recipe.find(words[1])) fail("cue '" + words[1] + "' is defined twice");
                // The values follow Cue's member order: name, default peak, no voices, line.
                // Reordering the struct means changing this too.
                open = Cue{words[1], 0.7, {}, lineNumber};
                // Drops the word "cue" so that the name takes the first slot, which forEachSetting
                // skips.
                std::vector<std::string> settings(words.begin() + 1, words.end());
                forEachSetting(settings, [&](const std::string& key, const std::string& value) {
                    if (key != "peak") fail("unknown cue key '" + key + "' (known: peak)");
                    open->peak = parseNumber(key, value);
                    if (open->peak <= 0 || open->peak > 0.9) fail("peak must be above 0 and at most 0.9");
                });
            } else if (command == "end") {
                if (!open) fail("'end' without a cue");
                if (words.size() > 1) fail("'end' takes nothing after it");
                if (open->voices.empty()) fail("cue '" + open->name + "' has no voices");
                // Single voices may have vol=0 as long as another one in the cue is audible.
                if (std::all_of(open->voices.begin(), open->voices.end(),
                                [](const Voice& voice) { return voice.volume == 0; }))
                    fail("cue '" + open->name + "' is silent: every voice has vol=0");
                result.recipe.cues.push_back(std::move(*open));
                // Moving the cue out leaves the optional engaged; without the reset, the next cue
                // line would be refused as nested.
                open.reset();
            } else if (kWaves.contains(command)) {
                if (!open) fail("'" + command + "' outside a cue");
                Voice voice = parseVoice(words);
                voice.line = lineNumber;
                open->voices.push_back(voice);
            } else {
                fail("unknown word '" + command +
                     "' (expected cue, end, sine, triangle, square, saw or noise)");
            }
        }
        if (open) {
            // Points the error at the line that opened the cue instead of the last line of the
            // text.
            lineNumber = open->line;
            fail("cue '" + open->name + "' has no 'end'");
        }
        if (result.recipe.cues.empty()) {
            // Empty text never enters the loop, so the number is raised from 0 to 1.
            lineNumber = std::max(lineNumber, 1);
            fail("the recipe has no cues");
        }
    } catch (const ParseFault& fault) {
        result.error = RecipeError{lineNumber, fault.message};
    }
    return result;
}

} // namespace soundgen
