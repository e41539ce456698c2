// The reader of the strings files, on small cases: the tests above rely on it.
#include "StringResources.h"

#include <gtest/gtest.h>

namespace pennow_test {
namespace {

TEST(StringResources, Unescape) {
    struct Case {
        const char* raw;
        bool ok;
        const char* text;
    };
    // The raw column is what stands in the XML, so "\\n" here is a backslash and an n, while
    // "raw\nbreak" holds a real line break and is refused. The \t case fails because only n, the
    // two quote marks and the backslash may follow a backslash.
    const Case cases[] = {
        {"plain", true, "plain"},
        {"two\\nlines", true, "two\nlines"},
        {"it\\'s", true, "it's"},
        {"say \\\"hi\\\"", true, "say \"hi\""},
        {"back\\\\slash", true, "back\\slash"},
        {"it's", false, ""},
        {"a \"quote\"", false, ""},
        {"tab\\t", false, ""},
        {"end\\", false, ""},
        {"two  spaces", false, ""},
        {" lead", false, ""},
        {"raw\nbreak", false, ""},
        {"@string/x", false, ""},
        {"日本語\\nです", true, "日本語\nです"},
    };
    for (const Case& c : cases) {
        std::string text, error;
        EXPECT_EQ(UnescapeResourceText(c.raw, text, error), c.ok) << c.raw;
        // The text is compared only on success, since a refused input can leave a partial result:
        // "raw\nbreak" stops with "raw" already copied.
        if (c.ok) {
            EXPECT_EQ(text, c.text) << c.raw;
        }
    }
}

TEST(StringResources, Parse) {
    // A well-formed file with a declaration, a comment and white space between the entries. Markup
    // written as entities is plain text, so B must come out as "<b> &" and not be refused as
    // nested markup.
    StringResources ok =
        ParseStringResources("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- note -->\n<resources>\n"
                             "  <string name=\"A\">one\\ntwo</string>\n  <string name=\"B\">&lt;b&gt; "
                             "&amp;</string>\n</resources>\n");
    EXPECT_TRUE(ok.errors.empty());
    EXPECT_EQ(ok.texts.at("A"), "one\ntwo");
    EXPECT_EQ(ok.texts.at("B"), "<b> &");

    struct Case {
        const char* xml;
        const char* why;
    };
    // Each input carries a single fault. The second field only labels a failure; the wording of
    // the reported error is not compared.
    const Case faults[] = {
        {"<resources><string name=\"A\">x</resources>", "not well-formed"},
        {"<strings><string name=\"A\">x</string></strings>", "wrong root"},
        {"<resources><string name=\"A\">x</string><string name=\"A\">y</string></resources>", "duplicate"},
        {"<resources><string>x</string></resources>", "no name"},
        {"<resources><string name=\"A\">a <b>bold</b></string></resources>", "markup"},
        {"<resources><plurals name=\"A\"/></resources>", "other element"},
        {"<resources><string name=\"A\">don't</string></resources>", "bare apostrophe"},
    };
    // Some of these still yield a text, as the duplicate does with its first value, so only the
    // errors list is checked.
    for (const Case& c : faults)
        EXPECT_FALSE(ParseStringResources(c.xml).errors.empty()) << c.why;
}

TEST(StringResources, SplitLines) {
    EXPECT_EQ(SplitLines("a"), std::vector<std::string>{"a"});
    EXPECT_EQ(SplitLines("a\nb"), (std::vector<std::string>{"a", "b"}));
    // Empty lines between and after breaks must survive, because the content tests find blank
    // lines by looking for them in this result.
    EXPECT_EQ(SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitLines("a\n"), (std::vector<std::string>{"a", ""}));
}

} // namespace
} // namespace pennow_test
