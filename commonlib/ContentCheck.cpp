/*
 * Stateless checks on content: whether a string is acceptable as a name, file name or store id,
 * what a property-list scalar says as a bool, integer or text, and whether bytes hold a dictionary
 * or a PNG. The two readers that take a path load bytes from disk and hand them to their in-memory
 * counterparts, so the same rules hold for both. A refusal is a plain false or an empty optional,
 * with no reason given.
 */
#include "commonlib/ContentCheck.h"

#include "engine/services/PropertyList.h"

#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the header chunk: length (4), "IHDR" (4), width (4), height (4).
constexpr size_t kPngHeaderBytes = 8 + 8 + 8;
// The end chunk: length 0, "IEND", its CRC.
constexpr unsigned char kPngEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};

// Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not fit
// a signed int. Bytes 00 00 02 80 give 2 * 256 + 128 = 640.
uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool IsNameChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // The range test keeps bytes of multi-byte characters out whatever the locale says of them.
    return (u < 0x80 && std::isalnum(u)) || c == '_' || c == '-';
}

// Parts of name characters joined by single dots, each part at most `maxPart` long.
bool IsDottedName(std::string_view name, size_t maxPart) {
    size_t start = 0;
    while (true) {
        size_t dot = name.find('.', start);
        std::string_view part = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // An empty part means a leading, trailing or doubled dot, so ".." is refused. For "a." the
        // second round starts at the end of the text and finds nothing there.
        if (part.empty() || part.size() > maxPart) return false;
        for (char c : part)
            if (!IsNameChar(c)) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

} // namespace

bool ContentCheck::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

bool ContentCheck::IsSafeFileName(std::string_view name) {
    // The dot counts toward the total, so two parts of full length do not fit together.
    return !name.empty() && name.size() <= 2 * kMaxNameLength && IsDottedName(name, kMaxNameLength);
}

bool ContentCheck::IsStoreId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxStoreIdLength && IsDottedName(id, kMaxStoreIdLength);
}

std::string ContentCheck::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x80 && std::isalnum(u)) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            // Works byte by byte: a space (0x20) becomes "%20", and a multi-byte character becomes
            // one escape for each of its bytes.
            out += kHex[u >> 4];
            out += kHex[u & 0x0f];
        }
    }
    return out;
}

bool ContentCheck::ReadBool(const engine::PlistValue& value) {
    const std::string& t = value.text();
    return !(t.empty() || t == "0" || t == "false");
}

std::optional<int64_t> ContentCheck::ReadInteger(const engine::PlistValue& value) {
    if (!value.isScalar()) return std::nullopt;
    std::string_view t = value.text();
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    // from_chars takes a minus sign but no plus.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int64_t out = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // The end test refuses trailing text such as "12abc"; a number beyond 64 bits is refused
    // through ec.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return out;
}

std::optional<std::string> ContentCheck::ReadText(const engine::PlistValue& value) {
    if (!value.isScalar()) return std::nullopt;
    return value.text();
}

std::optional<engine::PlistValue> ContentCheck::ParseDictionary(std::string_view bytes) {
    engine::PropertyList::Result parsed = engine::PropertyList::parse(bytes);
    if (!parsed || !parsed.value->isDictionary()) return std::nullopt;
    return std::move(parsed.value);
}

std::optional<engine::PlistValue> ContentCheck::ParseDictionaryFile(const std::string& path,
                                                                    size_t maxBytes) {
    struct stat st {};
    // The size is tested before the buffer is allocated, and the buffer never grows, so maxBytes
    // also bounds what is read.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes)
        return std::nullopt;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes(size_t(st.st_size), '\0');
    size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // After a short read this drops the zero filler, which the parser would otherwise see as
    // content.
    bytes.resize(n);
    return ParseDictionary(bytes);
}

std::optional<std::pair<uint32_t, uint32_t>> ContentCheck::PngSize(std::string_view bytes) {
    if (bytes.size() < kPngHeaderBytes) return std::nullopt;
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(p, kPngSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
    return std::make_pair(BigEndian(p + 16), BigEndian(p + 20));
}

std::optional<std::pair<uint32_t, uint32_t>> ContentCheck::PngFileSize(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    char head[kPngHeaderBytes];
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // A file shorter than the header gives a small n, which PngSize refuses.
    return PngSize(std::string_view(head, n));
}

bool ContentCheck::IsCompletePng(std::string_view bytes) {
    // The minimum of 24 + 12 = 36 bytes keeps the end chunk from overlapping the header. The
    // chunks between are not examined.
    if (!PngSize(bytes) || bytes.size() < kPngHeaderBytes + sizeof kPngEnd) return false;
    return std::memcmp(bytes.data() + bytes.size() - sizeof kPngEnd, kPngEnd, sizeof kPngEnd) == 0;
}
