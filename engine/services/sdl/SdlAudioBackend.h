// SDL2_mixer playback for the desktop: effects as decoded chunks by path, one music stream.
#pragma once

#include "engine/services/AudioBackend.h"

#include <string>
#include <unordered_map>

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

    bool m_subsystemUp = false;
    bool m_open = false;
    int m_mixerFormats = 0;
    std::string m_driver;
    std::unordered_map<std::string, Mix_Chunk*> m_effects;
    _Mix_Music* m_music = nullptr;
};

} // namespace engine
