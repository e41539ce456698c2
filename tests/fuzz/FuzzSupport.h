// What the fuzz targets that need files share: a scratch data directory, and an fsync that returns
// at once, since durability is not what a fuzzer tests and real syncs would slow each run from
// microseconds to milliseconds.
#pragma once

#include "engine/services/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fuzz {

inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        // tests/fuzz/run names one per target and removes it, and each process of a target works
        // in its own folder inside it; run by hand, the fuzzer gets one in memory where the system
        // has it, since each run writes and renames files.
        std::filesystem::path path;
        if (const char* given = std::getenv("PENNOW_FUZZ_SCRATCH"); given && *given) {
            path = std::filesystem::path(given) / std::to_string(::getpid());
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

// Empties the scratch directory of the files a run leaves (stores moved aside as corrupt, backups,
// temporaries); plain readdir and unlink, since this runs once per input.
inline void ClearScratch() {
    DIR* dir = ::opendir(ScratchDir().c_str());
    if (!dir) return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        if (::unlinkat(fd, entry->d_name, 0) != 0) {
            std::error_code ec; // a directory: only a hand-made one, never a run's
            std::filesystem::remove_all(ScratchDir() + "/" + entry->d_name, ec);
        }
    }
    ::closedir(dir);
}

inline bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = size == 0 || ::write(fd, data, size) == ssize_t(size);
    return ::close(fd) == 0 && ok;
}

} // namespace fuzz

extern "C" int fsync(int) {
    return 0;
}
extern "C" int fdatasync(int) {
    return 0;
}
