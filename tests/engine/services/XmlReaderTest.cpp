/*
 * Checks XmlReader by flattening its events into one string and comparing that with a hand-written
 * expectation or with what pugixml makes of the same bytes. Tables of well-formed and malformed
 * documents fix single rules, and separate tests cover truncation, nesting depth, blank runs,
 * offsets and error positions. The last two tests run corpus files, first as they are and then
 * with random edits, through trace() and pugiTrace(). Those two functions must keep the same
 * output format, including the word ERROR for a refused document, or the comparisons mean nothing.
 */
#include "engine/services/XmlReader.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using engine::XmlReader;
using Event = XmlReader::Event;

namespace {

// Every event as text: <name a=v> for a start, </name>, T[...] for text, C[...] for CDATA.
std::string trace(std::string_view xml, std::string* error = nullptr) {
    // Pulls events until End or Error, the two cases that return. A refused document gives just
    // "ERROR", and the events before the error are dropped.
    XmlReader r(xml);
    std::string out;
    for (;;) {
        switch (r.next()) {
        case Event::StartElement:
            // An empty element has no form of its own: <a/> and <a></a> both come out as
            // "<a></a>", since the reader reports a start and an end for each.
            out += "<" + std::string(r.name());
            for (const auto& a : r.attributes())
                out += " " + std::string(a.name) + "=" + std::string(a.value);
            out += ">";
            break;
        case Event::EndElement:
            out += "</" + std::string(r.name()) + ">";
            break;
        case Event::Text:
            out += "T[" + std::string(r.text()) + "]";
            break;
        case Event::CData:
            out += "C[" + std::string(r.text()) + "]";
            break;
        case Event::End:
            return out;
        case Event::Error:
            // Copied out because the reader is gone once this function returns.
            if (error) *error = r.error();
            return "ERROR";
        }
    }
}

// One accepted document and the exact trace() output it must give.
struct GoodCase {
    const char* label;
    std::string xml;
    std::string events;
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a parameter instead
// of dumping the struct.
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.label;
}

class XmlWellFormed : public ::testing::TestWithParam<GoodCase> {};

// The reader's error is printed on failure, so a document refused by mistake shows the reason and
// not only "ERROR".
TEST_P(XmlWellFormed, GivesTheEventsXmlDefines) {
    std::string error;
    EXPECT_EQ(trace(GetParam().xml, &error), GetParam().events) << error;
}

// A DOCTYPE with an external identifier and no internal subset, the form the reader skips without
// an event. It is shared with the truncation test below.
const char* const kPlistDoctype = "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";

// Some results are easy to misread. In an attribute a literal tab, LF, CR or CR LF becomes one
// space, while the same characters written as references stay. In text and CDATA, CR and CR LF
// become LF. The CDATA case ends at the first "]]>", so its content is "<&>]]", and the last ] in
// the expected string belongs to the C[...] wrapper. A comment or instruction splits the text
// around it into two runs. Bytes that aren't valid UTF-8 come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlWellFormed,
    ::testing::Values(
        GoodCase{"empty element", "<a/>", "<a></a>"}, GoodCase{"space before />", "<a />", "<a></a>"},
        GoodCase{"start and end", "<a></a >", "<a></a>"},
        GoodCase{"declaration", "<?xml version=\"1.0\"?><a/>", "<a></a>"},
        GoodCase{"full declaration", "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n<a/>\n",
                 "<a></a>"},
        GoodCase{"byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a/>", "<a></a>"},
        GoodCase{"comments and instructions", "<!-- c --><?pi data?><a><!--x-->t<?y?>u</a><!-- d -->\n",
                 "<a>T[t]T[u]</a>"},
        GoodCase{"external DOCTYPE", std::string(kPlistDoctype) + "\n<plist/>", "<plist></plist>"},
        GoodCase{"SYSTEM DOCTYPE", "<!DOCTYPE a SYSTEM 'a.dtd'><a/>", "<a></a>"},
        GoodCase{"bare DOCTYPE", "<!DOCTYPE a><a/>", "<a></a>"},
        GoodCase{"attributes", "<a x = \"1\" y='2'\n z=\"\"/>", "<a x=1 y=2 z=></a>"},
        GoodCase{"the other quote inside", "<a x=\"it's\" y='say \"hi\"' z=\"a>b\"/>",
                 "<a x=it's y=say \"hi\" z=a>b></a>"},
        GoodCase{"attribute white space", "<a x=\"1\t2\n3\r\n4\r5  6\"/>", "<a x=1 2 3 4 5  6></a>"},
        GoodCase{"references in attributes", "<a x=\"&#9;&#10;&#13;&lt;&amp;&quot;&apos;&gt;\"/>",
                 "<a x=\t\n\r<&\"'>></a>"},
        GoodCase{"predefined entities", "<a>&lt;&gt;&amp;&quot;&apos;</a>", "<a>T[<>&\"']</a>"},
        GoodCase{"character references", "<a>&#65;&#x41;&#x0041;&#0065;&#xe9;&#x30A4;&#x1F58A;</a>",
                 "<a>T[AAAA\xC3\xA9\xE3\x82\xA4\xF0\x9F\x96\x8A]</a>"},
        GoodCase{"control characters by reference", "<a>&#1;&#01;&#x1F;</a>", "<a>T[\x01\x01\x1F]</a>"},
        GoodCase{"line ends", "<a>a\r\nb\rc\n</a>", "<a>T[a\nb\nc\n]</a>"},
        GoodCase{"CDATA", "<a><![CDATA[<&>]]]]><![CDATA[]]></a>", "<a>C[<&>]]]C[]</a>"},
        GoodCase{"CDATA line ends", "<a><![CDATA[x\r\ny\r]]></a>", "<a>C[x\ny\n]</a>"},
        GoodCase{"greater-than in text", "<a>1 > 0 ]] ]></a>", "<a>T[1 > 0 ]] ]>]</a>"},
        GoodCase{"names", "<ns:a-b.c_1 \xC3\xA9=\"x\" _k='1'/>", "<ns:a-b.c_1 \xC3\xA9=x _k=1></ns:a-b.c_1>"},
        GoodCase{"mixed content", "<a>x<b/>y<c>z</c></a>", "<a>T[x]<b></b>T[y]<c>T[z]</c></a>"},
        GoodCase{"white space kept inside", "<a> <b/>\n</a>", "<a>T[ ]<b></b>T[\n]</a>"},
        GoodCase{"bytes pass through", "<a x=\"\xFF\xFE\">\xC3\x28\x80</a>",
                 "<a x=\xFF\xFE>T[\xC3\x28\x80]</a>"}));

