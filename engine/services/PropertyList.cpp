#include "engine/services/PropertyList.h"

#include "engine/services/FileUtils.h"
#include "engine/services/XmlReader.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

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
    if (!s.empty() && s[0] == '+') s.remove_prefix(1); // as from_chars: no plus sign after this
    if (s.empty() || s[0] == '+') return false;
    // Decimal notation, inf, infinity and nan, as from_chars reads them; strtod alone would also take
    // leading blanks and hexadecimal. (Emscripten's C++ library has no floating-point from_chars.)
    std::string text(s);
    std::string lower;
    for (char c : text)
        lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::string_view body(lower);
    if (!body.empty() && body[0] == '-') body.remove_prefix(1);
    if (body == "inf" || body == "infinity" || body == "nan") return true;
    if (body.empty() || body.find_first_not_of("0123456789.e+-") != std::string_view::npos) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end); // the C locale: nothing here sets another
    // Out of range is still a real as written; only text that is not a number fails.
    return end == text.c_str() + text.size();
}

// Element names against the format's: a length check first, and a compare the compiler can inline.
template <size_t N> bool is(std::string_view name, const char (&literal)[N]) {
    return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
}

bool isBlank(std::string_view text) {
    return trimmed(text).empty();
}

// Hashes of keys for the duplicate check: an open table of entry indices, sized once for the
// dictionary, so a dictionary of many thousand keys stays linear.
class KeyTable {
public:
    // The index of an earlier entry with the same key as a later one, or -1 when all differ.
    static long firstDuplicate(const std::vector<PlistValue::Entry>& entries, size_t& later) {
        size_t n = entries.size();
        if (n <= 8) { // a few keys: comparing them is cheaper than hashing
            for (size_t i = 1; i < n; ++i)
                for (size_t j = 0; j < i; ++j)
                    if (entries[i].first == entries[j].first) {
                        later = i;
                        return long(j);
                    }
            return -1;
        }
        size_t size = 16;
        while (size < n * 2)
            size *= 2;
        // Each slot: the entry's index + 1 (0 for empty) and the top half of its key's hash, so
        // that keys are compared only when their hashes agree.
        std::vector<uint64_t> slots(size, 0);
        std::hash<std::string_view> hash;
        for (size_t i = 0; i < n; ++i) {
            std::string_view key = entries[i].first;
            uint64_t h = hash(key);
            uint64_t tag = h >> 32 << 32;
            size_t at = size_t(h) & (size - 1);
            while (slots[at] != 0) {
                if ((slots[at] >> 32 << 32) == tag && entries[(slots[at] & 0xFFFFFFFFu) - 1].first == key) {
                    later = i;
                    return long((slots[at] & 0xFFFFFFFFu) - 1);
                }
                at = (at + 1) & (size - 1);
            }
            slots[at] = tag | uint64_t(i + 1);
        }
        return -1;
    }
};

// Builds the tree straight from the reader's events; containers open at once sit on a stack,
// so deep input never recurses.
class Builder {
public:
    explicit Builder(std::string_view source) : m_source(source), m_reader(source) {}

    PropertyList::Result run() {
        PlistValue value;
        if (!readDocument(value)) return PropertyList::Result{std::nullopt, m_error};
        return PropertyList::Result{std::move(value), {}};
    }

private:
    using Event = XmlReader::Event;

    struct Container {
        bool dictionary;
        size_t offset;
        // Dictionaries: an entry is added as its key is read, and its value filled in place.
        std::vector<PlistValue::Entry> entries;
        std::vector<size_t> keyOffsets;
        std::vector<PlistValue> items;
        bool awaitingValue = false; // the last entry's key has been read, its value not yet
    };

    bool failAt(size_t offset, const std::string& what) {
        if (m_error.empty()) {
            int line = 0, column = 0;
            XmlReader::lineAndColumn(m_source, offset, line, column);
            m_error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        }
        return false;
    }

    bool readerFailed() { return failAt(m_reader.errorOffset(), "malformed XML: " + m_reader.error()); }

    Event next() { return m_reader.next(); }

    bool readDocument(PlistValue& out) {
        Event e = next();
        if (e == Event::Error) return readerFailed();
        // The reader allows one root element and no text beside it.
        if (!is(m_reader.name(), "plist"))
            return failAt(m_reader.offset(),
                          "the top level is <" + std::string(m_reader.name()) + ">, not <plist>");
        size_t plistOffset = m_reader.offset();
        bool found = false;
        for (;;) {
            e = next();
            if (e == Event::Error) return readerFailed();
            if (e == Event::EndElement) break;
            if (e == Event::Text && isBlank(m_reader.text())) continue;
            if (e != Event::StartElement) return failAt(m_reader.offset(), "text in the <plist>");
            if (found) return failAt(m_reader.offset(), "a second element in the <plist>");
            found = true;
            if (!is(m_reader.name(), "dict"))
                return failAt(m_reader.offset(),
                              "the top-level value is <" + std::string(m_reader.name()) + ">, not <dict>");
            if (!readContainers(out)) return false;
        }
        if (!found) return failAt(plistOffset, "no element in the <plist>");
        e = next();
        if (e == Event::Error) return readerFailed();
        return true;
    }

