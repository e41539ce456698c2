/*
 * Keeps named integers, floats and strings in a key-value store as pairs: the value scrambled with
 * a key byte, and the digest of the plain value. A read undoes the scrambling, digests the result
 * and succeeds only if that equals the stored check; otherwise it returns false and leaves `out`
 * alone. Floats travel through the integer path, strings as hex text. Without a store or a key
 * byte in range, writes do nothing and reads fail.
 */
#include "commonlib/CSaveDataBase.h"

#include "commonlib/CGetMD5.h"
#include "engine/base/TextHash.h"
#include "engine/services/KeyValueStore.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace {

// A save or a load digests the same names, and mostly the same small values, every time: bounded
// caches per thread spare the hashing (and every temporary text) without any locking.
constexpr size_t kMaxCached = 4096;

template <typename Value>
using TextCache = std::unordered_map<std::string, Value, engine::TextHash, std::equal_to<>>;

// "_%s_" around the upper-case hex MD5 of `text`.
std::string Wrapped(std::string_view text) {
    std::string out;
    out.reserve(CGetMD5::kStrLength + 2);
    out += '_';
    out += CGetMD5::HexOf(text);
    out += '_';
    return out;
}

// Stays valid until the next call on this thread.
const std::string& CachedDigest(std::string_view text) {
    thread_local TextCache<std::string> cache;
    auto it = cache.find(text);
    if (it != cache.end()) return it->second;
    // A full cache is dropped whole, which is what ends the life of references returned earlier.
    if (cache.size() >= kMaxCached) cache.clear();
    return cache.emplace(std::string(text), Wrapped(text)).first->second;
}

const std::string& ValueDigest(int32_t value) {
    // The longest value, "-2147483648", has 11 characters, so the buffer suffices and `ec` needs
    // no test.
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return CachedDigest(std::string_view(digits, size_t(end - digits)));
}

// The two keys a named value is stored under: its own and its check's ("<name>Check").
struct NameKeys {
    std::string value;
    std::string check;
};

// Stays valid until the next call on this thread.
const NameKeys& KeysOf(std::string_view name) {
    thread_local TextCache<NameKeys> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    if (cache.size() >= kMaxCached) cache.clear();
    std::string checkName(name);
    checkName += "Check";
    return cache.emplace(std::string(name), NameKeys{Wrapped(name), Wrapped(checkName)}).first->second;
}

// Every byte of the 32-bit value XORed with the key byte.
int32_t ScrambleInt(int32_t value, uint8_t key) {
    // The multiplication copies the key byte into all four bytes: 5 under 0x3C becomes 0x3C3C3C39,
    // and a second pass gives 5 again. It is done unsigned because the product can exceed the
    // signed range.
    return int32_t(uint32_t(value) ^ (uint32_t(key) * 0x01010101u));
}

} // namespace

void CSaveDataBase::GetMD5String(std::string_view name, std::string& out) {
    out = CachedDigest(name);
}

std::string CSaveDataBase::GetMD5String(std::string_view name) {
    return CachedDigest(name);
}

// The array is fetched on the first call and its address kept, so it must outlive this object. A
// key code outside it gives none.
std::optional<uint8_t> CSaveDataBase::GetKeyByte() {
    if (!m_encryptData) m_encryptData = &GetEncryptDataArray();
    if (m_keyCode < 0 || m_keyCode >= int32_t(m_encryptData->size())) return std::nullopt;
    return (*m_encryptData)[size_t(m_keyCode)];
}

// XOR undoes itself, so the same call also decrypts. Without a key byte the bytes stay unchanged.
void CSaveDataBase::EncryptData(void* bytes, size_t length) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!key) return;
    auto* p = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i)
        p[i] ^= *key;
}

void CSaveDataBase::WriteDataInt(int32_t value, std::string_view name) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!m_store || !key) return;
    // The reference outlives the ValueDigest call below because that fills a different cache;
    // another KeysOf call here could end it.
    const NameKeys& keys = KeysOf(name);
    m_store->setIntegerForKey(keys.value, ScrambleInt(value, *key));
    m_store->setStringForKey(keys.check, ValueDigest(value));
}

