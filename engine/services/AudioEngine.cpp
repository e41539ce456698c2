/*
 * Forwards sound requests to a single platform backend, using resolved full paths as its keys. The
 * engine and its backend come into being together on the first shared() call and go together in
 * shutdown(), so a pointer obtained earlier must not be used after that.
 */
#include "engine/services/AudioEngine.h"

#include "engine/services/FileUtils.h"

namespace engine {

namespace {
std::unique_ptr<AudioEngine>& sharedSlot() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
} // namespace

AudioEngine* AudioEngine::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot.reset(new AudioEngine(createAudioBackend()));
    return slot.get();
}

void AudioEngine::shutdown() {
    sharedSlot().reset();
}

// One key per file, so that "se02.ogg" and its full path share the loaded data.
std::string AudioEngine::resolve(const std::string& path) {
    // The key depends on the resource settings at the time of the call: if they change after a
    // preload, the same name may resolve to another file.
    return FileUtils::shared()->fullPathForFilename(path);
}

bool AudioEngine::preloadEffect(const std::string& path) {
    std::string full = resolve(path);
    // The loaded check comes first, so a repeated preload asks for no second load.
    return m_backend->isEffectLoaded(full) || m_backend->loadEffect(full);
}

void AudioEngine::preloadEffectSoon(const std::string& path) {
    m_backend->loadEffectSoon(resolve(path));
}

bool AudioEngine::isEffectLoaded(const std::string& path) const {
    return m_backend->isEffectLoaded(resolve(path));
}

int AudioEngine::playEffect(const std::string& path, bool loop) {
    std::string full = resolve(path);
    // A failed load returns -1, the same answer the backend gives when nothing plays.
    if (!m_backend->isEffectLoaded(full) && !m_backend->loadEffect(full)) return -1;
    return m_backend->playEffect(full, loop);
}

bool AudioEngine::isAnyEffectPlaying() const {
    return m_backend->isAnyEffectPlaying();
}

void AudioEngine::stopAllEffects() {
    m_backend->stopAllEffects();
}

bool AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    return m_backend->playMusic(resolve(path), loop);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return m_backend->isMusicPlaying();
}

void AudioEngine::stopBackgroundMusic() {
    m_backend->stopMusic();
}

void AudioEngine::unloadAll() {
    // Stopped before unloading, so no channel is still playing data about to be dropped. Music is
    // left alone.
    m_backend->stopAllEffects();
    m_backend->unloadAllEffects();
}

} // namespace engine
