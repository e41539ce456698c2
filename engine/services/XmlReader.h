// A pull reader of XML 1.0 documents in UTF-8: next() steps from one element start, element end,
// text run or CDATA section to the next, checking well-formedness on the way (one root element,
// matched tags, unique attributes, known entities, no text outside the root, no NUL).
// Comments and processing instructions are skipped; a DOCTYPE is allowed only without an internal
// subset, so no entity is ever declared, expanded or fetched. Bytes are not checked as UTF-8:
// they pass through as written. Nesting is bounded by kMaxDepth, and nothing recurses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class XmlReader {
public:
    static constexpr int kMaxDepth = 256;

    enum class Event { StartElement, EndElement, Text, CData, End, Error };

    struct Attribute {
        std::string_view name;
        std::string_view value; // references decoded, white space characters turned into spaces
    };

    // `source` must outlive the reader; views it hands out stay valid until the next next().
    explicit XmlReader(std::string_view source);

    // After End or Error, the same again.
    Event next();

    // StartElement and EndElement: the element's name (an empty element gives both).
    std::string_view name() const { return m_name; }
    // StartElement: its attributes in document order.
    const std::vector<Attribute>& attributes() const { return m_attributes; }
    // The value of the named attribute, or nullptr.
    const std::string_view* attribute(std::string_view name) const;
    // Text and CData: the characters, references decoded and line ends made "\n".
    std::string_view text() const { return m_text; }
    // Text: whether the run as written held only spaces, tabs and line ends (a reference to a
    // space is not blank).
    bool blank() const;
    // Where the event starts in the source: an element's name, a text run's first byte.
    size_t offset() const { return m_offset; }
    // Open elements, the one just started included and the one just ended not.
    int depth() const { return int(m_open.size()); }

    // Error: what is wrong, and where.
    const std::string& error() const { return m_error; }
    size_t errorOffset() const { return m_errorOffset; }
    // "line L, column C: what" (columns count bytes from 1).
    std::string errorMessage() const;
    static void lineAndColumn(std::string_view source, size_t offset, int& line, int& column);

private:
    Event fail(size_t at, std::string what);
    Event readText();
    Event readStartTag();
    Event readEndTag();
    Event readCData();
    bool skipComment();
    bool skipProcessingInstruction();
    bool readDeclaration(size_t nameEnd);
    bool skipDoctype();
    bool skipSpaceOutsideRoot();
    bool checkCharacters(size_t from, size_t to);
    size_t nameEnd(size_t from) const;
    size_t skipSpace(size_t from) const;
    bool decode(size_t from, size_t to, bool attribute, std::string& out);
    bool readReference(size_t& at, std::string& out);

    std::string_view m_src;
    size_t m_pos = 0;
    size_t m_start = 0; // after a byte order mark
    Event m_event = Event::End;
    bool m_failed = false;
    bool m_ended = false;
    bool m_pendingEnd = false;
    bool m_sawRoot = false;
    bool m_sawDoctype = false;

    std::vector<std::string_view> m_open;
    std::string_view m_name;
    std::vector<Attribute> m_attributes;
    std::vector<std::string> m_decoded; // buffers for decoded attribute values, reused
    std::vector<size_t> m_decodedIndex; // the attribute each buffer holds the value of
    std::string_view m_text;
    std::string m_textBuffer;
    size_t m_rawBegin = 0, m_rawEnd = 0;
    size_t m_offset = 0;

    std::string m_error;
    size_t m_errorOffset = 0;
};

} // namespace engine
