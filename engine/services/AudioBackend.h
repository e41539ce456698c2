// What the audio engine needs from a platform: decoded effects kept by path, played on free
// channels, and one music stream. The desktop backend is SDL2_mixer (sdl/); a backend that has
// no device still answers every call, playing nothing.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Whether sound reaches a device (the dummy driver counts: it consumes sound silently).
    virtual bool isOpen() const = 0;
    // The driver in use ("pulseaudio", "dummy"), empty when none could be opened.
    virtual std::string driverName() const = 0;

    virtual bool loadEffect(const std::string& path) = 0;
    // Loads the effect by the time any other call needs it, perhaps while the caller goes on; a
    // file that does not decode is simply not loaded.
    virtual void loadEffectSoon(const std::string& path) { loadEffect(path); }
    virtual bool isEffectLoaded(const std::string& path) const = 0;
    // A channel id, or -1 when nothing plays.
    virtual int playEffect(const std::string& path, bool loop) = 0;
    virtual bool isAnyEffectPlaying() const = 0;
    virtual void stopAllEffects() = 0;
    virtual void unloadAllEffects() = 0;

    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void stopMusic() = 0;
};

// The platform's backend; defined by the backend folder that is built.
std::unique_ptr<AudioBackend> createAudioBackend();

} // namespace engine