bool CSaveDataBase::ReadDataInt(int32_t& out, std::string_view name) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!m_store || !key) return false;
    const NameKeys& keys = KeysOf(name);
    // A missing value reads as 0 and is unscrambled like a real one; the check decides whether it
    // counts.
    int32_t value = ScrambleInt(m_store->getIntegerForKey(keys.value, 0), *key);
    const std::string* check = m_store->findString(keys.check);
    if (!check || *check != ValueDigest(value)) return false;
    out = value;
    return true;
}

// Tries the other key bytes until one turns the stored number into a value that fits the check. A
// stored 0x10101017 with the check of "7" is found at byte 0x10. Text that is not wholly a 32-bit
// decimal number gives false.
bool CSaveDataBase::WrittenUnderAnotherKeyByte(std::string_view name) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!m_store) return false;
    const NameKeys& keys = KeysOf(name);
    const std::string* check = m_store->findString(keys.check);
    const std::string* text = m_store->findString(keys.value);
    if (!check || !text) return false;
    int32_t stored = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), stored);
    if (ec != std::errc() || end != text->data() + text->size()) return false;
    for (int byte = 0; byte < 256; ++byte)
        if ((!key || byte != *key) && *check == ValueDigest(ScrambleInt(stored, uint8_t(byte)))) return true;
    return false;
}

bool CSaveDataBase::HasDataEntry(std::string_view name) const {
    if (!m_store) return false;
    const NameKeys& keys = KeysOf(name);
    // Either half is enough, so a damaged pair is told apart from a name without an entry.
    return m_store->hasKey(keys.value) || m_store->hasKey(keys.check);
}

int32_t CSaveDataBase::CutToInt32(float f) {
    if (std::isnan(f)) return 0;
    // Converting a float outside the 32-bit range is undefined, so the ends are caught first.
    // 2147483648 is 2 to the power 31, one above the largest result.
    if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return int32_t(f);
}

void CSaveDataBase::WriteDataFloat(float value, std::string_view name) {
    // Keeps four decimals and cuts the rest: 1.23456 is stored as 12345 and read as 1.2345. Beyond
    // roughly 214748 either way the value sticks at the limit.
    WriteDataInt(CutToInt32(value * 10000.0f), name);
}

bool CSaveDataBase::ReadDataFloat(float& out, std::string_view name) {
    int32_t stored = 0;
    if (!ReadDataInt(stored, name)) return false;
    out = float(stored) / 10000.0f;
    return true;
}

void CSaveDataBase::WriteDataString(const std::string& value, std::string_view name) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!m_store || !key) return;
    std::string hex;
    hex.reserve(value.size() * 2);
    char pair[3];
    for (unsigned char byte : value) {
        // Two digits per byte, leading zero included, since the reader steps by pairs: "A" (0x41)
        // under 0x10 is written as "51".
        std::snprintf(pair, sizeof pair, "%02X", unsigned(byte ^ *key));
        hex += pair;
    }
    const NameKeys& keys = KeysOf(name);
    m_store->setStringForKey(keys.value, hex);
    m_store->setStringForKey(keys.check, CachedDigest(value));
}

bool CSaveDataBase::ReadDataString(std::string& out, std::string_view name) {
    std::optional<uint8_t> key = GetKeyByte();
    if (!m_store || !key) return false;
    const NameKeys& keys = KeysOf(name);
    const std::string hex = m_store->getStringForKey(keys.value, "");
    std::string text;
    text.reserve(hex.size() / 2);
    // A single digit left over at the end is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const char pair[3] = {hex[i], hex[i + 1], 0};
        const auto byte = uint8_t(std::strtol(pair, nullptr, 16) & 0xFF);
        text += char(byte ^ *key);
    }
    // The text ends at its first zero byte, and the check is compared with what remains.
    text = text.substr(0, text.find('\0'));
    if (m_store->getStringForKey(keys.check, "") != CachedDigest(text)) return false;
    out = text;
    return true;
}

// "a/b.txt" gives "b.txt" and "a/" an empty name; a path without a slash gives none, not the path
// itself.
std::optional<std::string> CSaveDataBase::PathFindFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return path.substr(slash + 1);
}
