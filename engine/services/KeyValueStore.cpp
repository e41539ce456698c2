/*
 * Keeps texts by key in a hash map, fills it from an XML file when a store is constructed with a
 * path, and writes the whole map back on flush(). Changes stay in memory until then, so whatever
 * was set since the last flush() is lost with the object. Lookups and changes share one
 * normalisation of the key, so a key stored by one method is found by the others. A file that
 * cannot be read or parsed is renamed out of the way at load, which keeps the next flush() from
 * replacing it.
 */
#include "engine/services/KeyValueStore.h"

#include "engine/services/FileUtils.h"
#include "engine/services/XmlReader.h"
#include "engine/services/XmlWriter.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// <userDefault><entry key="..." value="..."/>...</userDefault>: keys and values are attribute
// text, so any text survives escaping, whitespace included.
constexpr const char* kRootElement = "userDefault";
constexpr const char* kEntryElement = "entry";

// Text after a NUL would not survive the file (a reader refuses NUL bytes), so it goes now.
std::string_view beforeNul(std::string_view text) {
    // Without a NUL, find() gives npos and substr() returns the whole text.
    return text.substr(0, text.find('\0'));
}

// Byte order, as std::string orders keys. The keys the game writes are digests that differ within
// their first eight bytes, which are compared as one number: one memcmp call per comparison was
// most of the cost of sorting a store's keys.
bool keyLess(const std::string& a, const std::string& b) {
    if (a.size() >= 8 && b.size() >= 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data(), 8);
        std::memcpy(&y, b.data(), 8);
        if (x != y) {
            // On a little-endian machine the first character lands in the lowest byte, so the
            // numbers are swapped to make it weigh most. For "aaaaaaab" and "baaaaaaa" the swapped
            // values differ first at a against b, as in byte order; unswapped, the last character
            // would decide and reverse the result.
            if constexpr (std::endian::native == std::endian::little) {
                x = __builtin_bswap64(x);
                y = __builtin_bswap64(y);
            }
            return x < y;
        }
    }
    // Reached when a key is shorter than eight bytes or the first eight are equal.
    return a < b;
}

// One listener for the process, built on first use and returned by reference so that
// setFlushListener() can replace it in place.
std::function<void(const std::string&)>& flushListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

std::unique_ptr<KeyValueStore>& sharedSlot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

} // namespace

KeyValueStore* KeyValueStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        std::string dir = FileUtils::shared()->getWritablePath();
        slot.reset(new KeyValueStore(dir + "/" + kFileName));
    }
    return slot.get();
}

// Pointers obtained from shared() before this call dangle afterwards.
void KeyValueStore::purgeShared() {
    sharedSlot().reset();
}

KeyValueStore::KeyValueStore(std::string path) : m_path(std::move(path)) {
    load();
}

KeyValueStore::KeyValueStore() = default;

// Leftover temporaries go first, even when there is no store file. A file that exists but cannot
// be read is treated like a malformed one: it is moved aside and the store starts empty.
void KeyValueStore::load() {
    removeStaleTemporaries();
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) return; // no file yet: an empty store
    std::optional<std::vector<uint8_t>> data = FileUtils::readFile(m_path);
    std::string error;
    if (!data || !readDocument(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()),
                               m_values, error)) {
        m_values.clear();
        moveAside();
    }
}

bool KeyValueStore::readDocument(std::string_view text, Values& values, std::string& error) {
    values.clear();
    XmlReader reader(text);
    XmlReader::Event event = reader.next();
    if (event == XmlReader::Event::StartElement && reader.name() != kRootElement) {
        error = "not a store document: the root element is <" + std::string(reader.name()) + ">";
        return false;
    }
    for (; event != XmlReader::Event::End && event != XmlReader::Event::Error; event = reader.next()) {
        // Only the root's own <entry> children count; anything else inside it is passed over.
        if (event != XmlReader::Event::StartElement || reader.depth() != 2 || reader.name() != kEntryElement)
            continue;
        const std::string_view* key = reader.attribute("key");
        // An entry without a key is skipped, while one without a value is kept with an empty text.
        if (!key) continue;
        const std::string_view* value = reader.attribute("value");
        // flush() never writes a key twice: a second one was put there by hand, and which of the
        // two counts cannot be known.
        if (!values.try_emplace(std::string(*key), value ? *value : std::string_view()).second) {
            error = "the key " + std::string(*key) + " appears twice";
            values.clear();
            return false;
        }
    }
    // Entries read before the error are dropped too, so a truncated file never passes for a
    // smaller store.
    if (event == XmlReader::Event::Error) {
        error = reader.errorMessage();
        values.clear();
        return false;
    }
    return true;
}

// The values are cleared before the move is tried, so they are gone even when this returns false.
// The result comes from the path that moveAside() records.
bool KeyValueStore::moveFileAside(const std::string& tag) {
    m_values.clear();
    m_corruptFilePath.clear();
    moveAside(tag);
    return loadedFromCorruptFile();
}

bool KeyValueStore::copyFileAside(const std::string& tag) {
    m_corruptFilePath.clear();
    moveAside(tag, true);
    return loadedFromCorruptFile();
}

std::unique_ptr<KeyValueStore> KeyValueStore::readCopy(const std::string& path) {
    std::optional<std::vector<uint8_t>> data = FileUtils::readFile(path);
    if (!data) return nullptr;
    // The constructor without a path skips load(), which would delete temporaries and could move
    // the file. The path is still set, so a flush() on the copy would write to that file.
    std::unique_ptr<KeyValueStore> copy(new KeyValueStore());
    copy->m_path = path;
    std::string error;
    if (!readDocument(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()),
                      copy->m_values, error))
        return nullptr;
    return copy;
}

