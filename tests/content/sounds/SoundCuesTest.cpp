// The built sound cues decode with SDL2_mixer (as the desktop host plays them) and suit their uses;
// pennow-soundgen gives the same bytes twice and names the line of a recipe fault.
#include "tests/support/TestFolderName.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both limits are inclusive and count decoded length, so silence at the end of a cue counts too.
struct CueBounds {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// How long each cue may last, from what it accompanies.
const CueBounds kCues[] = {
    {"se00", 0.08, 0.35},    // icon of another app
    {"se01", 0.01, 0.12},    // generic click
    {"se02", 0.02, 0.12},    // button
    {"se03", 0.08, 0.40},    // pop-up, figure enters or leaves: over within the 0.15 s slide or soon after
    {"se04", 0.40, 1.50},    // month title: a ringing bell
    {"se05", 0.10, 0.50},    // letter: paper
    {"se06", 0.15, 0.60},    // pick-up chime
    {"se07", 0.15, 0.60},    // box opened
    {"se08", 0.04, 0.25},    // speech bubble: one per line of talk, so short
    {"se09", 0.04, 0.30},    // item appears
    {"se10", 0.005, 0.0499}, // coin tick: replayed every 0.05 s, so it must end before the next
    {"se11", 0.80, 2.00},    // fanfare: the bonus banner holds for 2 s after it starts
    {"se12", 0.20, 1.00},    // ending pop-ups
};

// Names the case in failure messages instead of gtest's byte dump.
void PrintTo(const CueBounds& cue, std::ostream* out) {
    *out << cue.name;
}

struct Decoded {
    // Keeping one channel makes the sample count equal the frame count, which seconds() relies on
    // when it divides by the rate.
    std::vector<Sint16> samples; // first channel only
    int rate = 0;
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

class SoundCue : public ::testing::TestWithParam<CueBounds> {
protected:
    // The mixer is opened once for all cues, and SDL's audio must be up before it; the teardown
    // goes in the reverse order.
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }

