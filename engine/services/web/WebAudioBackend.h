// Sound in the browser through Web Audio: every file is decoded by decodeAudioData (Chromium and
// Firefox read Ogg Vorbis), effects by path, one music track. Browsers keep a page silent until
// the player touches it, so the context resumes on the first gesture; until then sounds "play"
// silently for their length, as on the dummy driver. Without Web Audio every call still
// answers, playing nothing.
#pragma once

#include "engine/services/AudioBackend.h"

#include <string>
#include <unordered_map>

namespace engine {

class WebAudioBackend : public AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;

    bool isOpen() const override { return m_open; }
    std::string driverName() const override { return m_open ? "webaudio" : ""; }

    bool loadEffect(const std::string& path) override;
    bool isEffectLoaded(const std::string& path) const override;
    int playEffect(const std::string& path, bool loop) override;
    bool isAnyEffectPlaying() const override;
    void stopAllEffects() override;
    void unloadAllEffects() override;

    bool playMusic(const std::string& path, bool loop) override;
    bool isMusicPlaying() const override;
    void stopMusic() override;

    // Resumes the context at once (a platform that has seen a gesture itself may call this).
    static void resumeAfterGesture();

private:
    // Reads the file and starts decoding it into the sound `key`; false when unreadable.
    bool decodeFile(const std::string& path, int key);

    bool m_open = false;
    int m_nextKey = 1;
    std::unordered_map<std::string, int> m_effects;
    std::string m_musicPath;
    int m_musicKey = 0;
};

} // namespace engine
