// Runs on whatever driver SDL_AUDIODRIVER names; the test environment sets the silent dummy one,
// which plays sound in real time without a device.
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "tests/engine/services/TempDirectory.h"

#include <cstdint>
#include <optional>

using engine::AudioEngine;
using engine::FileUtils;

namespace {

// A mono 16-bit PCM WAV of silence; long enough never to end during a test.
std::string silentWav(int seconds) {
    // Each sample takes two bytes, so silentWav(1) carries 22050 * 2 = 44100 data bytes and
    // silentWav(30) carries 1323000.
    const uint32_t rate = 22050, samples = rate * uint32_t(seconds), dataBytes = samples * 2;
    std::string w;
    // WAV numbers are little-endian, so the bytes are shifted out lowest first instead of being
    // copied from memory, which gives the same file on a host of either byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        w += char(v & 0xff);
        w += char(v >> 8);
    };
    w += "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 bytes for "WAVE", 24 for the format
    // chunk with its header and 8 for the data chunk's header make 36, and the samples come on
    // top.
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, 44100 here; the next two fields are the bytes per sample frame and the
    // bits per sample. The three must agree with the rate and the channel count above.
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(dataBytes);
    w.append(dataBytes, '\0');
    return w;
}

class AudioEngineTest : public ::testing::Test {
protected:
    // Closing the engine first gives every test one without effects or music from an earlier test.
    // The root then moves to the temporary directory, so that "cue.wav" and the full path in cue
    // name the same file.
    void SetUp() override {
        AudioEngine::shutdown();
        m_savedRoot = FileUtils::shared()->getResourceRoot();
        FileUtils::shared()->setResourceRoot(tmp.path());
        cue = tmp.write("cue.wav", silentWav(30));
        tmp.write("notes.txt", "not a sound");
    }
    // Runs while tmp still exists, so the engine is closed before the files it was playing from
    // are removed.
    void TearDown() override {
        AudioEngine::shutdown();
        FileUtils::shared()->setResourceRoot(m_savedRoot);
    }
    // Asks for the shared engine on every call instead of keeping a pointer, because some tests
    // shut it down halfway and go on with a new one.
    static AudioEngine* audio() { return AudioEngine::shared(); }

    TempDirectory tmp;
    std::string cue;
    std::string m_savedRoot;
};

TEST_F(AudioEngineTest, OpensADevice) {
    EXPECT_TRUE(audio()->isDeviceOpen());
    EXPECT_FALSE(audio()->driverName().empty());
}

TEST_F(AudioEngineTest, PreloadsOnlyFilesThatDecode) {
    // The first two rows name the same file, once in full and once relative to the root, so the
    // second also covers preloading something already loaded.
    struct {
        std::string path;
        bool loads;
    } cases[] = {{cue, true}, {"cue.wav", true}, {"notes.txt", false}, {"missing.ogg", false}, {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(audio()->preloadEffect(c.path), c.loads) << c.path;
        EXPECT_EQ(audio()->isEffectLoaded(c.path), c.loads) << c.path;
    }
}

// The launch asks for its effects this way and goes on; whatever comes next finds them loaded,
// and a file that does not decode is not loaded and plays nothing.
TEST_F(AudioEngineTest, EffectsPreloadedSoonAreThereForTheNextCall) {
    for (int i = 0; i < 6; ++i)
        tmp.write("soon" + std::to_string(i) + ".wav", silentWav(1));
    // The second round asks for the same names after unloadAll(), so it fails if an effect that
    // was forgotten still counts as requested and is not loaded again.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 6; ++i)
            audio()->preloadEffectSoon("soon" + std::to_string(i) + ".wav");
        audio()->preloadEffectSoon("notes.txt");
        audio()->preloadEffectSoon("missing.ogg");
        audio()->preloadEffectSoon("soon0.wav"); // asked twice: one load
        // Nothing here waits for the loads, so isEffectLoaded() must itself account for a load
        // that was asked for but has not finished.
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(audio()->isEffectLoaded("soon" + std::to_string(i) + ".wav")) << i;
        EXPECT_FALSE(audio()->isEffectLoaded("notes.txt"));
        EXPECT_FALSE(audio()->isEffectLoaded("missing.ogg"));
        EXPECT_GE(audio()->playEffect("soon5.wav"), 0);
        EXPECT_EQ(audio()->playEffect("notes.txt"), -1);
        // Forgotten and asked again, or left loading when the device closes.
        audio()->unloadAll();
        EXPECT_FALSE(audio()->isEffectLoaded("soon1.wav"));
    }
    // The shutdown follows the request at once, so the load may still be under way when the engine
    // closes; the next engine must be able to load the same file.
    audio()->preloadEffectSoon("soon2.wav");
    AudioEngine::shutdown();
    EXPECT_TRUE(audio()->preloadEffect("soon2.wav"));
}

