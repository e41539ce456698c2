/*
 * Pulls events out of an XML document held in memory, one per next() call, checking tags,
 * attributes and characters on the way. next() looks at the byte at m_pos and either hands over to
 * the reader for text, a tag or CDATA, or skips a comment, processing instruction or DOCTYPE and
 * looks again. Each of these moves m_pos past what it took. Names and text that needs no decoding
 * are views into the source, which must outlive the reader; decoded text sits in buffers that
 * later events use again. The first failure is kept and ends the stream.
 */
#include "engine/services/XmlReader.h"

#include "engine/base/Utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace engine {

namespace {

// Bit flags, so one table lookup can answer several questions about a byte.
enum : uint8_t {
    kSpace = 1,     // space, tab, line feed, carriage return
    kNameStart = 2, // letters, '_', ':', and every byte of a multi-byte UTF-8 sequence
    kName = 4,      // kNameStart, digits, '-', '.'
    kTextStop = 8,  // what a text run cannot pass without a look: '<', '&', '\r', ']', controls
    kAttrStop = 16, // the same in an attribute value: quotes, '<', '&', white space but ' ', controls
    kBad = 32,      // NUL and the control characters XML does not allow
};

constexpr std::array<uint8_t, 256> makeClasses() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = kTextStop | kAttrStop | kBad;
    // Assigned after the loop above, replacing its marks: these three are the only bytes below
    // 0x20 that are not kBad.
    for (int c : {'\t', '\n', '\r'})
        t[c] = kSpace | kAttrStop;
    // A carriage return also stops a text run, because it has to become a line feed; tab and line
    // feed pass through text unchanged.
    t['\r'] |= kTextStop;
    // No kAttrStop here: a plain space stays as it is in an attribute value, while tab and line
    // feed must be turned into one.
    t[' '] = kSpace;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = kNameStart | kName;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = kNameStart | kName;
    // Bytes of multi-byte sequences are taken into names as they come, without decoding or
    // checking the sequence.
    for (int c = 0x80; c < 0x100; ++c)
        t[c] = kNameStart | kName;
    t['_'] = t[':'] = kNameStart | kName;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = kName;
    t['-'] = t['.'] = kName;
    t['<'] = kTextStop | kAttrStop;
    t['&'] = kTextStop | kAttrStop;
    t[']'] = kTextStop;
    t['"'] = t['\''] = kAttrStop;
    return t;
}

constexpr std::array<uint8_t, 256> kClasses = makeClasses();

inline uint8_t classOf(char c) {
    // The cast matters where char is signed: the byte 0xC3 would otherwise index the table at -61.
    return kClasses[static_cast<unsigned char>(c)];
}

// Characters a reference may stand for. Control characters are allowed (as XML 1.1 does), since
// writers escape them that way, and a text holding one must read back.
bool isReferableCharacter(uint32_t cp) {
    // Refuses zero, the surrogates, 0xFFFE, 0xFFFF and what lies past the Unicode range.
    return cp != 0 && !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF && cp <= 0x10FFFF;
}

std::string quoted(std::string_view name) {
    return "<" + std::string(name) + ">";
}

// Attributes compared pairwise up to this many; past it a set keeps the check linear.
constexpr size_t kPairwiseAttributes = 16;

} // namespace

XmlReader::XmlReader(std::string_view source) : m_src(source) {
    // Skips a UTF-8 byte order mark. m_start moves along with m_pos so that an XML declaration
    // right after the mark still counts as being at the very start; offsets go on counting from
    // the first byte of the source.
    if (m_src.size() >= 3 && std::memcmp(m_src.data(), "\xEF\xBB\xBF", 3) == 0) m_start = m_pos = 3;
}

// The pointer leads into m_attributes, which the next start tag clears. An end tag leaves the list
// alone.
const std::string_view* XmlReader::attribute(std::string_view name) const {
    for (const Attribute& a : m_attributes)
        if (a.name == name) return &a.value;
    return nullptr;
}

bool XmlReader::blank() const {
    if (m_event != Event::Text) return false;
    // Looks at the raw source, not the decoded text, so white space written as a reference, such
    // as &#32;, does not count as blank.
    for (size_t i = m_rawBegin; i < m_rawEnd; ++i)
        if (!(classOf(m_src[i]) & kSpace)) return false;
    return true;
}

