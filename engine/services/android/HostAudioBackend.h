// Sound on Android is the host's: SoundPool for the effects and MediaPlayer for the music on a
// phone, a recorder in the test host. Files under the resource root go by their resource name.
#pragma once

#include "engine/services/AudioBackend.h"

#include <set>
#include <string>

namespace engine {

class HostAudioBackend : public AudioBackend {
public:
    bool isOpen() const override;
    std::string driverName() const override { return isOpen() ? "host" : ""; }

    bool loadEffect(const std::string& path) override;
    bool isEffectLoaded(const std::string& path) const override { return m_loaded.count(path) != 0; }
    int playEffect(const std::string& path, bool loop) override;
    bool isAnyEffectPlaying() const override;
    void stopAllEffects() override;
    void unloadAllEffects() override;

    bool playMusic(const std::string& path, bool loop) override;
    bool isMusicPlaying() const override;
    void stopMusic() override;

private:
    static std::string hostName(const std::string& path);

    std::set<std::string> m_loaded;
};

} // namespace engine
