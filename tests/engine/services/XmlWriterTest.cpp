/*
 * Checks XmlWriter from three sides: exact expected strings for layout and escaping, a round trip
 * through XmlReader, and a byte comparison with pugixml's output for the same values. The calls
 * follow a fixed order: the declaration first, an element's attributes right after its start and
 * before any content, and one endElement() for each startElement(). The random values leave out
 * NUL, which has no form in XML.
 */
#include "engine/services/XmlWriter.h"
#include "engine/services/XmlReader.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <random>
#include <sstream>

using engine::XmlReader;
using engine::XmlWriter;
using Event = XmlReader::Event;

namespace {

TEST(XmlWriter, IndentsElementsTwoSpacesALevel) {
    XmlWriter w;
    w.declaration();
    w.startElement("root");
    w.startElement("empty");
    w.attribute("a", "1");
    // With no content the element closes as " />". After text the end tag stays on the same line,
    // as for item, and after child elements it gets a line of its own, as for list.
    w.endElement();
    w.startElement("list");
    w.startElement("item");
    w.text("x");
    w.endElement();
    w.endElement();
    w.endElement();
    EXPECT_EQ(w.document(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<root>\n"
                            "  <empty a=\"1\" />\n"
                            "  <list>\n"
                            "    <item>x</item>\n"
                            "  </list>\n"
                            "</root>\n");
}

// The two sets differ. In an attribute the double quote, tab and LF are escaped, because a literal
// tab or LF would read back as a space, while > stays bare. In text > is escaped, and quotes, tab
// and LF stay. CR is a reference in both, since the reader turns a literal one into LF.
TEST(XmlWriter, EscapesWhatWouldNotReadBack) {
    std::string out;
    XmlWriter::appendEscapedAttribute(out, "a<b>&\"'\t\n\r\x01\x1f");
    EXPECT_EQ(out, "a&lt;b>&amp;&quot;'&#09;&#10;&#13;&#01;&#31;");
    out.clear();
    XmlWriter::appendEscapedText(out, "a<b>&\"'\t\n\r\x01\x1f");
    EXPECT_EQ(out, "a&lt;b&gt;&amp;\"'\t\n&#13;&#01;&#31;");
}

// Every byte but NUL, in attribute values and in text, comes back through the reader as written.
TEST(XmlWriter, WhatItWritesReadsBackTheSame) {
    std::mt19937 rng(3);
    std::vector<std::string> texts = {"", " ", "  padded  ", "<>&\"'", "]]>", "\r\n", "\r", "a\tb\nc"};
    std::string all;
    // Counts in an int: a char would overflow or wrap before reaching 256.
    for (int c = 1; c < 256; ++c)
        all += char(c);
    texts.push_back(all);
    for (int i = 0; i < 200; ++i) {
        std::string s(rng() % 40, ' ');
        for (char& c : s)
            c = char(1 + rng() % 255);
        texts.push_back(s);
    }
    for (const std::string& t : texts) {
        XmlWriter w;
        w.declaration();
        w.startElement("r");
        w.startElement("e");
        w.attribute("v", t);
        w.attribute("w", t);
        w.endElement();
        w.startElement("t");
        w.text(t);
        w.endElement();
        w.endElement();
        XmlReader r(w.document());
        // The indentation between elements is text of its own.
        auto next = [&r] {
            Event e;
            // Skips only blank text directly inside the root, at depth 1. The value under test is
            // at depth 2, so white space there isn't lost.
            while ((e = r.next()) == Event::Text && r.blank() && r.depth() == 1) {
            }
            return e;
        };
        ASSERT_EQ(next(), Event::StartElement);
        ASSERT_EQ(next(), Event::StartElement) << r.errorMessage();
        ASSERT_EQ(r.attributes().size(), 2u);
        EXPECT_EQ(*r.attribute("v"), t);
        EXPECT_EQ(*r.attribute("w"), t);
        ASSERT_EQ(next(), Event::EndElement);
        ASSERT_EQ(next(), Event::StartElement);
        std::string text;
        Event e;
        // Joins as many runs as the reader gives, which may be none for the empty string. It calls
        // r.next() directly so that a blank value is kept.
        while ((e = r.next()) == Event::Text)
            text += r.text();
        ASSERT_EQ(e, Event::EndElement) << r.errorMessage();
        EXPECT_EQ(text, t);
        ASSERT_EQ(next(), Event::EndElement);
        EXPECT_EQ(next(), Event::End) << r.errorMessage();
    }
}

// Store files already on players' devices were written by pugixml: the same values must give the
// same bytes.
TEST(XmlWriter, WritesTheBytesPugixmlWrote) {
    std::mt19937 rng(5);
    for (int doc = 0; doc < 50; ++doc) {
        pugi::xml_document theirs;
        pugi::xml_node decl = theirs.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "utf-8";
        pugi::xml_node root = theirs.append_child("userDefault");
        XmlWriter ours;
        ours.declaration();
        ours.startElement("userDefault");
        // Between 0 and 5 entries, so a root without children is compared as well.
        for (int n = int(rng() % 6); n > 0; --n) {
            std::string key(rng() % 20, ' '), value(rng() % 20, ' ');
            for (char& c : key)
                c = char(1 + rng() % 255);
            for (char& c : value)
                c = char(1 + rng() % 255);
            pugi::xml_node entry = root.append_child("entry");
            // c_str() passes the whole string only because the loops above put no NUL in it.
            entry.append_attribute("key") = key.c_str();
            entry.append_attribute("value") = value.c_str();
            ours.startElement("entry");
            ours.attribute("key", key);
            ours.attribute("value", value);
            ours.endElement();
        }
        ours.endElement();
        std::ostringstream out;
        // Two spaces and format_indent are the layout XmlWriter has to match; changing either side
        // breaks the byte comparison.
        theirs.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
        ASSERT_EQ(ours.document(), out.str());
    }
}

} // namespace
