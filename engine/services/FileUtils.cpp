/*
 * Resolves file names to full paths and does the disk work behind them: reading with a size limit,
 * replacing a file atomically, probing for space and creating directories. A relative name becomes
 * a path under the resource root, and readFile turns such a path back into a name when a resource
 * source is set, so lookups and reads agree on where a resource lives. Other paths go to POSIX
 * calls. The shared instance holds the roots and the source, and the static readFile consults it
 * too. Failures come back as false or an empty optional, not as exceptions of its own.
 */
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Keeps a lone "/" so that the root directory does not turn into an empty path.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Expects no trailing slash: "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".".
std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string errnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool isRegularReadable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// write() may take only part of the bytes, so this goes on from where it stopped and retries after
// a signal. On failure errno is left for the caller's message.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Against the directory the program started in; a path that cannot be made absolute stays as it is.
std::string absoluteOf(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer)) return path;
    std::string cwd = buffer;
    std::string rest = path;
    // "././saves" becomes "saves", so the joined path has no "./" in its middle.
    while (rest.compare(0, 2, "./") == 0)
        rest.erase(0, 2);
    if (rest == ".") return cwd;
    // At the file system root the prefix is dropped, giving "/saves" and not "//saves".
    return (cwd == "/" ? "" : cwd) + "/" + rest;
}

std::string programDirectory() {
    char buffer[4096];
    // readlink does not terminate the buffer, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    return parentOf(std::string(buffer, size_t(n)));
}

} // namespace

// Created on first use and never deleted, so it stays valid even while other static objects are
// being destroyed.
FileUtils* FileUtils::shared() {
    static FileUtils* files = new FileUtils();
    return files;
}

FileUtils::FileUtils()
    : m_writablePath(absoluteOf(defaultWritablePath())), m_resourceRoot(programDirectory() + "/assets") {}

// May return a relative path when HOME is relative or no home is known; the constructor and
// setWritablePath make it absolute.
std::string FileUtils::defaultWritablePath() {
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && isAbsolute(xdg)) return withoutTrailingSlash(xdg) + "/pennow";
    std::string home;
    // An empty HOME counts as unset and falls through to the user's passwd entry.
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return withoutTrailingSlash(home) + "/.local/share/pennow";
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePath = absoluteOf(path.empty() ? defaultWritablePath() : withoutTrailingSlash(path));
    // The new directory has not been created yet, so the next getWritablePath must try.
    m_writablePathCreated = false;
}

const std::string& FileUtils::getWritablePath() {
    // Only success is remembered: after a failure each call tries again, and the path is returned
    // either way.
    if (!m_writablePathCreated) m_writablePathCreated = createDirectory(m_writablePath);
    return m_writablePath;
}

void FileUtils::setResourceRoot(const std::string& path) {
    m_resourceRoot = withoutTrailingSlash(path);
}

void FileUtils::setResourceDirectory(const std::string& directory) {
    std::string d = directory;
    // Unlike withoutTrailingSlash, this reduces "/" to nothing, which means no preferred
    // directory.
    while (!d.empty() && d.back() == '/')
        d.pop_back();
    m_resourceDirectory = d;
}

void FileUtils::setResourceSource(std::unique_ptr<ResourceSource> source) {
    m_source = std::move(source);
}

std::optional<std::string> FileUtils::resourceNameOf(const std::string& path) const {
    if (!m_source || m_resourceRoot.empty()) return std::nullopt;
    // At least one character must follow the root and its slash. With root "/app/assets",
    // "/app/assets/hd/a.png" gives "hd/a.png", while "/app/assets2/a.png" fails the slash test.
    if (path.size() <= m_resourceRoot.size() + 1 ||
        path.compare(0, m_resourceRoot.size(), m_resourceRoot) != 0 || path[m_resourceRoot.size()] != '/')
        return std::nullopt;
    return path.substr(m_resourceRoot.size() + 1);
}

bool FileUtils::isReadableResource(const std::string& path) const {
    // With a source set, its answer is final for paths under the root; the disk is not tried as
    // well.
    if (std::optional<std::string> name = resourceNameOf(path)) return m_source->exists(*name);
    return isRegularReadable(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || isAbsolute(name)) return name;
    if (!m_resourceDirectory.empty()) {
        std::string preferred = m_resourceRoot + "/" + m_resourceDirectory + "/" + name;
        // With directory "hd", "main.png" resolves to the "hd" file only if that is readable;
        // otherwise the plain root path is returned unchecked.
        if (isReadableResource(preferred)) return preferred;
    }
    return m_resourceRoot + "/" + name;
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !path.empty() && isReadableResource(fullPathForFilename(path));
}

