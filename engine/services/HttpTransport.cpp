/*
 * Holds what the transports share: scheme parsing, failure outcomes and the reading of file URLs.
 * readFileUrl() turns the URL into a local path, opens it, checks type and size on the open
 * descriptor, then reads in chunks until the end, an error, the size limit or a stop. A successful
 * read keeps status 0 and Error::None; a failure carries a text and no body.
 */
#include "engine/services/HttpTransport.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

using Error = HttpResponse::Error;

HttpTransport::Outcome HttpTransport::failure(const Job& job, Error error, std::string text, int status) {
    Outcome o;
    o.id = job.id;
    o.status = status;
    o.error = error;
    o.text = std::move(text);
    return o;
}

std::string HttpTransport::tooLargeText(const Job& job) {
    return "the body is over the limit of " + std::to_string(job.limits.maxBodyBytes) + " bytes";
}

std::string HttpTransport::schemeOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        bool ok =
            std::isalpha(static_cast<unsigned char>(c)) ||
            (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// file:///abs/path or file://localhost/abs/path, percent-decoded; other hosts are not local.
std::optional<std::string> localPathOf(const std::string& url) {
    std::string rest = url.substr(std::strlen("file://"));
    if (rest.rfind("localhost/", 0) == 0) rest.erase(0, std::strlen("localhost"));
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    // Cut before decoding, so an escaped %3F or %23 stays part of the file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie inside the string, so a trailing "%4" is refused. "%41" gives 4 *
        // 16 + 1 = 65, the letter A.
        int hi = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        int lo = i + 2 < rest.size() ? hexValue(rest[i + 2]) : -1;
        // %00 is refused too: a NUL would end the path early when it reaches open() as a C string.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        path += char(hi * 16 + lo);
        i += 2;
    }
    return path;
}

} // namespace

HttpTransport::Outcome HttpTransport::readFileUrl(const Job& job, const std::atomic<bool>& stopping) {
    std::optional<std::string> path = localPathOf(job.url);
    if (!path) return failure(job, Error::Unsupported, "not a local file URL: " + job.url);
    // Non-blocking, so that a FIFO is refused by the type check instead of waiting for a writer.
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failure(job, Error::FileRead, "cannot open " + *path + ": " + std::strerror(errno));
    Outcome o;
    o.id = job.id;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure(job, Error::FileRead, "not a regular file: " + *path);
    }
    // Turns down a file already too large before any of it is read; a file of exactly the limit
    // passes.
    if (uint64_t(st.st_size) > job.limits.maxBodyBytes) {
        ::close(fd);
        return failure(job, Error::TooLarge, tooLargeText(job));
    }
    char chunk[65536];
    while (!stopping) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Copied before close(), which may change errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            return failure(job, Error::FileRead, "cannot read " + *path + ": " + why);
        }
        if (n == 0) {
            ::close(fd);
            return o;
        }
        // With a limit of 100 and 60 bytes held, a chunk of 40 is still accepted and one of 41
        // fails the job.
        if (o.body.size() + size_t(n) > job.limits.maxBodyBytes) { // grew since fstat
            ::close(fd);
            return failure(job, Error::TooLarge, tooLargeText(job));
        }
        o.body.insert(o.body.end(), chunk, chunk + n);
    }
    ::close(fd);
    // Reached only when `stopping` ended the loop; the part read so far is dropped.
    return failure(job, Error::Transfer, "cancelled");
}

} // namespace engine