void XmlReader::lineAndColumn(std::string_view source, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    size_t end = std::min(offset, source.size());
    for (size_t i = 0; i < end; ++i) {
        if (source[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

std::string XmlReader::errorMessage() const {
    int line = 0, column = 0;
    lineAndColumn(m_src, m_errorOffset, line, column);
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + m_error;
}

XmlReader::Event XmlReader::fail(size_t at, std::string what) {
    // Only the first failure is recorded. The return value lets an Event reader end with "return
    // fail(...)", while the bool helpers call it and return false.
    if (!m_failed) {
        m_failed = true;
        m_error = std::move(what);
        m_errorOffset = at;
    }
    m_event = Event::Error;
    return m_event;
}

size_t XmlReader::nameEnd(size_t from) const {
    // Returning `from` itself means that no name starts here; callers compare the two to detect
    // it.
    if (from >= m_src.size() || !(classOf(m_src[from]) & kNameStart)) return from;
    size_t i = from + 1;
    while (i < m_src.size() && (classOf(m_src[i]) & kName))
        ++i;
    return i;
}

size_t XmlReader::skipSpace(size_t from) const {
    while (from < m_src.size() && (classOf(m_src[from]) & kSpace))
        ++from;
    return from;
}

// For stretches whose end was found by a search, as in CDATA, comments and quoted literals, and so
// were not classified byte by byte.
bool XmlReader::checkCharacters(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (classOf(m_src[i]) & kBad) {
            fail(i, m_src[i] == '\0' ? "a NUL byte" : "a control character XML does not allow");
            return false;
        }
    }
    return true;
}

XmlReader::Event XmlReader::next() {
    // Both ends are final: after an error or the end of the document, further calls repeat the
    // same answer without reading.
    if (m_failed) return Event::Error;
    if (m_ended) return Event::End;
    // The second half of an empty element: <a/> gives StartElement and, on the following call,
    // EndElement. readStartTag() left the name on m_open for this, and m_offset still points at it
    // in the tag.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_name = m_open.back();
        m_open.pop_back();
        return m_event = Event::EndElement;
    }
    // Goes round again only after skipped markup, which produces no event.
    for (;;) {
        // Outside the root only white space may stand between markup. Past this line m_pos is at a
        // '<' or at the end, so readText() runs only inside an element.
        if (m_open.empty() && !skipSpaceOutsideRoot()) return Event::Error;
        if (m_pos >= m_src.size()) {
            if (!m_open.empty())
                return fail(m_src.size(), "the document ends inside " + quoted(m_open.back()));
            if (!m_sawRoot) return fail(m_src.size(), "no element in the document");
            m_ended = true;
            return m_event = Event::End;
        }
        if (m_src[m_pos] != '<') return readText();
        size_t at = m_pos + 1;
        if (at >= m_src.size()) return fail(m_pos, "the document ends inside a tag");
        char c = m_src[at];
        if (c == '/') return readEndTag();
        if (c == '?') {
            if (!skipProcessingInstruction()) return Event::Error;
            continue;
        }
        if (c == '!') {
            // compare() takes no more than what is left of the source, so markup cut short, such
            // as "<!-" at the very end, is simply unequal and ends in the failure below.
            if (m_src.compare(at, 3, "!--") == 0) {
                if (!skipComment()) return Event::Error;
                continue;
            }
            if (m_src.compare(at, 8, "![CDATA[") == 0) return readCData();
            if (m_src.compare(at, 8, "!DOCTYPE") == 0) {
                if (!skipDoctype()) return Event::Error;
                continue;
            }
            return fail(m_pos, "unknown markup after <!");
        }
        return readStartTag();
    }
}

bool XmlReader::skipSpaceOutsideRoot() {
    m_pos = skipSpace(m_pos);
    if (m_pos >= m_src.size() || m_src[m_pos] == '<') return true;
    if (m_src[m_pos] == '\0') {
        fail(m_pos, "a NUL byte");
        return false;
    }
    fail(m_pos, m_sawRoot ? "text in the document after its root element"
                          : "text in the document before its root element");
    return false;
}

// One pass finds the end of the run, rejects what may not stand in it and notes whether it needs
// decoding. The run ends at the next '<' or at the end of the source; in the latter case the
// following next() reports the element left open.
XmlReader::Event XmlReader::readText() {
    const char* begin = m_src.data() + m_pos;
    const char* end = m_src.data() + m_src.size();
    const char* p = begin;
    bool plain = true;
    while (p < end) {
        uint8_t cls = classOf(*p);
        if (!(cls & kTextStop)) {
            ++p;
            continue;
        }
        char c = *p;
        if (c == '<') break;
        if (c == ']') {
            // Only the full "]]>" is refused; "]" or "]]" alone is ordinary text.
            if (end - p >= 3 && p[1] == ']' && p[2] == '>')
                return fail(size_t(p - m_src.data()), "]]> in text");
        } else if (c == '&' || c == '\r') {
            plain = false;
        } else {
            return fail(size_t(p - m_src.data()),
                        c == '\0' ? "a NUL byte" : "a control character XML does not allow");
        }
        ++p;
    }
    // The raw range is kept for blank(), which needs the text as written.
    m_rawBegin = m_pos;
    m_rawEnd = size_t(p - m_src.data());
    m_offset = m_pos;
    m_pos = m_rawEnd;
    // Without references or carriage returns the text is a view into the source and nothing is
    // copied. Otherwise it is built in m_textBuffer, and the view holds only until that buffer is
    // used again.
    if (plain) {
        m_text = std::string_view(begin, size_t(p - begin));
    } else {
        m_textBuffer.clear();
        if (!decode(m_rawBegin, m_rawEnd, false, m_textBuffer)) return Event::Error;
        m_text = m_textBuffer;
    }
    return m_event = Event::Text;
}

// Decodes one reference and appends its character to `out`. `at` moves past the ';' only on
// success; on failure it stays, and the error points at the '&'.
bool XmlReader::readReference(size_t& at, std::string& out) {
    size_t start = at; // at '&'
    size_t i = at + 1;
    if (i < m_src.size() && m_src[i] == '#') {
        ++i;
        bool hex = i < m_src.size() && m_src[i] == 'x';
        if (hex) ++i;
        // Digits are gathered from the left: for &#x41; cp goes 0, 4, 4 * 16 + 1 = 65, which is
        // 'A'. Only a lower-case x marks hexadecimal.
        uint32_t cp = 0;
        size_t digits = 0;
        for (; i < m_src.size(); ++i, ++digits) {
            char c = m_src[i];
            uint32_t d;
            if (c >= '0' && c <= '9')
                d = uint32_t(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                d = uint32_t(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                d = uint32_t(c - 'A' + 10);
            else
                break;
            // No number of digits can wrap cp around: the largest value still multiplied,
            // 0x10FFFF, gives at most 0x10FFFFF, which fits 32 bits and is refused below.
            cp = cp > 0x10FFFF ? cp : cp * (hex ? 16 : 10) + d; // stays above the range once past it
        }
        // The digit count catches &#; and &#x;, which would otherwise look like a reference to
        // zero.
        if (digits == 0 || i >= m_src.size() || m_src[i] != ';') {
            fail(start, "a malformed character reference");
            return false;
        }
        if (!isReferableCharacter(cp)) {
            fail(start, "a character reference to " + std::string(m_src.substr(start, i + 1 - start)) +
                            ", which is not a character");
            return false;
        }
        appendUtf8(out, cp);
        at = i + 1;
        return true;
    }
    // Also catches a bare '&', as in "a & b", where no name follows, and "&lt" without its
    // semicolon.
    size_t e = nameEnd(i);
    if (e == i || e >= m_src.size() || m_src[e] != ';') {
        fail(start, "an & that starts no reference (write &amp;)");
        return false;
    }
    std::string_view name = m_src.substr(i, e - i);
    char c;
    if (name == "lt")
        c = '<';
    else if (name == "gt")
        c = '>';
    else if (name == "amp")
        c = '&';
    else if (name == "quot")
        c = '"';
    else if (name == "apos")
        c = '\'';
    else {
        fail(start, "the entity &" + std::string(name) + "; is not one of XML's five");
        return false;
    }
    out += c;
    at = e + 1;
    return true;
}

bool XmlReader::decode(size_t from, size_t to, bool attribute, std::string& out) {
    // Enough for the whole result: a reference is longer than the UTF-8 form of its character, and
    // line ends only shrink or keep their length.
    out.reserve(to - from);
    size_t i = from;
    while (i < to) {
        // Bytes that need no change are copied a run at a time, up to the next one that does.
        size_t run = i;
        while (run < to && m_src[run] != '&' && m_src[run] != '\r' &&
               !(attribute && (m_src[run] == '\t' || m_src[run] == '\n')))
            ++run;
        out.append(m_src.data() + i, run - i);
        i = run;
        if (i >= to) break;
        char c = m_src[i];
        if (c == '&') {
            // readReference() moves i past the reference, so what it produced is not examined
            // again: &amp;lt; gives the text "&lt;", and &#10; in an attribute stays a line feed
            // instead of becoming a space.
            if (!readReference(i, out)) return false;
            continue;
        }
        // Line ends: "\r\n" and a lone "\r" are "\n"; in an attribute every white space
        // character is a space.
        out += attribute ? ' ' : '\n';
        // Takes the line feed of a "\r\n" pair along, so that the pair gives one character and not
        // two.
        if (c == '\r' && i + 1 < to && m_src[i + 1] == '\n') ++i;
        ++i;
    }
    return true;
}

// Reads a whole start tag, attributes included, before changing m_open, m_pos or the event, so a
// tag that fails halfway is never entered as open.
XmlReader::Event XmlReader::readStartTag() {
    size_t nameStart = m_pos + 1;
    size_t e = nameEnd(nameStart);
    if (e == nameStart) return fail(m_pos, "a < that starts no tag (write &lt;)");
    if (m_open.empty() && m_sawRoot)
        return fail(nameStart, "a second element in the document (it has one root element)");
    // Tested before the push: kMaxDepth elements may be open at once, and the next one inside them
    // fails.
    if (m_open.size() >= size_t(kMaxDepth))
        return fail(nameStart, "elements nested deeper than " + std::to_string(kMaxDepth));
    std::string_view name = m_src.substr(nameStart, e - nameStart);
    m_attributes.clear();
    // Entry n is the index in m_attributes of the attribute whose decoded value is in
    // m_decoded[n]. If only the third attribute holds a reference, this list is {2} and
    // m_decoded[0] belongs to m_attributes[2].
    std::vector<size_t>& decodedSlot = m_decodedIndex;
    decodedSlot.clear();
    size_t i = e;
    bool empty = false;
    for (;;) {
        size_t afterSpace = skipSpace(i);
        if (afterSpace >= m_src.size())
            return fail(nameStart, "the document ends inside the tag " + quoted(name));
        char c = m_src[afterSpace];
        if (c == '>') {
            i = afterSpace + 1;
            break;
        }
        if (c == '/') {
            if (afterSpace + 1 >= m_src.size() || m_src[afterSpace + 1] != '>')
                return fail(afterSpace, "a / in the tag " + quoted(name) + " not followed by >");
            empty = true;
            i = afterSpace + 2;
            break;
        }
        // Comes after the tests for '>' and '/', which need no space before them. In a="1"b="2"
        // the b directly after the quote fails here.
        if (afterSpace == i) return fail(i, "no space before an attribute in " + quoted(name));
        size_t an = afterSpace;
        size_t ae = nameEnd(an);
        if (ae == an) return fail(an, "not an attribute name in " + quoted(name));
        std::string_view attrName = m_src.substr(an, ae - an);
        i = skipSpace(ae);
        if (i >= m_src.size() || m_src[i] != '=')
            return fail(i, "the attribute " + std::string(attrName) + " has no = and value");
        i = skipSpace(i + 1);
        if (i >= m_src.size() || (m_src[i] != '"' && m_src[i] != '\''))
            return fail(i, "the value of " + std::string(attrName) + " is not in quotes");
        char quote = m_src[i];
        size_t vb = ++i;
        bool plain = true;
        for (;;) {
            if (i >= m_src.size())
                return fail(vb, "the document ends inside the value of " + std::string(attrName));
            char v = m_src[i];
            if (!(classOf(v) & kAttrStop)) {
                ++i;
                continue;
            }
            // Only the quote that opened the value closes it; the other kind is stepped over as an
            // ordinary character.
            if (v == quote) break;
            if (v == '<') return fail(i, "a < in the value of " + std::string(attrName) + " (write &lt;)");
            if (classOf(v) & kBad)
                return fail(i, v == '\0' ? "a NUL byte" : "a control character XML does not allow");
            // A tab, line feed or carriage return must become a space, so it forces decoding just
            // as a reference does.
            if (v == '&' || (classOf(v) & kSpace)) plain = false;
            ++i;
        }
        // ve stays on the closing quote while i moves past it, ready for the next attribute.
        size_t ve = i++;
        std::string_view value = m_src.substr(vb, ve - vb);
        if (!plain) {
            size_t slot = decodedSlot.size();
            // The buffers are kept from tag to tag and only cleared, so their memory is used
            // again.
            if (m_decoded.size() <= slot) m_decoded.emplace_back();
            m_decoded[slot].clear();
            if (!decode(vb, ve, true, m_decoded[slot])) return Event::Error;
            decodedSlot.push_back(m_attributes.size());
        }
        // For a value that needed decoding this is still the raw text; the loop after the last
        // attribute replaces it.
        m_attributes.push_back({attrName, value});
    }
    // Views into the decode buffers, taken once they no longer move.
    for (size_t slot = 0; slot < decodedSlot.size(); ++slot)
        m_attributes[decodedSlot[slot]].value = m_decoded[slot];
    if (m_attributes.size() <= kPairwiseAttributes) {
        // Names are views into the source, so subtracting the data pointers gives the offset of
        // the repeated name for the error.
        for (size_t a = 1; a < m_attributes.size(); ++a)
            for (size_t b = 0; b < a; ++b)
                if (m_attributes[a].name == m_attributes[b].name)
                    return fail(size_t(m_attributes[a].name.data() - m_src.data()),
                                "the attribute " + std::string(m_attributes[a].name) + " appears twice in " +
                                    quoted(name));
    } else {
        std::unordered_set<std::string_view> names;
        names.reserve(m_attributes.size());
        for (const Attribute& a : m_attributes)
            if (!names.insert(a.name).second)
                return fail(size_t(a.name.data() - m_src.data()),
                            "the attribute " + std::string(a.name) + " appears twice in " + quoted(name));
    }
    // An empty element is pushed too; the next call pops it through m_pendingEnd. Until then the
    // depth and the open name are the same as for an ordinary element.
    m_open.push_back(name);
    m_sawRoot = true;
    m_name = name;
    m_offset = nameStart;
    m_pos = i;
    m_pendingEnd = empty;
    return m_event = Event::StartElement;
}

XmlReader::Event XmlReader::readEndTag() {
    size_t nameStart = m_pos + 2;
    size_t e = nameEnd(nameStart);
    // The name must follow "</" directly, so "</ a>" fails, while white space after the name, as
    // in "</a >", is accepted.
    if (e == nameStart) return fail(m_pos, "a </ without an element name");
    std::string_view name = m_src.substr(nameStart, e - nameStart);
    size_t close = skipSpace(e);
    if (close >= m_src.size())
        return fail(nameStart, "the document ends inside the end tag </" + std::string(name) + ">");
    if (m_src[close] != '>')
        return fail(close, "the end tag </" + std::string(name) + "> holds more than its name");
    if (m_open.empty()) return fail(nameStart, "the end tag </" + std::string(name) + "> closes nothing");
    // Elements must close in the reverse order of opening, so only the innermost open one is
    // compared.
    if (m_open.back() != name)
        return fail(nameStart,
                    "the end tag </" + std::string(name) + "> where " + quoted(m_open.back()) + " is open");
    m_open.pop_back();
    m_name = name;
    m_offset = nameStart;
    m_pos = close + 1;
    return m_event = Event::EndElement;
}

XmlReader::Event XmlReader::readCData() {
    size_t begin = m_pos + 9; // after "<![CDATA["
    if (m_open.empty()) return fail(m_pos, "a CDATA section outside the root element");
    // The first "]]>" ends the section, whatever stands before it; '<' and '&' inside are plain
    // text and are not decoded.
    size_t end = m_src.find("]]>", begin);
    if (end == std::string_view::npos) return fail(m_pos, "a CDATA section that is not closed");
    if (!checkCharacters(begin, end)) return Event::Error;
    m_offset = begin;
    m_rawBegin = m_rawEnd = begin;
    m_pos = end + 3;
    // Line ends are the only thing changed in CDATA, so without a carriage return the text is a
    // view into the source.
    if (m_src.substr(begin, end - begin).find('\r') == std::string_view::npos) {
        m_text = m_src.substr(begin, end - begin);
    } else {
        m_textBuffer.clear();
        for (size_t i = begin; i < end; ++i) {
            if (m_src[i] != '\r') {
                m_textBuffer += m_src[i];
                continue;
            }
            m_textBuffer += '\n';
            if (i + 1 < end && m_src[i + 1] == '\n') ++i;
        }
        m_text = m_textBuffer;
    }
    return m_event = Event::CData;
}

bool XmlReader::skipComment() {
    size_t begin = m_pos + 4; // after "<!--"
    // The first "--" has to be the closing one. The search starts after the opening dashes, so
    // "<!-->" is not a complete comment, and "--->" fails because the third character is a dash.
    size_t dashes = m_src.find("--", begin);
    if (dashes == std::string_view::npos) {
        fail(m_pos, "a comment that is not closed");
        return false;
    }
    if (!checkCharacters(begin, dashes)) return false;
    if (dashes + 2 >= m_src.size() || m_src[dashes + 2] != '>') {
        fail(dashes, "-- inside a comment");
        return false;
    }
    m_pos = dashes + 3;
    return true;
}

bool XmlReader::skipProcessingInstruction() {
    size_t begin = m_pos + 2; // after "<?"
    size_t e = nameEnd(begin);
    if (e == begin) {
        fail(m_pos, "a <? without a target name");
        return false;
    }
    std::string_view target = m_src.substr(begin, e - begin);
    // Setting bit 0x20 folds ASCII capitals to small letters, so "XML" or "Xml" is caught as well.
    // Of all these spellings only the exact "xml" at m_start goes on to readDeclaration().
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
        (target[2] | 0x20) == 'l') {
        if (target != "xml" || m_pos != m_start) {
            fail(m_pos, "an XML declaration that is not at the very start");
            return false;
        }
        return readDeclaration(e);
    }
    size_t close = m_src.find("?>", e);
    if (close == std::string_view::npos) {
        fail(m_pos, "a processing instruction that is not closed");
        return false;
    }
    // The target must be followed by white space or directly by "?>"; "<?a+b?>" fails at the plus
    // sign.
    if (close != e && !(classOf(m_src[e]) & kSpace)) {
        fail(e, "no space after the processing instruction's target");
        return false;
    }
    if (!checkCharacters(e, close)) return false;
    m_pos = close + 2;
    return true;
}

// <?xml version="1.x" encoding="..." standalone="yes|no"?>, in that order; the text is read as
// UTF-8 whatever the encoding says.
bool XmlReader::readDeclaration(size_t i) {
    const char* names[] = {"version", "encoding", "standalone"};
    // The lowest index in names that may still come. After version it is 1; standalone may then
    // follow directly, making it 3, and a later encoding finds no match and is out of place. The
    // same rule refuses a repeated name.
    int next = 0;
    bool sawVersion = false;
    for (;;) {
        size_t s = skipSpace(i);
        if (s + 1 < m_src.size() && m_src[s] == '?' && m_src[s + 1] == '>') {
            if (!sawVersion) {
                fail(m_pos, "an XML declaration without a version");
                return false;
            }
            m_pos = s + 2;
            return true;
        }
        size_t e = nameEnd(s);
        // White space is required before each name, including the first one after "<?xml".
        if (s == i || e == s) {
            fail(s, "a malformed XML declaration");
            return false;
        }
        std::string_view name = m_src.substr(s, e - s);
        int which = next;
        while (which < 3 && name != names[which])
            ++which;
        if (which == 3 || (which > 0 && !sawVersion)) {
            fail(s, "the XML declaration's " + std::string(name) + " is out of place");
            return false;
        }
        next = which + 1;
        size_t eq = skipSpace(e);
        if (eq >= m_src.size() || m_src[eq] != '=') {
            fail(eq, "a malformed XML declaration");
            return false;
        }
        size_t q = skipSpace(eq + 1);
        if (q >= m_src.size() || (m_src[q] != '"' && m_src[q] != '\'')) {
            fail(q, "a malformed XML declaration");
            return false;
        }
        // Searches for the same quote character that opened the value.
        size_t close = m_src.find(m_src[q], q + 1);
        if (close == std::string_view::npos) {
            fail(q, "the document ends inside the XML declaration");
            return false;
        }
        std::string_view value = m_src.substr(q + 1, close - q - 1);
        bool ok = !value.empty();
        if (which == 0) {
            // "1." and at least one digit: "1.0" and "1.1" pass, "1." and "2.0" do not.
            ok = value.size() >= 3 && value.substr(0, 2) == "1." &&
                 value.find_first_not_of("0123456789", 2) == std::string_view::npos;
            sawVersion = true;
        } else if (which == 1) {
            // ok is tested first because value[0] may not be read when the value is empty.
            ok = ok && ((value[0] | 0x20) >= 'a' && (value[0] | 0x20) <= 'z') &&
                 value.find_first_not_of(
                     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") ==
                     std::string_view::npos;
        } else {
            ok = value == "yes" || value == "no";
        }
        if (!ok) {
            fail(q + 1, "the XML declaration's " + std::string(name) + " is not valid");
            return false;
        }
        i = close + 1;
    }
}

// <!DOCTYPE name>, <!DOCTYPE name SYSTEM "uri"> or <!DOCTYPE name PUBLIC "id" "uri">, before the
// root element; nothing it names is read.
bool XmlReader::skipDoctype() {
    size_t i = m_pos + 9; // after "<!DOCTYPE"
    if (m_sawRoot || m_sawDoctype) {
        fail(m_pos, "a DOCTYPE that is not before the root element");
        return false;
    }
    m_sawDoctype = true;
    size_t s = skipSpace(i);
    size_t e = nameEnd(s);
    if (s == i || e == s) {
        fail(s, "a DOCTYPE without a root element name");
        return false;
    }
    i = e;
    // Reads one quoted literal and moves `at` past its closing quote. White space is required
    // before it, so the two literals after PUBLIC cannot touch.
    auto literal = [&](size_t& at) {
        size_t q = skipSpace(at);
        if (q == at || q >= m_src.size() || (m_src[q] != '"' && m_src[q] != '\'')) {
            fail(q, "a malformed DOCTYPE");
            return false;
        }
        size_t close = m_src.find(m_src[q], q + 1);
        if (close == std::string_view::npos) {
            fail(q, "the document ends inside the DOCTYPE");
            return false;
        }
        if (!checkCharacters(q + 1, close)) return false;
        at = close + 1;
        return true;
    };
    s = skipSpace(i);
    // The keyword needs white space between it and the name. When neither keyword is there, i
    // stays after the name and the checks below expect the closing '>'.
    if (s != i && m_src.compare(s, 6, "SYSTEM") == 0) {
        i = s + 6;
        if (!literal(i)) return false;
    } else if (s != i && m_src.compare(s, 6, "PUBLIC") == 0) {
        i = s + 6;
        // The second call continues where the first one stopped; if the first fails, the second is
        // not tried.
        if (!literal(i) || !literal(i)) return false;
    }
    i = skipSpace(i);
    // Tested apart from the general failure below so that the message can name the reason.
    if (i < m_src.size() && m_src[i] == '[') {
        fail(i, "a DOCTYPE with an internal subset (declarations and entities are not read)");
        return false;
    }
    if (i >= m_src.size() || m_src[i] != '>') {
        fail(i, "a malformed DOCTYPE");
        return false;
    }
    m_pos = i + 1;
    return true;
}

} // namespace engine
