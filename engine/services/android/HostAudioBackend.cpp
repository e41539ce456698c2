/*
 * Forwards audio requests to whichever AndroidHost is current at the moment of the call, keeping
 * only the set of effect paths the host has accepted. Without a host, loading and music fail,
 * playEffect() gives -1 and the stop calls do nothing. Paths are translated by hostName() as they
 * cross to the host, while the set holds them untranslated.
 */
#include "engine/services/android/HostAudioBackend.h"

#include "engine/platform/android/AndroidHost.h"
#include "engine/services/FileUtils.h"

namespace engine {

std::unique_ptr<AudioBackend> createAudioBackend() {
    return std::make_unique<HostAudioBackend>();
}

std::string HostAudioBackend::hostName(const std::string& path) {
    return FileUtils::shared()->resourceNameOf(path).value_or(path);
}

bool HostAudioBackend::isOpen() const {
    return AndroidHost::current() != nullptr;
}

bool HostAudioBackend::loadEffect(const std::string& path) {
    AndroidHost* host = AndroidHost::current();
    if (!host || !host->soundLoad(hostName(path))) return false;
    // Recorded only after the host accepts it, so a failed load is tried again on the next play.
    m_loaded.insert(path);
    return true;
}

int HostAudioBackend::playEffect(const std::string& path, bool loop) {
    AndroidHost* host = AndroidHost::current();
    // An effect not loaded ahead is loaded on its first play.
    if (!host || (!isEffectLoaded(path) && !loadEffect(path))) return -1;
    return host->soundPlay(hostName(path), loop);
}

bool HostAudioBackend::isAnyEffectPlaying() const {
    AndroidHost* host = AndroidHost::current();
    return host && host->soundAnyPlaying();
}

void HostAudioBackend::stopAllEffects() {
    if (AndroidHost* host = AndroidHost::current()) host->soundStopAll();
}

void HostAudioBackend::unloadAllEffects() {
    if (AndroidHost* host = AndroidHost::current()) host->soundUnloadAll();
    // Cleared even without a host, so that the next play loads again.
    m_loaded.clear();
}

bool HostAudioBackend::playMusic(const std::string& path, bool loop) {
    AndroidHost* host = AndroidHost::current();
    return host && host->musicPlay(hostName(path), loop);
}

bool HostAudioBackend::isMusicPlaying() const {
    AndroidHost* host = AndroidHost::current();
    return host && host->musicPlaying();
}

void HostAudioBackend::stopMusic() {
    if (AndroidHost* host = AndroidHost::current()) host->musicStop();
}

} // namespace engine