// The first name tried is like "UserDefault.xml.corrupt-1700000000"; if it is taken, "-2", "-3"
// and so on up to "-999" are appended.
std::string KeyValueStore::setFileAside(const std::string& path, const std::string& tag, bool keepFile) {
    std::string base = path + "." + tag + "-" + std::to_string(std::time(nullptr));
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // link() refuses an existing name, so an earlier copy set aside is never overwritten.
        if (::link(path.c_str(), target.c_str()) == 0) {
            // Until the unlink both names mean the same file. With keepFile they go on sharing it,
            // which serves as a copy because flush() replaces the store file instead of writing
            // into it.
            if (!keepFile) ::unlink(path.c_str());
            return target;
        }
        if (errno == EEXIST) continue;
        struct stat st {};
        // rename() and a plain write would replace an existing target, so the fallbacks below run
        // only when the name is free.
        if (::stat(target.c_str(), &st) == 0) break;
        // A file system without hard links.
        if (!keepFile) return ::rename(path.c_str(), target.c_str()) == 0 ? target : std::string();
        std::optional<std::vector<uint8_t>> data = FileUtils::readFile(path);
        if (data && FileUtils::writeFile(
                        target, std::string_view(reinterpret_cast<const char*>(data->data()), data->size())))
            return target;
        break;
    }
    return {};
}

void KeyValueStore::moveAside(const std::string& tag, bool keepFile) {
    m_corruptFilePath = setFileAside(m_path, tag, keepFile);
    if (m_corruptFilePath.empty()) m_lastError = "cannot move the unreadable store file aside: " + m_path;
}

void KeyValueStore::removeStaleTemporaries() const {
    // Left by a process that died between writing and renaming; the store file itself is whole.
    std::filesystem::path path(m_path);
    std::string prefix = FileUtils::temporaryPrefixFor(path.filename().string());
    std::error_code ec;
    std::filesystem::directory_iterator it(path.parent_path(), ec), end;
    // The error code overloads do not throw: a missing or unreadable directory just ends the loop.
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) ::unlink(it->path().c_str());
    }
}

const std::string* KeyValueStore::findString(std::string_view key) const {
    auto it = m_values.find(beforeNul(key));
    return it == m_values.end() ? nullptr : &it->second;
}

std::string& KeyValueStore::slotFor(std::string_view key) {
    key = beforeNul(key);
    auto it = m_values.find(key);
    // The key is copied into a string only when the entry is new.
    if (it == m_values.end()) it = m_values.emplace(std::string(key), std::string()).first;
    return it->second;
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    const std::string* text = findString(key);
    if (!text) return defaultValue;
    int value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be used up: "12" gives 12, while "12a", "+12", an empty text and
    // "99999999999" give the default.
    if (ec != std::errc() || end != text->data() + text->size()) return defaultValue;
    return value;
}

void KeyValueStore::setIntegerForKey(std::string_view key, int value) {
    // Room for the longest 32-bit value, "-2147483648", which takes 11 characters.
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    slotFor(key).assign(digits, end);
}

std::string KeyValueStore::getStringForKey(std::string_view key, const std::string& defaultValue) const {
    const std::string* text = findString(key);
    return text ? *text : defaultValue;
}

void KeyValueStore::setStringForKey(std::string_view key, std::string_view value) {
    slotFor(key).assign(beforeNul(value));
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return m_values.find(beforeNul(key)) != m_values.end();
}

void KeyValueStore::removeKey(std::string_view key) {
    auto it = m_values.find(beforeNul(key));
    if (it != m_values.end()) m_values.erase(it);
}

std::string KeyValueStore::document() const {
    // In key order, so that equal stores are equal files.
    std::vector<const Values::value_type*> entries;
    entries.reserve(m_values.size());
    // Only a reservation: two entries with 8-byte keys and 4-byte values give 64 + 2 * (12 + 32) =
    // 152 bytes.
    size_t bytes = 64;
    for (const auto& entry : m_values) {
        entries.push_back(&entry);
        bytes += entry.first.size() + entry.second.size() + 32; // an entry's markup, escapes aside
    }
    // The hash map has no useful order, so pointers to its entries are sorted, which moves no
    // strings.
    std::sort(entries.begin(), entries.end(), [](auto a, auto b) { return keyLess(a->first, b->first); });
    XmlWriter out;
    out.reserve(bytes);
    out.declaration();
    out.startElement(kRootElement);
    for (const auto* entry : entries) {
        out.startElement(kEntryElement);
        out.attribute("key", entry->first);
        out.attribute("value", entry->second);
        out.endElement();
    }
    out.endElement();
    return out.take();
}

// A failure leaves the values in memory, so the call can be repeated. The listener runs last,
// inside this call, and is skipped on failure.
bool KeyValueStore::flush() {
    const std::string text = document();
    FileUtils::createDirectory(std::filesystem::path(m_path).parent_path().string());
    std::string error;
    if (!FileUtils::writeFile(m_path, text, &error)) {
        m_lastError = error;
        return false;
    }
    std::optional<std::vector<uint8_t>> back = FileUtils::shared()->getFileData(m_path);
    if (!back || std::string_view(reinterpret_cast<const char*>(back->data()), back->size()) != text) {
        m_lastError = "the written file does not read back: " + m_path;
        return false;
    }
    m_lastError.clear();
    if (flushListener()) flushListener()(m_path);
    return true;
}

void KeyValueStore::setFlushListener(std::function<void(const std::string& path)> listener) {
    flushListener() = std::move(listener);
}

} // namespace engine
