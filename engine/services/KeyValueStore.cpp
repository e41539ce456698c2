#include "engine/services/KeyValueStore.h"

#include "engine/services/FileUtils.h"

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// <userDefault><entry key="..." value="..."/>...</userDefault>: keys and values are attribute
// text, so any text survives escaping, whitespace included.
constexpr const char* kRootElement = "userDefault";
constexpr const char* kEntryElement = "entry";

// pugixml works on C strings: text after a NUL would vanish on the next load, so it goes now.
std::string beforeNul(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// pugixml accepts several top-level elements and (in fragment mode, which keeps it) text
// outside them; a store file has the root element and nothing else.
bool isStoreDocument(const pugi::xml_document& doc) {
    pugi::xml_node only = doc.first_child();
    return only && only == doc.last_child() && only.type() == pugi::node_element &&
           std::string_view(only.name()) == kRootElement;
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

void KeyValueStore::purgeShared() {
    sharedSlot().reset();
}

KeyValueStore::KeyValueStore(std::string path) : m_path(std::move(path)) {
    load();
}

void KeyValueStore::load() {
    removeStaleTemporaries();
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) return; // no file yet: an empty store
    std::optional<std::vector<uint8_t>> data = FileUtils::readFile(m_path);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed;
    if (data)
        parsed = doc.load_buffer(data->data(), data->size(), pugi::parse_default | pugi::parse_fragment,
                                 pugi::encoding_utf8);
    if (!data || !parsed || !isStoreDocument(doc)) {
        moveAside();
        return;
    }
    for (pugi::xml_node entry : doc.child(kRootElement).children(kEntryElement)) {
        pugi::xml_attribute key = entry.attribute("key");
        if (!key) continue;
        // flush() never writes a key twice: a second one was put there by hand, and which of the
        // two counts cannot be known.
        if (!m_values.emplace(key.value(), entry.attribute("value").value()).second) {
            m_values.clear();
            moveAside();
            return;
        }
    }
}

bool KeyValueStore::moveFileAside() {
    m_values.clear();
    m_corruptFilePath.clear();
    moveAside();
    return loadedFromCorruptFile();
}

void KeyValueStore::moveAside() {
    std::string base = m_path + ".corrupt-" + std::to_string(std::time(nullptr));
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // link() refuses an existing name, so an earlier corrupt copy is never overwritten.
        if (::link(m_path.c_str(), target.c_str()) == 0) {
            ::unlink(m_path.c_str());
            m_corruptFilePath = target;
            return;
        }
        if (errno == EEXIST) continue;
        struct stat st {};
        if (::stat(target.c_str(), &st) != 0 && ::rename(m_path.c_str(), target.c_str()) == 0) {
            m_corruptFilePath = target; // a file system without hard links
            return;
        }
        break;
    }
    m_lastError = "cannot move the unreadable store file aside: " + m_path;
}

void KeyValueStore::removeStaleTemporaries() const {
    // Left by a process that died between writing and renaming; the store file itself is whole.
    std::filesystem::path path(m_path);
    std::string prefix = FileUtils::temporaryPrefixFor(path.filename().string());
    std::error_code ec;
    std::filesystem::directory_iterator it(path.parent_path(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) ::unlink(it->path().c_str());
    }
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = m_values.find(beforeNul(key));
    if (it == m_values.end()) return defaultValue;
    const std::string& text = it->second;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
    return value;
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    m_values[beforeNul(key)] = std::to_string(value);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = m_values.find(beforeNul(key));
    return it == m_values.end() ? defaultValue : it->second;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    m_values[beforeNul(key)] = beforeNul(value);
}

bool KeyValueStore::hasKey(const std::string& key) const {
    return m_values.count(beforeNul(key)) != 0;
}

void KeyValueStore::removeKey(const std::string& key) {
    m_values.erase(beforeNul(key));
}

std::string KeyValueStore::document() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRootElement);
    for (const auto& [key, value] : m_values) {
        pugi::xml_node entry = root.append_child(kEntryElement);
        entry.append_attribute("key") = key.c_str();
        entry.append_attribute("value") = value.c_str();
    }
    StringWriter out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.text;
}

bool KeyValueStore::flush() {
    StringWriter out;
    out.text = document();
    FileUtils::createDirectory(std::filesystem::path(m_path).parent_path().string());
    std::string error;
    if (!FileUtils::writeFile(m_path, out.text, &error)) {
        m_lastError = error;
        return false;
    }
    std::optional<std::vector<uint8_t>> back = FileUtils::shared()->getFileData(m_path);
    if (!back || std::string_view(reinterpret_cast<const char*>(back->data()), back->size()) != out.text) {
        m_lastError = "the written file does not read back: " + m_path;
        return false;
    }
    m_lastError.clear();
    return true;
}

} // namespace engine