// One document that must be refused. Matching only a fragment leaves the rest of the message free
// to change.
struct BadCase {
    const char* label;
    std::string xml;
    const char* message; // a fragment of the error
};
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.label;
}

class XmlMalformed : public ::testing::TestWithParam<BadCase> {};

// The refusal may come after some good events, so the test reads on to the first Error and then
// checks the message, the offset and that the error persists.
TEST_P(XmlMalformed, IsRefusedWithAReason) {
    const BadCase& c = GetParam();
    XmlReader r(c.xml);
    Event e;
    int events = 0;
    // The cap makes a reader that stops advancing fail the test instead of hanging it.
    while ((e = r.next()) != Event::End && e != Event::Error)
        ASSERT_LT(++events, 1000);
    ASSERT_EQ(e, Event::Error);
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    // Equality is allowed: a document that ends too early can fail just past its last byte.
    EXPECT_LE(r.errorOffset(), c.xml.size());
    EXPECT_EQ(r.next(), Event::Error) << "an error stays";
}

// The documents holding a NUL are built with an explicit length, since a plain C string would stop
// at the NUL: "<a>x\0y</a>" is 10 bytes. The huge reference checks that a long run of digits
// doesn't wrap round to a valid character. An internal subset is refused even when it is empty, so
// entity declarations are not reached. Several pairs mark a boundary with the well-formed table,
// such as "]]>" in text here against "]] ]>" there.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlMalformed,
    ::testing::Values(
        BadCase{"empty", "", "no element"}, BadCase{"only space", " \n", "no element"},
        BadCase{"only a comment", "<!-- x -->", "no element"},
        BadCase{"unclosed", "<a><b></b>", "ends inside <a>"},
        BadCase{"cut in a tag", "<a", "ends inside the tag"},
        BadCase{"mismatched", "<a></b>", "</b> where <a> is open"},
        BadCase{"crossed", "<a><b></a></b>", "</a> where <b> is open"},
        BadCase{"end tag alone", "</a>", "closes nothing"},
        BadCase{"duplicate attribute", "<a x=\"1\" x=\"2\"/>", "x appears twice"},
        BadCase{"unquoted value", "<a x=1/>", "not in quotes"},
        BadCase{"attribute without value", "<a x/>", "no ="},
        BadCase{"attributes run together", "<a x=\"1\"y=\"2\"/>", "no space before"},
        BadCase{"less-than in a value", "<a x=\"<\"/>", "< in the value"},
        BadCase{"unknown entity", "<a>&foo;</a>", "&foo; is not one of"},
        BadCase{"entity without semicolon", "<a>&amp</a>", "starts no reference"},
        BadCase{"bare ampersand", "<a>a & b</a>", "starts no reference"},
        BadCase{"bare ampersand in a value", "<a x=\"a&b\"/>", "starts no reference"},
        BadCase{"empty reference", "<a>&#;</a>", "malformed character reference"},
        BadCase{"empty hex reference", "<a>&#x;</a>", "malformed character reference"},
        BadCase{"letters in a decimal reference", "<a>&#12a;</a>", "malformed character reference"},
        BadCase{"capital X", "<a>&#X41;</a>", "malformed character reference"},
        BadCase{"reference to NUL", "<a>&#0;</a>", "not a character"},
        BadCase{"reference to a surrogate", "<a>&#xD800;</a>", "not a character"},
        BadCase{"reference past Unicode", "<a>&#x110000;</a>", "not a character"},
        BadCase{"huge reference", "<a>&#99999999999999999999;</a>", "not a character"},
        BadCase{"reference to FFFE", "<a x=\"&#xFFFE;\"/>", "not a character"},
        BadCase{"two roots", "<a/><b/>", "a second element"},
        BadCase{"text after the root", "<a/>text", "after its root"},
        BadCase{"text before the root", "text<a/>", "before its root"},
        BadCase{"NUL in text", std::string("<a>x\0y</a>", 10), "NUL"},
        BadCase{"NUL after the root", std::string("<a/>\0", 5), "NUL"},
        BadCase{"NUL in a value", std::string("<a x=\"\0\"/>", 10), "NUL"},
        BadCase{"NUL in a comment", std::string("<!--\0--><a/>", 12), "NUL"},
        BadCase{"control character", "<a>\x01</a>", "control character"},
        BadCase{"CDATA end in text", "<a>]]></a>", "]]> in text"},
        BadCase{"declaration after space", " <?xml version=\"1.0\"?><a/>", "not at the very start"},
        BadCase{"declaration inside", "<a><?xml version=\"1.0\"?></a>", "not at the very start"},
        BadCase{"declaration without version", "<?xml?><a/>", "without a version"},
        BadCase{"version 2", "<?xml version=\"2.0\"?><a/>", "version is not valid"},
        BadCase{"declaration out of order", "<?xml encoding=\"utf-8\" version=\"1.0\"?><a/>", "out of place"},
        BadCase{"internal subset with an entity", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
                "internal subset"},
        BadCase{"empty internal subset", "<!DOCTYPE a [ ]><a/>", "internal subset"},
        BadCase{"external entity",
                "<!DOCTYPE a SYSTEM \"file:///etc/passwd\" [<!ENTITY x SYSTEM \"y\">]><a/>",
                "internal subset"},
        BadCase{"DOCTYPE after the root", "<a/><!DOCTYPE a>", "not before the root"},
        BadCase{"two DOCTYPEs", "<!DOCTYPE a><!DOCTYPE a><a/>", "not before the root"},
        BadCase{"CDATA outside the root", "<![CDATA[x]]><a/>", "outside the root"},
        BadCase{"unclosed CDATA", "<a><![CDATA[x</a>", "not closed"},
        BadCase{"double dash in a comment", "<a><!-- x -- y --></a>", "-- inside a comment"},
        BadCase{"unclosed comment", "<a><!-- x </a>", "not closed"},
        BadCase{"less-than in text", "<a>1 < 2</a>", "starts no tag"},
        BadCase{"name starting with a digit", "<1a/>", "starts no tag"},
        BadCase{"space after </", "<a></ a>", "without an element name"},
        BadCase{"attribute in an end tag", "<a></a x>", "holds more than its name"},
        BadCase{"slash not closing", "<a/ >", "not followed by >"},
        BadCase{"unknown markup", "<!foo><a/>", "unknown markup"},
        BadCase{"unclosed instruction", "<a><?pi x</a>", "not closed"}));