    // Returns a non-void value, where gtest's ASSERT macros cannot be used, so a failure is
    // recorded with ADD_FAILURE and an empty sample list comes back. The caller must check for
    // that before measuring anything.
    static Decoded decode(const std::string& path) {
        Decoded out;
        int channels = 0;
        Uint16 format = 0;
        // Asks what the device really opened with, which may differ from the request. Mix_LoadWAV
        // converts to that format, so the rate and channel count used below must come from here.
        if (Mix_QuerySpec(&out.rate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
            ADD_FAILURE() << "the mixer did not open as 16-bit: " << Mix_GetError();
            return out;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            ADD_FAILURE() << path << " does not decode: " << Mix_GetError();
            return out;
        }
        const auto* data = reinterpret_cast<const Sint16*>(chunk->abuf);
        // alen is in bytes: 8820 bytes of mono 16-bit sound are 4410 frames, or 0.1 s at 44100 Hz.
        std::size_t frames = chunk->alen / sizeof(Sint16) / channels;
        for (std::size_t i = 0; i < frames; ++i)
            out.samples.push_back(data[i * channels]);
        Mix_FreeChunk(chunk);
        return out;
    }
};

// Widening to int first leaves room for the magnitude of -32768, which is 32768. An empty range
// gives 0.
int peakOf(std::vector<Sint16>::const_iterator begin, std::vector<Sint16>::const_iterator end) {
    int peak = 0;
    for (auto it = begin; it != end; ++it)
        peak = std::max(peak, std::abs(static_cast<int>(*it)));
    return peak;
}

TEST_P(SoundCue, DecodesAndSuitsItsUse) {
    const CueBounds& cue = GetParam();
    Decoded sound = decode(std::string(PENNOW_ASSETS_DIR) + "/" + cue.name + ".ogg");
    ASSERT_FALSE(sound.samples.empty());

    EXPECT_GE(sound.seconds(), cue.minSeconds);
    EXPECT_LE(sound.seconds(), cue.maxSeconds);

    // The peak is judged against fixed limits, above 3276 and below 32111, and then serves as the
    // yardstick for the ending.
    int peak = peakOf(sound.samples.begin(), sound.samples.end());
    EXPECT_GT(peak, 32767 / 10) << "nearly silent";
    EXPECT_LT(peak, 32767 * 98 / 100) << "reaches full scale: it clips";

    // A cue cut off while still loud ends in a click.
    auto tail = static_cast<std::ptrdiff_t>(sound.rate * 0.003);
    // At 44100 Hz the tail is 132 samples. A shorter sound would put end() - tail before the first
    // sample.
    ASSERT_GT(static_cast<std::ptrdiff_t>(sound.samples.size()), tail);
    // The limit is relative to the cue's own peak: one peaking at 20000 must stay below 2000 in
    // its last 3 ms.
    EXPECT_LT(peakOf(sound.samples.end() - tail, sound.samples.end()), peak / 10) << "ends abruptly";
}

INSTANTIATE_TEST_SUITE_P(Cues, SoundCue, ::testing::ValuesIn(kCues),
                         [](const ::testing::TestParamInfo<CueBounds>& info) {
                             return std::string(info.param.name);
                         });

struct RunResult {
    // Stays -1 when the command could not be started or did not exit normally, so neither passes
    // for success.
    int exitCode = -1;
    std::string output;
};

// Runs the generator through the shell with stderr merged into stdout, so its error messages land
// in output, where the recipe tests search for them.
RunResult runSoundgen(const fs::path& recipe, const fs::path& outDir) {
    std::string command =
        std::string("'") + PENNOW_SOUNDGEN + "' '" + recipe.string() + "' '" + outDir.string() + "' 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    // Reads until end of file before pclose, so the child is not left blocked on a full pipe.
    // Lines longer than the buffer arrive in pieces and are joined again by the appends.
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A file that cannot be opened reads as an empty string, so callers must rule out emptiness before
// taking two equal results as a match.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Soundgen : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = TestFolderName("pennow-soundgen");
        // Clears what an interrupted run may have left under the same name, since stale output
        // could satisfy or break the file checks.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(Soundgen, SameRecipeGivesSameBytes) {
    RunResult first = runSoundgen(PENNOW_SOUND_RECIPE, m_dir / "a");
    RunResult second = runSoundgen(PENNOW_SOUND_RECIPE, m_dir / "b");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    for (const CueBounds& cue : kCues) {
        std::string file = std::string(cue.name) + ".ogg";
        std::string bytes = readBytes(m_dir / "a" / file);
        EXPECT_FALSE(bytes.empty()) << file;
        // Compares inside EXPECT_TRUE so that a mismatch prints the file name and not two binary
        // blobs.
        EXPECT_TRUE(bytes == readBytes(m_dir / "b" / file)) << file << " differs between runs";
    }
}

struct BadRecipe {
    const char* label;
    const char* text;
    int line;
    const char* says;
};

const BadRecipe kBadRecipes[] = {
    {"UnknownWave", "cue a\n  sine freq=A4 dur=0.1\n  sqare freq=A4 dur=0.1\nend\n", 3, "sqare"},
    {"NotANumber", "# tick\ncue a\n  sine freq=A4 dur=0.1x\nend\n", 3, "not a number"},
    {"BadNote", "cue a\n\n  sine freq=H4 dur=0.1\nend\n", 3, "H4"},
    {"AboveNyquist", "cue a\n  sine freq=30000 dur=0.1\nend\n", 2, "30000"},
    {"UnknownKey", "cue a\n  sine freq=A4 dur=0.1 volume=2\nend\n", 2, "volume"},
    {"MissingDuration", "cue a\n  sine freq=A4\nend\n", 2, "dur"},
    {"FadesLongerThanVoice", "cue a\n  sine freq=A4 dur=0.1 attack=0.08 release=0.05\nend\n", 2,
     "attack + release"},
    {"NoiseWithPitch", "cue a\n  noise freq=A4 dur=0.1\nend\n", 2, "noise"},
    {"VoiceOutsideCue", "cue a\n  sine freq=A4 dur=0.1\nend\n  sine freq=A4 dur=0.1\n", 4, "outside"},
    {"CueNeverEnds", "cue a\n  sine freq=A4 dur=0.1\nend\ncue b\n  sine freq=A4 dur=0.1\n", 4, "end"},
    {"DuplicateCue", "cue a\n  sine freq=A4 dur=0.1\nend\ncue a\n  sine freq=A4 dur=0.1\nend\n", 4, "twice"},
    {"SilentCue", "cue a\n  sine freq=A4 dur=0.1 vol=0\nend\n", 3, "silent"},
};

void PrintTo(const BadRecipe& bad, std::ostream* out) {
    *out << bad.label;
}

// Soundgen already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadRecipeLine : public Soundgen, public ::testing::WithParamInterface<BadRecipe> {};

TEST_P(BadRecipeLine, IsReportedWithItsLineNumber) {
    const BadRecipe& bad = GetParam();
    fs::path recipe = m_dir / "recipe.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // recipe before the generator reads it.
    std::ofstream(recipe) << bad.text;
    RunResult run = runSoundgen(recipe, m_dir / "out");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("recipe.txt:" + std::to_string(bad.line) + ":"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(bad.says), std::string::npos) << run.output;
    // Several recipes hold a complete cue a before their fault, so this demands that a later error
    // also keeps the earlier cue from being written.
    EXPECT_FALSE(fs::exists(m_dir / "out" / "a.ogg")) << "wrote output from a faulty recipe";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRecipeLine, ::testing::ValuesIn(kBadRecipes),
                         [](const ::testing::TestParamInfo<BadRecipe>& info) {
                             // The label becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return std::string(info.param.label);
                         });

} // namespace
