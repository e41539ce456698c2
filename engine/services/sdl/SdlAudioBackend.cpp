#include "engine/services/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

namespace engine {

std::unique_ptr<AudioBackend> createAudioBackend() {
    return std::make_unique<SdlAudioBackend>();
}

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kMixingChannels = 16;
} // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (openWithCurrentDriver()) return;
    // No usable device (a server without sound, a driver named in SDL_AUDIODRIVER that fails):
    // the dummy driver consumes sound silently, so the game runs the same without one.
    std::string why = SDL_GetError();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool opened = openWithCurrentDriver();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opened) {
        std::fprintf(stderr, "audio: no device (%s); using the silent dummy driver\n", why.c_str());
    } else {
        std::fprintf(stderr, "audio: cannot open any driver (%s); sound is off\n", SDL_GetError());
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    close();
}

bool SdlAudioBackend::openWithCurrentDriver() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    m_subsystemUp = true;
    m_mixerFormats = Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkFrames) != 0) {
        close();
        return false;
    }
    Mix_AllocateChannels(kMixingChannels);
    m_open = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    return true;
}

void SdlAudioBackend::close() {
    if (m_open) {
        stopMusic();
        unloadAllEffects();
        Mix_CloseAudio();
        m_open = false;
    }
    if (m_mixerFormats) {
        Mix_Quit();
        m_mixerFormats = 0;
    }
    if (m_subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystemUp = false;
    }
    m_driver.clear();
}

bool SdlAudioBackend::loadEffect(const std::string& path) {
    if (!m_open) return false;
    if (m_effects.count(path)) return true;
    // Closed here rather than by the mixer, which forgets to on some unrecognised formats.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (!chunk) return false;
    m_effects.emplace(path, chunk);
    return true;
}

bool SdlAudioBackend::isEffectLoaded(const std::string& path) const {
    return m_effects.count(path) != 0;
}

int SdlAudioBackend::playEffect(const std::string& path, bool loop) {
    auto it = m_effects.find(path);
    if (!m_open || it == m_effects.end()) return -1;
    return Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
}

bool SdlAudioBackend::isAnyEffectPlaying() const {
    return m_open && Mix_Playing(-1) > 0;
}

void SdlAudioBackend::stopAllEffects() {
    if (m_open) Mix_HaltChannel(-1);
}

void SdlAudioBackend::unloadAllEffects() {
    stopAllEffects();
    for (auto& [path, chunk] : m_effects)
        Mix_FreeChunk(chunk);
    m_effects.clear();
}

bool SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!m_open) return false;
    stopMusic();
    m_music = Mix_LoadMUS(path.c_str());
    if (!m_music) return false;
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) {
        stopMusic();
        return false;
    }
    return true;
}

bool SdlAudioBackend::isMusicPlaying() const {
    return m_open && Mix_PlayingMusic() != 0;
}

void SdlAudioBackend::stopMusic() {
    if (!m_open) return;
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
}

} // namespace engine
