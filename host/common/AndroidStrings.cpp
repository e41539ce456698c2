#include "host/common/AndroidStrings.h"

#include "engine/base/Utf8.h"
#include "engine/services/XmlReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The characters Unescape must look at: escapes, quotes and white space. The plain text between
// them is copied a run at a time.
constexpr const char* kSpecialCharacters = "\\\" \t\n\r";
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    for (const char* c = kSpecialCharacters; *c; ++c)
        special[static_cast<unsigned char>(*c)] = true;
    return special;
}();

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string AndroidStrings::Unescape(const std::string& raw) {
    std::string out;
    bool quoted = false;
    // A run of plain white space becomes one space, written only when more text follows, so the
    // ends come out trimmed.
    bool pendingSpace = false;
    out.reserve(raw.size());
    auto put = [&](std::string_view piece) {
        if (pendingSpace && !out.empty()) out += ' ';
        pendingSpace = false;
        out += piece;
    };
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (!kSpecial[static_cast<unsigned char>(c)]) {
            // The run of plain text up to the next special character; strcspn also stops at a
            // NUL byte, which then goes on its own.
            size_t run = std::max<size_t>(1, std::strcspn(raw.c_str() + i, kSpecialCharacters));
            put(std::string_view(raw).substr(i, run));
            i += run - 1;
        } else if (c == '\\' && i + 1 < raw.size()) {
            char e = raw[++i];
            switch (e) {
            case 'n':
                put("\n");
                break;
            case 't':
                put("\t");
                break;
            case 'u': {
                unsigned cp = 0;
                size_t j = 0;
                for (; j < 4 && i + 1 + j < raw.size() && HexValue(raw[i + 1 + j]) >= 0; ++j)
                    cp = cp * 16 + unsigned(HexValue(raw[i + 1 + j]));
                if (j == 4) {
                    std::string s;
                    engine::appendUtf8(s, cp);
                    put(s);
                    i += 4;
                } else {
                    put("u");
                }
                break;
            }
            default:
                put(std::string_view(&raw[i], 1));
                break; // \' \" \\ \@ \? and anything else: the character
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (IsXmlSpace(c) && !quoted) {
            pendingSpace = true;
        } else {
            put(std::string_view(&raw[i], 1));
        }
    }
    return out;
}

bool AndroidStrings::LoadFile(const std::string& path, std::string* error) {
    // Opening a FIFO or a device would wait for a writer or never end: regular files only.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        m_texts.clear();
        if (error) *error = path + ": not a regular file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_texts.clear();
        if (error) *error = path + ": cannot be read";
        return false;
    }
    std::ostringstream xml;
    xml << file.rdbuf();
    if (LoadText(xml.str(), error)) return true;
    if (error) *error = path + ": " + *error;
    return false;
}

bool AndroidStrings::LoadText(const std::string& xml, std::string* error) {
    using Event = engine::XmlReader::Event;
    m_texts.clear();
    m_cutKeys.clear();
    engine::XmlReader reader(xml);
    Event e = reader.next();
    bool resources = e == Event::StartElement && reader.name() == "resources";
    std::map<std::string, std::string> texts;
    std::string key, raw;
    int inString = 0; // the depth of the <string> being read, 0 outside one
    for (; e != Event::End && e != Event::Error; e = reader.next()) {
        if (!resources) continue; // read on only to tell malformed XML from another document
        if (inString == 0) {
            if (e == Event::StartElement && reader.depth() == 2 && reader.name() == "string") {
                const std::string_view* name = reader.attribute("name");
                key = name ? std::string(*name) : std::string();
                raw.clear();
                inString = 2;
            }
            continue;
        }
        // Every piece of text under the element, markup such as <b> left out, and runs of
        // nothing but white space between tags dropped (they are layout, not text).
        if ((e == Event::Text && !reader.blank()) || e == Event::CData) {
            raw += reader.text();
        } else if (e == Event::EndElement && reader.depth() < inString) {
            texts[key] = Unescape(raw);
            inString = 0;
        }
    }
    if (e == Event::Error) {
        if (error) *error = "not XML: " + reader.errorMessage();
        return false;
    }
    if (!resources) {
        if (error) *error = "no <resources> element";
        return false;
    }
    for (auto& [name, text] : texts) {
        if (text.size() <= kMaxTextBytes) continue;
        // Back to the start of the character that would cross the limit (UTF-8 continuation
        // bytes are 10xxxxxx).
        size_t end = kMaxTextBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.resize(end);
        m_cutKeys.push_back(name);
    }
    m_texts = std::move(texts);
    return true;
}

std::optional<std::string> AndroidStrings::Find(const std::string& key) const {
    auto it = m_texts.find(key);
    if (it == m_texts.end()) return std::nullopt;
    return it->second;
}
