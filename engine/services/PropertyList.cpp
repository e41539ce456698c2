#include "engine/services/PropertyList.h"

#include "engine/services/FileUtils.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <unordered_set>

namespace engine {

namespace {

using Kind = PlistValue::Kind;

std::string_view trimmed(std::string_view s) {
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

bool isInteger(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isReal(std::string_view s) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1); // from_chars takes no plus sign
    if (s.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Out of range is still a real as written; only text that is not a number fails.
    return (ec == std::errc() || ec == std::errc::result_out_of_range) && end == s.data() + s.size();
}

// Whitespace between elements: kept by the parse (so that a string of spaces stays one) and
// skipped here.
bool isBlank(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata && trimmed(node.value()).empty();
}

class Converter {
public:
    explicit Converter(std::string_view source) : m_source(source) {}

    PropertyList::Result run(const pugi::xml_document& doc) {
        PlistValue value;
        if (!convertDocument(doc, value)) return failed();
        return PropertyList::Result{std::move(value), {}};
    }

    PropertyList::Result failed() const { return PropertyList::Result{std::nullopt, m_error}; }

    void failAt(ptrdiff_t offset, const std::string& what) {
        int line = 1, column = 1;
        size_t end = offset < 0 ? 0 : std::min(size_t(offset), m_source.size());
        for (size_t i = 0; i < end; ++i) {
            if (m_source[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        m_error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    }

private:
    bool convertDocument(const pugi::xml_document& doc, PlistValue& out) {
        pugi::xml_node plist = singleElement(doc, "document");
        if (!plist) return false;
        if (std::strcmp(plist.name(), "plist") != 0)
            return fail(plist, "the top level is <" + std::string(plist.name()) + ">, not <plist>");
        pugi::xml_node top = singleElement(plist, "<plist>");
        if (!top) return false;
        if (std::strcmp(top.name(), "dict") != 0)
            return fail(top, "the top-level value is <" + std::string(top.name()) + ">, not <dict>");
        return convert(top, 1, out);
    }

    bool fail(pugi::xml_node at, const std::string& what) {
        failAt(at.offset_debug(), what);
        return false;
    }

    // The one element child of `parent`; stray text or a second element is an error.
    pugi::xml_node singleElement(pugi::xml_node parent, const char* where) {
        pugi::xml_node found;
        for (pugi::xml_node child : parent.children()) {
            if (isBlank(child)) continue;
            if (child.type() != pugi::node_element) {
                fail(child, std::string("text in the ") + where);
                return {};
            }
            if (found) {
                fail(child, std::string("a second element in the ") + where);
                return {};
            }
            found = child;
        }
        if (!found) fail(parent, std::string("no element in the ") + where);
        return found;
    }

    // The character data of a scalar element; child elements are not allowed.
    bool textOf(pugi::xml_node node, std::string& out) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
                return fail(child, "<" + std::string(node.name()) + "> holds an element");
            out += child.value();
        }
        return true;
    }

    static pugi::xml_node nextValue(pugi::xml_node node) {
        while (node && isBlank(node))
            node = node.next_sibling();
        return node;
    }

    bool containerChild(pugi::xml_node child, const char* container) {
        if (child.type() == pugi::node_element) return true;
        return fail(child, std::string("text in a <") + container + ">");
    }

    bool convert(pugi::xml_node node, int depth, PlistValue& out) {
        std::string_view name = node.name();
        if (name == "dict" || name == "array") {
            if (depth > PropertyList::kMaxDepth)
                return fail(node, "nesting deeper than " + std::to_string(PropertyList::kMaxDepth));
            return name == "dict" ? convertDictionary(node, depth, out) : convertArray(node, depth, out);
        }
        std::string text;
        if (name == "string") {
            if (!textOf(node, text)) return false;
            out = PlistValue::scalar(Kind::String, std::move(text));
            return true;
        }
        if (name == "integer" || name == "real") {
            if (!textOf(node, text)) return false;
            std::string_view number = trimmed(text);
            bool integer = name == "integer";
            if (integer ? !isInteger(number) : !isReal(number))
                return fail(node, "<" + std::string(name) + "> holds \"" + text + "\"");
            out = PlistValue::scalar(integer ? Kind::Integer : Kind::Real, std::string(number));
            return true;
        }
        if (name == "true" || name == "false") {
            for (pugi::xml_node child : node.children())
                if (!isBlank(child)) return fail(node, "<" + std::string(name) + "/> must be empty");
            out = PlistValue::scalar(name == "true" ? Kind::True : Kind::False, std::string(name));
            return true;
        }
        if (name == "key") return fail(node, "<key> outside a <dict>");
        return fail(node, "unsupported element <" + std::string(name) + ">");
    }

    bool convertDictionary(pugi::xml_node node, int depth, PlistValue& out) {
        std::vector<PlistValue::Entry> entries;
        // A set, not a scan of the earlier keys: a dictionary of many thousand keys stays linear.
        std::unordered_set<std::string> seen;
        for (pugi::xml_node child = nextValue(node.first_child()); child;
             child = nextValue(child.next_sibling())) {
            if (!containerChild(child, "dict")) return false;
            if (std::strcmp(child.name(), "key") != 0)
                return fail(child, "<" + std::string(child.name()) + "> where a <key> belongs");
            std::string key;
            if (!textOf(child, key)) return false;
            pugi::xml_node valueNode = nextValue(child.next_sibling());
            if (!valueNode || std::strcmp(valueNode.name(), "key") == 0)
                return fail(child, "the key \"" + key + "\" has no value");
            if (!containerChild(valueNode, "dict")) return false;
            if (!seen.insert(key).second) return fail(child, "the key \"" + key + "\" appears twice");
            PlistValue value;
            if (!convert(valueNode, depth + 1, value)) return false;
            entries.emplace_back(std::move(key), std::move(value));
            child = valueNode;
        }
        out = PlistValue::dictionary(std::move(entries));
        return true;
    }

    bool convertArray(pugi::xml_node node, int depth, PlistValue& out) {
        std::vector<PlistValue> items;
        for (pugi::xml_node child : node.children()) {
            if (isBlank(child)) continue;
            if (!containerChild(child, "array")) return false;
            PlistValue value;
            if (!convert(child, depth + 1, value)) return false;
            items.push_back(std::move(value));
        }
        out = PlistValue::array(std::move(items));
        return true;
    }

    std::string_view m_source;
    std::string m_error;
};

} // namespace

PropertyList::Result PropertyList::parse(std::string_view xml) {
    pugi::xml_document doc;
    // Fragment mode keeps text outside the root, which a lenient parse would silently drop.
    pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment | pugi::parse_ws_pcdata,
        pugi::encoding_utf8);
    Converter converter(xml);
    if (!parsed) {
        converter.failAt(parsed.offset, std::string("malformed XML: ") + parsed.description());
        return converter.failed();
    }
    return converter.run(doc);
}

PropertyList::Result PropertyList::parseFile(const std::string& path) {
    std::optional<std::vector<uint8_t>> data = FileUtils::shared()->getFileData(path);
    if (!data) return Result{std::nullopt, "cannot read " + path};
    return parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

} // namespace engine
