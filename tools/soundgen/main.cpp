// pennow-soundgen: synthesises the game's sound cues from a recipe file into Ogg Vorbis files
// (or WAV with --wav, for listening). Same recipe, same bytes.
#include "Recipe.h"
#include "Synth.h"
#include "VorbisEncoder.h"
#include "WavEncoder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: pennow-soundgen [--wav] RECIPE OUT_DIR [CUE...]\n"
                               "  writes OUT_DIR/CUE.ogg for every cue of RECIPE, or only the named ones\n";

// A fixed serial per cue (FNV-1a of its name) keeps the Ogg stream reproducible.
std::uint32_t serialFor(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// Returns false when opening, writing or renaming fails; the error_code overload reports a failed
// rename without throwing.
bool writeFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    // Written beside and renamed, so a failed run never leaves a half file that looks built.
    fs::path partial = path;
    // Appends to the file name, so jump.ogg is written as jump.ogg.part in the same directory and
    // the rename needs no copy across file systems.
    partial += ".part";
    {
        // The inner scope closes the stream before the rename, since Windows may refuse to rename
        // an open file.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(partial, path, ec);
    return !ec;
}

} // namespace

// Exit status is 2 for wrong usage and 1 for a failure while reading, parsing, encoding or
// writing.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool wav = false;
    if (!args.empty() && args[0] == "--wav") {
        wav = true;
        args.erase(args.begin());
    }
    // The flag is already removed here, so the recipe and directory are at indexes 0 and 1 in both
    // modes. Any other leading option, or a second --wav, ends in the usage text.
    if (args.size() < 2 || args[0].starts_with("-")) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& recipePath = args[0];
    const fs::path outDir = args[1];

    std::ifstream in(recipePath, std::ios::binary);
    if (!in) {
        std::cerr << recipePath << ": cannot read the recipe\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    soundgen::RecipeResult parsed = soundgen::parseRecipe(text.str());
    if (parsed.error) {
        std::cerr << recipePath << ":" << parsed.error->line << ": error: " << parsed.error->message << "\n";
        return 1;
    }

    // These pointers refer to cues held by the parsed recipe, which must stay alive and unchanged
    // until the last one is written.
    std::vector<const soundgen::Cue*> cues;
    if (args.size() == 2) {
        for (const soundgen::Cue& cue : parsed.recipe.cues)
            cues.push_back(&cue);
    } else {
        // Every requested name is looked up before anything is written, so one misspelt cue stops
        // the run with no output. A name given twice is rendered twice into the same file.
        for (std::size_t i = 2; i < args.size(); ++i) {
            const soundgen::Cue* cue = parsed.recipe.find(args[i]);
            if (!cue) {
                std::cerr << recipePath << ": error: no cue '" << args[i] << "'\n";
                return 1;
            }
            cues.push_back(cue);
        }
    }

    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::cerr << outDir.string() << ": cannot create the directory: " << ec.message() << "\n";
        return 1;
    }
    // The first failure ends the run; files already finished for earlier cues stay in place.
    for (const soundgen::Cue* cue : cues) {
        std::vector<float> samples = soundgen::renderCue(*cue);
        std::vector<unsigned char> bytes;
        if (wav) {
            bytes = soundgen::encodeWav(samples, soundgen::kSampleRate);
        } else {
            soundgen::VorbisResult encoded =
                soundgen::encodeVorbis(samples, soundgen::kSampleRate, serialFor(cue->name),
                                       {{"TITLE", cue->name}, {"ENCODER", "pennow-soundgen"}});
            // The message carries the cue's line in the recipe, in the same path:line form as
            // parse errors.
            if (!encoded.error.empty()) {
                std::cerr << recipePath << ":" << cue->line << ": error: " << encoded.error << "\n";
                return 1;
            }
            bytes = std::move(encoded.bytes);
        }
        fs::path path = outDir / (cue->name + (wav ? ".wav" : ".ogg"));
        if (!writeFile(path, bytes)) {
            std::cerr << path.string() << ": cannot write the file\n";
            return 1;
        }
    }
    return 0;
}
