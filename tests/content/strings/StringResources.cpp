/*
 * Turns the XML of a strings file into a map of unescaped texts plus a list of faults.
 * LoadStringResources reads the bytes and hands them to ParseStringResources, which passes the raw
 * text of each accepted entry through UnescapeResourceText. An unreadable file, broken XML or a
 * wrong root ends the work with one error, while a fault in a single entry is recorded and parsing
 * goes on. Nothing is thrown for such faults, so callers have to look at errors before relying on
 * texts.
 */
#include "StringResources.h"

#include <pugixml.hpp>

#include <fstream>
#include <sstream>

namespace pennow_test {

bool UnescapeResourceText(const std::string& raw, std::string& text, std::string& error) {
    // The output is filled as the scan proceeds, so after a false return it may hold the part
    // before the fault. On success error is left as it was.
    text.clear();
    if (!raw.empty() && (raw.front() == ' ' || raw.back() == ' ')) {
        error = "leading or trailing space (Android trims it)";
        return false;
    }
    // Only the first character matters; an @ or ? further on is ordinary text. Escaping it does
    // not help, as \@ is an unknown escape here.
    if (!raw.empty() && (raw.front() == '@' || raw.front() == '?')) {
        error = "starts with @ or ? (Android reads a reference)";
        return false;
    }
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\n' || c == '\r' || c == '\t') {
            error = "raw line break or tab (write \\n; Android collapses white space)";
            return false;
        }
        // Looks at raw characters only, so a single space beside an escaped \n is accepted.
        if (c == ' ' && i + 1 < raw.size() && raw[i + 1] == ' ') {
            error = "two spaces in a row (Android collapses them)";
            return false;
        }
        if (c == '\'' || c == '"') {
            error = std::string("bare ") + c + " (escape it with a backslash)";
            return false;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // Has to come before the ++i below, which would otherwise step past the last character.
        if (i + 1 == raw.size()) {
            error = "backslash at the end";
            return false;
        }
        // Consumes the escaped character as well, so an escaped backslash followed by n gives a
        // backslash and a plain n, not a line break.
        char e = raw[++i];
        switch (e) {
        case 'n':
            text += '\n';
            break;
        case '\'':
            text += '\'';
            break;
        case '"':
            text += '"';
            break;
        case '\\':
            text += '\\';
            break;
        default:
            error = std::string("unknown escape \\") + e;
            return false;
        }
    }
    return true;
}

StringResources ParseStringResources(const std::string& xml) {
    StringResources out;
    pugi::xml_document doc;
    // The extra flag keeps white space that is the whole content of an element. A text of one
    // space thus reaches UnescapeResourceText and is reported, where the default would drop it and
    // give an empty text.
    pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        out.errors.push_back(std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                             std::to_string(parsed.offset));
        return out;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "resources") {
        out.errors.push_back("the root element is <" + std::string(root.name()) + ">, not <resources>");
        return out;
    }
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        // pugixml returns "" for an absent attribute, so a missing name and an empty one are
        // handled alike below.
        std::string name = node.attribute("name").value();
        if (std::string(node.name()) != "string") {
            out.errors.push_back("<" + std::string(node.name()) + "> \"" + name +
                                 "\": only <string> is read");
            continue;
        }
        if (name.empty()) {
            out.errors.push_back("a <string> without a name");
            continue;
        }
        std::string raw;
        bool nested = false;
        // Plain text and CDATA sections arrive as separate children and are joined in document
        // order; entities in plain text are already resolved.
        for (pugi::xml_node part : node.children()) {
            if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
                raw += part.value();
            else if (part.type() == pugi::node_element)
                nested = true;
        }
        if (nested) {
            out.errors.push_back(name + ": markup inside the text (the hosts read plain text)");
            continue;
        }
        std::string text, error;
        if (!UnescapeResourceText(raw, text, error)) {
            out.errors.push_back(name + ": " + error);
            continue;
        }
        // emplace does not overwrite: with A defined as "x" and then "y", the map keeps "x" and
        // the second definition becomes an error.
        if (!out.texts.emplace(name, text).second) out.errors.push_back(name + ": defined twice");
    }
    return out;
}

StringResources LoadStringResources(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        StringResources out;
        out.errors.push_back("cannot read " + path);
        return out;
    }
    std::ostringstream all;
    all << in.rdbuf();
    return ParseStringResources(all.str());
}

std::vector<std::string> SplitLines(const std::string& text) {
    // Starting with one empty line means the result is never empty: "" gives one empty line, and
    // "a\n" gives "a" and "".
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

} // namespace pennow_test
