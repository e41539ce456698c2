#include "engine/services/XmlWriter.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

void appendIndent(std::string& out, size_t depth) {
    out.append(depth * 2, ' ');
}

// A control character as a two-digit decimal reference ("&#09;"), the form stores already on
// players' devices use, so their files stay byte for byte what they were.
void appendControl(std::string& out, unsigned char c) {
    out += "&#";
    out += char('0' + c / 10);
    out += char('0' + c % 10);
    out += ';';
}

// Which bytes are escaped: 1 in attribute values, 2 in text.
constexpr std::array<uint8_t, 256> makeEscapes() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = 1 | 2;
    t['\t'] = t['\n'] = 1; // raw in text; in a value they would read back as spaces
    t['&'] = t['<'] = 1 | 2;
    t['"'] = 1;
    t['>'] = 2;
    return t;
}

constexpr std::array<uint8_t, 256> kEscapes = makeEscapes();

template <typename Escape>
void appendWith(std::string& out, std::string_view s, uint8_t which, Escape escape) {
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (!(kEscapes[c] & which)) continue;
        out.append(s.data() + run, i - run);
        escape(c);
        run = i + 1;
    }
    out.append(s.data() + run, s.size() - run);
}

} // namespace

void XmlWriter::appendEscapedAttribute(std::string& out, std::string_view value) {
    appendWith(out, value, 1, [&](unsigned char c) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            appendControl(out, c); // tabs and line ends too, or they would read back as spaces
    });
}

void XmlWriter::appendEscapedText(std::string& out, std::string_view text) {
    appendWith(out, text, 2, [&](unsigned char c) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            appendControl(out, c); // "\r" too: a raw one would read back as "\n"
    });
}

void XmlWriter::reserve(size_t bytes) {
    m_out.reserve(bytes);
}

void XmlWriter::declaration() {
    m_out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
}

void XmlWriter::closeTag() {
    if (!m_state.empty() && m_state.back() == Open::Tag) {
        m_out += ">\n";
        m_state.back() = Open::Children;
    }
}

void XmlWriter::startElement(std::string_view name) {
    closeTag();
    appendIndent(m_out, m_names.size());
    m_out += '<';
    m_out.append(name);
    m_names.emplace_back(name);
    m_state.push_back(Open::Tag);
}

void XmlWriter::attribute(std::string_view name, std::string_view value) {
    m_out += ' ';
    m_out.append(name);
    m_out += "=\"";
    appendEscapedAttribute(m_out, value);
    m_out += '"';
}

void XmlWriter::text(std::string_view text) {
    m_out += '>';
    appendEscapedText(m_out, text);
    m_state.back() = Open::Text;
}

void XmlWriter::endElement() {
    Open state = m_state.back();
    m_state.pop_back();
    if (state == Open::Tag) {
        m_out += " />\n";
    } else {
        if (state == Open::Children) appendIndent(m_out, m_names.size() - 1);
        m_out += "</";
        m_out += m_names.back();
        m_out += ">\n";
    }
    m_names.pop_back();
}

} // namespace engine