TEST_F(AudioEngineTest, ARelativeNameAndItsFullPathShareOnePreload) {
    ASSERT_TRUE(audio()->preloadEffect("cue.wav"));
    // Loaded by the relative name and queried by the full one: this holds only if both are
    // resolved to one key. The same key must also be gone under both names after unloadAll().
    EXPECT_TRUE(audio()->isEffectLoaded(cue));
    audio()->unloadAll();
    EXPECT_FALSE(audio()->isEffectLoaded("cue.wav"));
    EXPECT_FALSE(audio()->isEffectLoaded(cue));
}

TEST_F(AudioEngineTest, StopAllEffectsSilencesEveryChannel) {
    ASSERT_TRUE(audio()->preloadEffect(cue));
    // playEffect() returns the channel it took, counted from 0, or -1 when nothing plays, hence
    // the comparisons with 0 rather than a test for true.
    int first = audio()->playEffect(cue);
    int second = audio()->playEffect("cue.wav", true);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second) << "two cues at once take two channels";
    EXPECT_TRUE(audio()->isAnyEffectPlaying());
    audio()->stopAllEffects();
    EXPECT_FALSE(audio()->isAnyEffectPlaying());
    EXPECT_TRUE(audio()->isEffectLoaded(cue)) << "stopping keeps the data";
    EXPECT_EQ(audio()->playEffect("notes.txt"), -1);
}

TEST_F(AudioEngineTest, PlayingLoadsAnEffectThatWasNotPreloaded) {
    EXPECT_FALSE(audio()->isEffectLoaded(cue));
    EXPECT_GE(audio()->playEffect(cue), 0);
    EXPECT_TRUE(audio()->isEffectLoaded(cue));
}

TEST_F(AudioEngineTest, StopBackgroundMusicEndsTheStream) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic(); // nothing playing: harmless
    ASSERT_TRUE(audio()->playBackgroundMusic("cue.wav"));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopAllEffects();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "effects and music stop separately";
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio()->playBackgroundMusic("notes.txt"));
}

// Sets SDL_AUDIODRIVER for one test and restores it.
class DriverOverride {
public:
    // Must be built before the test's first audio() call: SetUp() has shut the engine down, so the
    // next call opens the device under the changed variable.
    explicit DriverOverride(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverOverride() {
        if (m_old)
            ::setenv("SDL_AUDIODRIVER", m_old->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    // Empty when the variable was not set, which is different from set to an empty string; the
    // destructor unsets it in the first case and restores the empty value in the second.
    std::optional<std::string> m_old;
};

TEST_F(AudioEngineTest, ADriverThatCannotOpenFallsBackOnTheDummyOne) {
    DriverOverride driver("no-such-driver");
    EXPECT_TRUE(audio()->isDeviceOpen());
    EXPECT_EQ(audio()->driverName(), "dummy");
    EXPECT_TRUE(audio()->preloadEffect(cue));
    EXPECT_GE(audio()->playEffect(cue), 0);
    AudioEngine::shutdown();
    // Read while the override is still in scope, so a fallback that worked by rewriting the
    // variable to "dummy" would show up here.
    EXPECT_EQ(std::getenv("SDL_AUDIODRIVER"), std::string("no-such-driver"))
        << "the environment is left alone";
}

} // namespace