// The document packs a declaration, DOCTYPE, attributes in both quote styles, references, comment,
// CDATA and instruction into one string, so the cuts fall inside each of them.
TEST(XmlReader, EveryCutOfADocumentIsRefused) {
    const std::string doc =
        std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + kPlistDoctype +
        "\n<r a=\"&amp;&#x41;\" b='x'><!-- note --><e k=\"1\"/>t&lt;<![CDATA[c]]><?p d?></r>";
    // The whole document must be accepted first; otherwise the refusals below would prove nothing.
    ASSERT_NE(trace(doc), "ERROR");
    // The longest cut drops only the final >. The document must therefore end with its root's end
    // tag: after a trailing newline the last cut would be complete and accepted.
    for (size_t n = 0; n < doc.size(); ++n)
        EXPECT_EQ(trace(doc.substr(0, n)), "ERROR") << "cut after " << n << " bytes";
}

TEST(XmlReader, NestingIsBoundedWithoutRecursion) {
    // Builds depth start tags followed by as many end tags; nested(2) is <n><n></n></n>.
    auto nested = [](size_t depth) {
        std::string s;
        for (size_t i = 0; i < depth; ++i)
            s += "<n>";
        for (size_t i = 0; i < depth; ++i)
            s += "</n>";
        return s;
    };
    std::string error;
    // The limit is inclusive: kMaxDepth open elements pass and one more is refused.
    EXPECT_NE(trace(nested(XmlReader::kMaxDepth), &error), "ERROR") << error;
    EXPECT_EQ(trace(nested(XmlReader::kMaxDepth + 1), &error), "ERROR");
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    // Far deeper: refused as soon as the limit is passed, not after a million open elements.
    const std::string deep = nested(1000000);
    XmlReader r(deep);
    Event e;
    int starts = 0;
    // The input opens with start tags alone, so the first other event has to be the refusal, after
    // exactly kMaxDepth starts.
    while ((e = r.next()) == Event::StartElement)
        ++starts;
    EXPECT_EQ(e, Event::Error);
    EXPECT_EQ(starts, XmlReader::kMaxDepth);
}

