/*
 * Reads an Android strings XML file into a table of texts by name. Loading goes from file to text
 * to parsed tree; for each string element the pieces of text are joined first and then unescaped
 * for white space, quotes and backslashes. Each load replaces the table, and a failed one leaves
 * it empty, so lookups never mix two files.
 */
#include "host/desktop/AndroidStrings.h"

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Called with at most 0xFFFF, the largest value four hex digits can give, so three bytes are
// enough. For example 0x3042 becomes E3 81 82.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Every piece of text under the element, markup such as <b> left out.
void CollectText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            CollectText(child, out);
    }
}

} // namespace

std::string AndroidStrings::Unescape(const std::string& raw) {
    std::string out;
    bool quoted = false;
    // A run of plain white space becomes one space, written only when more text follows, so the
    // ends come out trimmed.
    bool pendingSpace = false;
    // All output goes through here, so a waiting space lands in front of the next piece, plain or
    // escaped. At the start of the text it is dropped: two spaces, a, a line break, b and a tab
    // come out as "a b".
    auto put = [&](const std::string& piece) {
        if (pendingSpace && !out.empty()) out += ' ';
        pendingSpace = false;
        out += piece;
    };
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // A lone backslash at the very end has nothing to escape and is kept as a character by the
        // last branch.
        if (c == '\\' && i + 1 < raw.size()) {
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
                    AppendUtf8(s, cp);
                    put(s);
                    i += 4;
                } else {
                    put("u");
                }
                break;
            }
            default:
                put(std::string(1, e));
                break; // \' \" \\ \@ \? and anything else: the character
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (IsXmlSpace(c) && !quoted) {
            pendingSpace = true;
        } else {
            put(std::string(1, c));
        }
    }
    return out;
}

bool AndroidStrings::LoadFile(const std::string& path, std::string* error) {
    // Opening a FIFO or a device would wait for a writer or never end: regular files only.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // Needed on the early exits, where LoadText is not reached to clear the table.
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
    m_texts.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result r =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        if (error)
            *error = std::string("not XML: ") + r.description() + " at byte " + std::to_string(r.offset);
        return false;
    }
    pugi::xml_node resources = doc.child("resources");
    if (!resources) {
        if (error) *error = "no <resources> element";
        return false;
    }
    for (pugi::xml_node s : resources.children("string")) {
        std::string raw;
        CollectText(s, raw);
        // A name that occurs twice keeps its last text. Because the pieces are joined before
        // unescaping, quotes and runs of white space carry across markup.
        m_texts[s.attribute("name").value()] = Unescape(raw);
    }
    return true;
}

// A string that exists but is empty comes back as an empty text, not as none.
std::optional<std::string> AndroidStrings::Find(const std::string& key) const {
    auto it = m_texts.find(key);
    if (it == m_texts.end()) return std::nullopt;
    return it->second;
}
