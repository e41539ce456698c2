// SDL2_mixer playback for the desktop: effects as decoded chunks by path, one music stream.
// Effects asked for "soon" are decoded on a worker thread; every other call first waits for it
// and takes its chunks, so the mixer is only ever used by one thread of ours at a time.
#pragma once

#include "engine/services/AudioBackend.h"

#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    bool isOpen() const override { return m_open; }
    std::string driverName() const override { return m_driver; }

    bool loadEffect(const std::string& path) override;
    void loadEffectSoon(const std::string& path) override;
    bool isEffectLoaded(const std::string& path) const override;
    int playEffect(const std::string& path, bool loop) override;
    bool isAnyEffectPlaying() const override;
    void stopAllEffects() override;
    void unloadAllEffects() override;

    bool playMusic(const std::string& path, bool loop) override;
    bool isMusicPlaying() const override;
    void stopMusic() override;

private:
    bool openWithCurrentDriver();
    void close();
    // Waits for the worker and keeps what it decoded.
    void settle() const;
    void decodeQueued();

    bool m_subsystemUp = false;
    bool m_open = false;
    int m_mixerFormats = 0;
    std::string m_driver;
    mutable std::unordered_map<std::string, Mix_Chunk*> m_effects;
    // The worker's queue and results, under m_soonLock.
    mutable std::mutex m_soonLock;
    mutable std::thread m_worker;
    std::vector<std::string> m_queued;
    mutable std::vector<std::pair<std::string, Mix_Chunk*>> m_decoded;
    _Mix_Music* m_music = nullptr;
};

} // namespace engine
