// Sound effects and background music. Effects are preloaded by path (relative names resolve
// through FileUtils) and kept decoded until unloadAll(); playing a cue reuses the preloaded
// data. Without an audio device everything still works and plays nothing. Main thread only.
#pragma once

#include "engine/services/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    // Opens the device on first use: SDL_AUDIODRIVER decides the driver; when no device can be
    // opened the silent dummy driver stands in.
    static AudioEngine* shared();
    // Stops everything and closes the device; the next shared() opens it again.
    static void shutdown();

    bool preloadEffect(const std::string& path);
    // The same, decoded beside the main thread where the backend can (a start-up need not wait
    // for sounds it has yet to play); any later call sees the effect loaded if it decodes.
    void preloadEffectSoon(const std::string& path);
    bool isEffectLoaded(const std::string& path) const;
    // Plays a preloaded effect, loading it first if needed; the channel id or -1.
    int playEffect(const std::string& path, bool loop = false);
    bool isAnyEffectPlaying() const;
    void stopAllEffects();

    bool playBackgroundMusic(const std::string& path, bool loop = true);
    bool isBackgroundMusicPlaying() const;
    void stopBackgroundMusic();

    // Stops the effects and forgets their data.
    void unloadAll();

    bool isDeviceOpen() const { return m_backend->isOpen(); }
    std::string driverName() const { return m_backend->driverName(); }

private:
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {}
    static std::string resolve(const std::string& path);

    std::unique_ptr<AudioBackend> m_backend;
};

} // namespace engine
