/*
 * Forwards each lookup to the AndroidHost installed at that moment; while none is installed, no
 * name exists and a read returns no value.
 */
#include "engine/platform/android/HostResourceSource.h"

#include "engine/platform/android/AndroidHost.h"

namespace engine {

bool HostResourceSource::exists(const std::string& name) {
    AndroidHost* host = AndroidHost::current();
    return host && host->assetExists(name);
}

std::optional<std::vector<uint8_t>> HostResourceSource::read(const std::string& name, size_t maxBytes) {
    AndroidHost* host = AndroidHost::current();
    if (!host) return std::nullopt;
    return host->assetRead(name, maxBytes);
}

} // namespace engine
