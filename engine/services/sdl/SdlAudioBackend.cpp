#include "engine/services/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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
    settle();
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

namespace {

Mix_Chunk* decodeEffect(const std::string& path) {
    // Closed here rather than by the mixer, which forgets to on some unrecognised formats.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    return chunk;
}

} // namespace

bool SdlAudioBackend::loadEffect(const std::string& path) {
    settle();
    if (!m_open) return false;
    if (m_effects.count(path)) return true;
    Mix_Chunk* chunk = decodeEffect(path);
    if (!chunk) return false;
    m_effects.emplace(path, chunk);
    return true;
}

void SdlAudioBackend::loadEffectSoon(const std::string& path) {
    if (!m_open) return;
    std::lock_guard<std::mutex> hold(m_soonLock);
    if (m_effects.count(path) || std::find(m_queued.begin(), m_queued.end(), path) != m_queued.end()) return;
    m_queued.push_back(path);
    // One worker at a time; it ends when the queue is empty, so start one when none is running.
    if (m_queued.size() == 1) {
        if (m_worker.joinable()) m_worker.join();
        m_worker = std::thread([this] { decodeQueued(); });
    }
}

void SdlAudioBackend::decodeQueued() {
    // The queue is emptied with the lock held and the worker then ends without taking it again,
    // so a caller holding the lock may join a worker that found nothing left.
    std::unique_lock<std::mutex> hold(m_soonLock);
    while (!m_queued.empty()) {
        std::string path = m_queued.front();
        hold.unlock();
        Mix_Chunk* chunk = decodeEffect(path);
        hold.lock();
        if (chunk) m_decoded.emplace_back(path, chunk);
        m_queued.erase(m_queued.begin());
    }
    // SDL keeps per-thread state (the error text) that only its own threads free on their own.
    SDL_TLSCleanup();
}

void SdlAudioBackend::settle() const {
    std::thread worker;
    {
        std::lock_guard<std::mutex> hold(m_soonLock);
        worker = std::move(m_worker);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard<std::mutex> hold(m_soonLock);
    for (auto& [path, chunk] : m_decoded)
        if (!m_effects.emplace(path, chunk).second) Mix_FreeChunk(chunk);
    m_decoded.clear();
}

bool SdlAudioBackend::isEffectLoaded(const std::string& path) const {
    settle();
    return m_effects.count(path) != 0;
}

int SdlAudioBackend::playEffect(const std::string& path, bool loop) {
    settle();
    auto it = m_effects.find(path);
    if (!m_open || it == m_effects.end()) return -1;
    return Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
}

bool SdlAudioBackend::isAnyEffectPlaying() const {
    settle();
    return m_open && Mix_Playing(-1) > 0;
}

void SdlAudioBackend::stopAllEffects() {
    settle();
    if (m_open) Mix_HaltChannel(-1);
}

void SdlAudioBackend::unloadAllEffects() {
    settle();
    stopAllEffects();
    for (auto& [path, chunk] : m_effects)
        Mix_FreeChunk(chunk);
    m_effects.clear();
}

bool SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    settle();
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
    settle();
    return m_open && Mix_PlayingMusic() != 0;
}

void SdlAudioBackend::stopMusic() {
    settle();
    if (!m_open) return;
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
}

} // namespace engine