// Uses far more attributes than the table's two, so that a duplicate check which treats long lists
// differently is covered as well.
TEST(XmlReader, ADuplicateAmongManyAttributesIsFound) {
    std::string tag = "<a";
    for (int i = 0; i < 40; ++i)
        tag += " k" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    std::string error;
    // k0 to k39 are distinct although some are prefixes of others, such as k1 and k17, so names
    // must be compared whole.
    EXPECT_NE(trace(tag + "/>", &error), "ERROR") << error;
    EXPECT_EQ(trace(tag + " k17=\"again\"/>", &error), "ERROR");
    EXPECT_NE(error.find("k17 appears twice"), std::string::npos) << error;
}

// blank() is true only for white space written literally in text. A space from &#32; or from CDATA
// was put there on purpose and counts as content, so a caller that drops blank runs keeps it. The
// first run also shows CR LF already turned into LF.
TEST(XmlReader, SaysWhichTextRunsAreOnlyLayout) {
    XmlReader r("<a> \t\r\n<b/>&#32;<c/> x <![CDATA[ ]]></a>");
    std::vector<std::pair<std::string, bool>> runs;
    for (Event e; (e = r.next()) != Event::End && e != Event::Error;)
        if (e == Event::Text || e == Event::CData) runs.emplace_back(std::string(r.text()), r.blank());
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, bool>>{
                        {" \t\n", true}, {" ", false}, {" x ", false}, {" ", false}}));
}

