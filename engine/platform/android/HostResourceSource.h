// The resources of an Android app live in its package, not in the file system: every lookup
// under the resource root goes to the host's asset reader.
#pragma once

#include "engine/services/FileUtils.h"

namespace engine {

class HostResourceSource : public FileUtils::ResourceSource {
public:
    bool exists(const std::string& name) override;
    std::optional<std::vector<uint8_t>> read(const std::string& name, size_t maxBytes) override;
};

} // namespace engine