std::optional<std::vector<uint8_t>> FileUtils::getFileData(const std::string& path, size_t maxBytes) const {
    if (path.empty()) return std::nullopt;
    return readFile(fullPathForFilename(path), maxBytes);
}

bool FileUtils::isRegularFile(const std::string& path) {
    return !path.empty() && isRegularReadable(path);
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& full, size_t maxBytes) {
    if (full.empty()) return std::nullopt;
    // Being static, this needs the shared instance to map a path under the root back to a source
    // name.
    const FileUtils* files = shared();
    if (std::optional<std::string> name = files->resourceNameOf(full))
        return files->m_source->read(*name, maxBytes);
    // Opening a FIFO for reading waits for a writer unless it is non-blocking.
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Checked on the open descriptor, so the answer concerns the very file that is read, even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // Read straight into the result, one byte more than the size so that the end shows at once;
    // a file that grows while it is read grows the buffer.
    std::vector<uint8_t> data(size_t(st.st_size) + 1);
    size_t used = 0;
    for (;;) {
        // Growth stops at one byte over the limit, enough to notice an oversized file. With a
        // limit of 16, a full 11-byte buffer grows to 17, and a 17th byte read fails the call.
        if (used == data.size()) data.resize(std::min(maxBytes, data.size() * 2) + 1);
        ssize_t n = ::read(fd, data.data() + used, data.size() - used);
        if (n < 0 && errno == EINTR) continue;
        // A file that grows while it is read may not pass the limit either.
        if (n < 0 || used + size_t(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += size_t(n);
    }
    // Drops the spare byte; an empty file yields an empty vector, not a missing result.
    data.resize(used);
    ::close(fd);
    return data;
}

std::string FileUtils::temporaryPrefixFor(const std::string& path) {
    return path + ".tmp-";
}

bool FileUtils::writeFile(const std::string& path, std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (path.empty()) return fail("empty path");
    // The rename would put a regular file in place of a FIFO, a device or a directory; only a
    // regular file (or nothing) is ours to replace.
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        return fail(path + " exists and is not a regular file");
    // A unique name per attempt, so that a second writer never truncates a file in progress.
    static std::atomic<unsigned> counter{0};
    std::string temp =
        temporaryPrefixFor(path) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errnoText("cannot create", temp));
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        // The message is built before close and unlink, which may overwrite errno.
        std::string why = errnoText("cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(why);
    }
    if (::close(fd) != 0) {
        std::string why = errnoText("cannot close", temp);
        ::unlink(temp.c_str());
        return fail(why);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string why = errnoText("cannot rename over", path);
        ::unlink(temp.c_str());
        return fail(why);
    }
    // The rename is durable only once the directory entry is on disk. The new file is in place
    // either way, so a failing directory sync does not turn this into a failed write.
    std::string dir = parentOf(path);
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Whatever stands at the path is deleted first, so pass a scratch name, never a file to keep.
bool FileUtils::hasRoomFor(const std::string& path, size_t bytes) {
    ::unlink(path.c_str()); // left by a process that died here
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::vector<char> block(size_t(64) << 10, 'x');
    size_t written = 0;
    while (written < bytes) {
        // Real bytes are written in blocks of up to 64 KiB: 100000 bytes take 65536, then 34464. A
        // short write is followed by another attempt, which shows whether the disk is full.
        const ssize_t n = ::write(fd, block.data(), std::min(block.size(), bytes - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += size_t(n);
    }
    ::close(fd);
    ::unlink(path.c_str());
    return written >= bytes;
}

bool FileUtils::removeFile(const std::string& path) {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

// An existing regular file at the new name is replaced; a move across file systems fails.
bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = parentOf(path);
    // Missing parents are made first, from the top down: for "/a/b/c" with only "/a" present,
    // "/a/b" comes before "/a/b/c". The recursion ends at "." or "/".
    if (parent != path && parent != "." && parent != "/" && !createDirectory(parent)) return false;
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    // Another process may have created it since the first stat; that counts as success if it is a
    // directory.
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace engine
