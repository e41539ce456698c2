// What the fuzz targets share: a scratch data directory for readers that take a file, and an fsync
// that returns at once, since durability is not what a fuzzer tests and real syncs would slow each
// run from microseconds to milliseconds.
#pragma once

#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        // tests/fuzz/run names one per target and removes it; run by hand, the fuzzer gets one in
        // memory where the system has it, since each run writes and renames files.
        std::filesystem::path path;
        if (const char* given = std::getenv("PENNOW_FUZZ_SCRATCH"); given && *given) {
            path = given;
        } else {
            std::error_code ec;
            std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
            path = base / ("pennow-fuzz-" + std::to_string(::getpid()));
        }
        std::filesystem::create_directories(path);
        engine::FileUtils::shared()->setWritablePath(path.string());
        return path.string();
    }();
    return dir;
}

// Empties the scratch directory: stores moved aside as corrupt, backups and temporaries.
inline void ClearScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

inline bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

} // namespace fuzz

extern "C" int fsync(int) {
    return 0;
}
extern "C" int fdatasync(int) {
    return 0;
}