// Walks one small document event by event, because trace() shows neither offsets nor depth.
TEST(XmlReader, AttributesAndOffsetsOfAnElement) {
    XmlReader r("<root>\n  <e k=\"v\" n='&lt;'/></root>");
    ASSERT_EQ(r.next(), Event::StartElement);
    // The offset is that of the name, not of the <, which is at 0.
    EXPECT_EQ(r.offset(), 1u);
    EXPECT_EQ(r.depth(), 1);
    ASSERT_EQ(r.next(), Event::Text);
    ASSERT_EQ(r.next(), Event::StartElement);
    EXPECT_EQ(r.name(), "e");
    // <root> takes bytes 0 to 5, the newline 6 and the spaces 7 and 8; the < is at 9 and the e at
    // 10.
    EXPECT_EQ(r.offset(), 10u);
    EXPECT_EQ(r.depth(), 2);
    // Stops the test on a null pointer before the two lines below dereference them.
    ASSERT_TRUE(r.attribute("k") && r.attribute("n"));
    EXPECT_EQ(*r.attribute("k"), "v");
    EXPECT_EQ(*r.attribute("n"), "<");
    EXPECT_EQ(r.attribute("x"), nullptr);
    ASSERT_EQ(r.next(), Event::EndElement);
    // The depth has already dropped when the end event is returned: 1 after </e>'s event, 0 after
    // the root's.
    EXPECT_EQ(r.depth(), 1);
    ASSERT_EQ(r.next(), Event::EndElement);
    EXPECT_EQ(r.depth(), 0);
    EXPECT_EQ(r.next(), Event::End);
    // End repeats, just as an error does, so reading once more after the end is harmless.
    EXPECT_EQ(r.next(), Event::End);
}

TEST(XmlReader, ErrorsSayTheLineAndColumn) {
    XmlReader r("<a>\n  <b></c>");
    while (r.next() != Event::Error) {
    }
    // Lines and columns count from 1. In the second line, "  <b></c>", column 8 is the c of the
    // wrong end tag. rfind() with position 0 tests for a prefix.
    EXPECT_EQ(r.errorMessage().rfind("line 2, column 8: ", 0), 0u) << r.errorMessage();
}

// pugixml, an independent reader, as the oracle: what ours accepts, it accepts too, with the same
// elements, attributes and texts.
std::string pugiTrace(const std::string& xml) {
    pugi::xml_document doc;
    // By default pugixml drops text that is only white space. XmlReader reports it, so it has to
    // be kept here for the two traces to match.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    // The same word trace() returns, so a document both readers refuse compares equal.
    if (!doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8)) return "ERROR";
    std::string out;
    // A local struct because the walk calls itself for child elements and carries the output along
    // by reference.
    struct Walk {
        std::string& out;
        // Writes the same notation as trace(), depth first. Nodes of other types add nothing, just
        // as XmlReader gives no event for comments and instructions.
        void node(pugi::xml_node n) {
            if (n.type() == pugi::node_pcdata) {
                out += "T[" + std::string(n.value()) + "]";
            } else if (n.type() == pugi::node_cdata) {
                out += "C[" + std::string(n.value()) + "]";
            } else if (n.type() == pugi::node_element) {
                out += "<" + std::string(n.name());
                for (pugi::xml_attribute a : n.attributes())
                    out += " " + std::string(a.name()) + "=" + a.value();
                out += ">";
                for (pugi::xml_node c : n.children())
                    node(c);
                out += "</" + std::string(n.name()) + ">";
            }
        }
    } walk{out};
    // Only elements are taken at the top level, since XmlReader gives no text events outside the
    // root.
    for (pugi::xml_node c : doc.children())
        if (c.type() == pugi::node_element) walk.node(c);
    return out;
}

