// Where files live: the writable directory (save store, caches, screenshots), the resource root
// (the built assets) and the resource directory ("hd") whose files win over the normal ones.
// Paths are plain UTF-8 strings without a trailing slash. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    // Where the resources come from when they are not plain files (a phone's app package): names
    // relative to the resource root, "hd/main.png".
    class ResourceSource {
    public:
        virtual ~ResourceSource() = default;
        virtual bool exists(const std::string& name) = 0;
        virtual std::optional<std::vector<uint8_t>> read(const std::string& name, size_t maxBytes) = 0;
    };

    static FileUtils* shared();

    // From now on every path under the resource root is looked up and read through `source`
    // (null: the file system again).
    void setResourceSource(std::unique_ptr<ResourceSource> source);
    // The name relative to the resource root when `path` lies under it and a source is set.
    std::optional<std::string> resourceNameOf(const std::string& path) const;

    // The directory is created on first use. An empty path brings back the default:
    // $XDG_DATA_HOME/pennow when that is an absolute path, else ~/.local/share/pennow. A relative
    // path (or a relative HOME) is made absolute here, against the current directory, so that a
    // writable file's path never goes through the resource lookup.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath();
    static std::string defaultWritablePath();

    // Relative names resolve against the resource root (default: "assets" beside the program).
    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const { return m_resourceRoot; }

    // A subdirectory of the root searched first ("hd" on double-scale screens; empty for none).
    void setResourceDirectory(const std::string& directory);
    const std::string& getResourceDirectory() const { return m_resourceDirectory; }

    // Absolute paths pass through. Otherwise the file in the resource directory when it exists,
    // else the file in the root (which may not exist either).
    std::string fullPathForFilename(const std::string& name) const;
    // Whether `path` (resolved as above) is a regular file that can be opened for reading.
    bool isFileExist(const std::string& path) const;
    // The whole file, when it is a regular file of at most `maxBytes`. Anything else (a FIFO, a
    // device, a directory) is never read, so that it cannot block or run on for ever.
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;
    std::optional<std::vector<uint8_t>> getFileData(const std::string& path,
                                                    size_t maxBytes = kMaxFileBytes) const;

    // The file exactly as named, never looked up among the resources: for writable files (the
    // save store, its backups, screenshots).
    static bool isRegularFile(const std::string& path);
    static std::optional<std::vector<uint8_t>> readFile(const std::string& path,
                                                        size_t maxBytes = kMaxFileBytes);

    // Replaces the file atomically: a temporary file in the same directory, fsync, rename over
    // the old one, fsync the directory. On failure the old file is untouched and `error` (when
    // given) says why. A path that exists and is not a regular file is refused before anything
    // is written.
    static bool writeFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);
    static bool removeFile(const std::string& path);
    // Whether a file of `bytes` can be written at `path` now (a full disk or a file size limit
    // says no): written, then removed.
    static bool hasRoomFor(const std::string& path, size_t bytes);
    static bool renameFile(const std::string& from, const std::string& to);
    // Creates the directory and its missing parents; an existing directory is fine.
    static bool createDirectory(const std::string& path);
    // Prefix of the temporary files writeFile leaves behind if the process dies mid-write.
    static std::string temporaryPrefixFor(const std::string& path);

private:
    FileUtils();
    static bool isAbsolute(std::string_view path) { return !path.empty() && path[0] == '/'; }
    bool isReadableResource(const std::string& path) const;

    std::string m_writablePath;
    bool m_writablePathCreated = false;
    std::string m_resourceRoot;
    std::string m_resourceDirectory;
    std::unique_ptr<ResourceSource> m_source;
};

} // namespace engine
