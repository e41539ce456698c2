// Writes an XML document into a string, indented two spaces a level: an element with neither
// children nor text as <name ... />, one holding only text on one line, one holding elements with
// each child on a line of its own. Texts and attribute values are escaped so that XmlReader gives
// them back as they were (control characters as numeric references). Names are written as given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class XmlWriter {
public:
    // Room for a document of about this many bytes, so that it is not copied as it grows.
    void reserve(size_t bytes);
    // <?xml version="1.0" encoding="utf-8"?> and a line end; first, if at all.
    void declaration();
    void startElement(std::string_view name);
    // Only between startElement() and the element's first child or text.
    void attribute(std::string_view name, std::string_view value);
    // The element's whole content: an element holds text or child elements, not both.
    void text(std::string_view text);
    void endElement();

    const std::string& document() const { return m_out; }
    std::string take() { return std::move(m_out); }

    static void appendEscapedAttribute(std::string& out, std::string_view value);
    static void appendEscapedText(std::string& out, std::string_view text);

private:
    enum class Open { Tag, Children, Text };
    void closeTag();

    std::string m_out;
    std::vector<std::string> m_names;
    std::vector<Open> m_state;
};

} // namespace engine