// The fuzzers' seeds (some of them cut short on purpose) and the game's own texts.
std::vector<std::string> corpusFiles(bool assetsOnly = false) {
    std::vector<std::string> texts;
    const std::filesystem::path root = PENNOW_SOURCE_DIR;
    for (const char* dir :
         {"tests/fuzz/corpus/plist", "tests/fuzz/corpus/content", "tests/fuzz/corpus/store",
          "tests/fuzz/corpus/strings", "assets/strings/values", "assets/strings/values-ja"}) {
        // The prefix test keeps only the two assets directories, whose files must be whole, unlike
        // the seeds.
        if (assetsOnly && std::string_view(dir).rfind("assets/", 0) != 0) continue;
        // With an error_code a missing directory gives an empty iteration and no exception, so a
        // wrong path shows up only through the file count its caller checks.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / dir, ec)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            texts.push_back(s.str());
        }
    }
    return texts;
}

TEST(XmlReader, ReadsTheCorporaAsPugixmlDoes) {
    std::vector<std::string> files = corpusFiles();
    // Guards against passing with nothing compared when the directories aren't found.
    ASSERT_GE(files.size(), 8u);
    // The seeds that are cut short belong here too: both sides must then give "ERROR".
    for (const std::string& xml : files)
        EXPECT_EQ(trace(xml), pugiTrace(xml)) << xml.substr(0, 200);
    // Agreement isn't enough for the game's own texts, because two refusals would agree as well.
    // These must be accepted.
    for (const std::string& xml : corpusFiles(true)) {
        std::string error;
        EXPECT_NE(trace(xml, &error), "ERROR") << error;
    }
}

// Makes up to three random edits to a copy of each file, 150 times over, and compares the readers
// on what XmlReader still accepts.
TEST(XmlReader, MutatedCorporaReadAsPugixmlReadsThemWhenAccepted) {
    std::vector<std::string> files = corpusFiles();
    // Pieces of markup reach the parser's decisions far more often than random bytes do.
    const char* tokens[] = {"<",    ">",   "/",   "&",   "&amp;", "&#x41;",    "&#0;", "\"", "'", "=",
                            "<!--", "-->", "]]>", "<a>", "</a>",  "<![CDATA[", "\r",   "\t", " "};
    // A fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 rng(11);
    int accepted = 0;
    for (const std::string& seed : files) {
        for (int i = 0; i < 150; ++i) {
            std::string s = seed;
            for (int edits = 1 + int(rng() % 3); edits > 0; --edits) {
                // The + 1 lets an edit fall at the very end. It is drawn again for each edit
                // because the length changes.
                size_t at = rng() % (s.size() + 1);
                switch (rng() % 4) {
                case 0:
                    // Flips one bit of one byte. The check avoids a modulo by zero when earlier
                    // edits have erased everything.
                    if (!s.empty()) s[rng() % s.size()] ^= char(1u << (rng() % 8));
                    break;
                case 1:
                    // Removes 1 to 8 bytes; erase() stops at the end of the string by itself.
                    s.erase(at, rng() % 8 + 1);
                    break;
                case 2:
                    s.insert(at, tokens[rng() % std::size(tokens)]);
                    break;
                default:
                    s.insert(s.begin() + long(at), char(rng() % 256));
                }
            }
            std::string ours = trace(s);
            // The comparison goes one way: XmlReader may refuse what pugixml lets through, but
            // what it accepts must read the same.
            if (ours == "ERROR") continue;
            ++accepted;
            ASSERT_EQ(ours, pugiTrace(s)) << s;
        }
    }
    // Without this the test would pass even if XmlReader refused each mutated document.
    EXPECT_GT(accepted, 100) << "the mutations must leave some documents whole";
}

} // namespace