    // The character data of a scalar element whose start was just read; elements inside fail.
    bool readText(std::string_view element, std::string& out) {
        bool first = true;
        for (;;) {
            Event e = next();
            if (e == Event::EndElement) return true;
            if (e == Event::Text || e == Event::CData) {
                if (first)
                    out.assign(m_reader.text());
                else
                    out.append(m_reader.text());
                first = false;
                continue;
            }
            if (e == Event::Error) return readerFailed();
            return failAt(m_reader.offset(), "<" + std::string(element) + "> holds an element");
        }
    }

    // A scalar element whose start was just read.
    bool readScalar(PlistValue& out) {
        std::string_view name = m_reader.name();
        size_t offset = m_reader.offset();
        if (is(name, "string")) {
            std::string text;
            if (!readText("string", text)) return false;
            out = PlistValue::scalar(Kind::String, std::move(text));
            return true;
        }
        if (is(name, "integer") || is(name, "real")) {
            bool integer = is(name, "integer");
            std::string text;
            if (!readText(integer ? "integer" : "real", text)) return false;
            std::string_view number = trimmed(text);
            if (integer ? !isInteger(number) : !isReal(number))
                return failAt(offset,
                              std::string(integer ? "<integer>" : "<real>") + " holds \"" + text + "\"");
            if (number.size() != text.size()) text = std::string(number);
            out = PlistValue::scalar(integer ? Kind::Integer : Kind::Real, std::move(text));
            return true;
        }
        if (is(name, "true") || is(name, "false")) {
            bool yes = is(name, "true");
            for (;;) {
                Event e = next();
                if (e == Event::EndElement) break;
                if (e == Event::Error) return readerFailed();
                if (e == Event::Text && isBlank(m_reader.text())) continue;
                return failAt(offset, yes ? "<true/> must be empty" : "<false/> must be empty");
            }
            out = PlistValue::scalar(yes ? Kind::True : Kind::False, yes ? "true" : "false");
            return true;
        }
        if (is(name, "key")) return failAt(offset, "<key> outside a <dict>");
        return failAt(offset, "unsupported element <" + std::string(name) + ">");
    }

    // Where the next value of a container goes.
    static PlistValue& slot(Container& c) {
        if (c.dictionary) {
            c.awaitingValue = false;
            return c.entries.back().second;
        }
        return c.items.emplace_back();
    }

    // From the start of the top-level dictionary to its end.
    bool readContainers(PlistValue& out) {
        std::vector<Container> stack;
        stack.push_back(Container{true, m_reader.offset(), {}, {}, {}});
        for (;;) {
            Container& top = stack.back();
            Event e = next();
            if (e == Event::Error) return readerFailed();
            if (e == Event::Text && isBlank(m_reader.text())) continue;
            if (e == Event::Text || e == Event::CData)
                return failAt(m_reader.offset(), top.dictionary ? "text in a <dict>" : "text in a <array>");
            if (e == Event::EndElement) {
                if (top.awaitingValue) return noValue(top);
                PlistValue done;
                if (top.dictionary) {
                    size_t later = 0;
                    long earlier = KeyTable::firstDuplicate(top.entries, later);
                    if (earlier >= 0)
                        return failAt(top.keyOffsets[later],
                                      "the key \"" + top.entries[later].first + "\" appears twice");
                    done = PlistValue::dictionary(std::move(top.entries));
                } else {
                    done = PlistValue::array(std::move(top.items));
                }
                stack.pop_back();
                if (stack.empty()) {
                    out = std::move(done);
                    return true;
                }
                slot(stack.back()) = std::move(done);
                continue;
            }
            // An element.
            std::string_view name = m_reader.name();
            size_t offset = m_reader.offset();
            if (top.dictionary && !top.awaitingValue) {
                if (!is(name, "key"))
                    return failAt(offset, "<" + std::string(name) + "> where a <key> belongs");
                top.entries.emplace_back();
                if (!readText("key", top.entries.back().first)) return false;
                top.keyOffsets.push_back(offset);
                top.awaitingValue = true;
                continue;
            }
            if (top.dictionary && is(name, "key")) return noValue(top);
            if (is(name, "dict") || is(name, "array")) {
                // The top-level dictionary is depth 1.
                if (int(stack.size()) + 1 > PropertyList::kMaxDepth)
                    return failAt(offset, "nesting deeper than " + std::to_string(PropertyList::kMaxDepth));
                stack.push_back(Container{is(name, "dict"), offset, {}, {}, {}});
                continue;
            }
            if (!readScalar(slot(top))) return false;
        }
    }

    bool noValue(const Container& c) {
        return failAt(c.keyOffsets.back(), "the key \"" + c.entries.back().first + "\" has no value");
    }

    std::string_view m_source;
    XmlReader m_reader;
    std::string m_error;
};

} // namespace

PropertyList::Result PropertyList::parse(std::string_view xml) {
    return Builder(xml).run();
}

PropertyList::Result PropertyList::parseFile(const std::string& path) {
    std::optional<std::vector<uint8_t>> data = FileUtils::shared()->getFileData(path);
    if (!data) return Result{std::nullopt, "cannot read " + path};
    return parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

} // namespace engine
