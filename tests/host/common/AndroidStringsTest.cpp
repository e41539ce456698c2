// Texts read as Android reads its string resources.
#include "host/common/AndroidStrings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct UnescapeCase {
    const char* raw;
    const char* text;
};

TEST(AndroidStrings, UnescapesAsAndroidDoes) {
    const UnescapeCase cases[] = {
        {"plain", "plain"},
        {"two\\nlines", "two\nlines"},
        {"Haru\\'s room", "Haru's room"},
        {"say \\\"hi\\\"", "say \"hi\""},
        {"back\\\\slash", "back\\slash"},
        {"tab\\there", "tab\there"},
        {"\\@home \\?", "@home ?"},
        {"\\u3042\\u00e9", "あé"},
        {"\\u12", "u12"},
        {"  trimmed  ends  ", "trimmed ends"},
        {"runs\n   of\t\twhite   space", "runs of white space"},
        {"\"  kept  in  quotes  \"", "  kept  in  quotes  "},
        {"a\\n b", "a\n b"},
        {"日本語\\nです", "日本語\nです"},
        {"", ""},
    };
    for (const UnescapeCase& c : cases)
        EXPECT_EQ(AndroidStrings::Unescape(c.raw), c.text) << c.raw;
    // A zero byte is a plain character like any other.
    EXPECT_EQ(AndroidStrings::Unescape(std::string("a\0b  \0", 6)), std::string("a\0b \0", 5));
}

TEST(AndroidStrings, ReadsTheStringElementsOfADocument) {
    AndroidStrings s;
    ASSERT_TRUE(s.LoadText("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n"
                           "  <!-- a comment -->\n"
                           "  <string name=\"A\">one\\ntwo</string>\n"
                           "  <string name=\"B\">x &amp; y &lt;z&gt;</string>\n"
                           "  <string name=\"C\"><b>bold</b> text</string>\n"
                           "  <string-array name=\"D\"><item>no</item></string-array>\n"
                           "</resources>\n"));
    EXPECT_EQ(s.Find("A"), "one\ntwo");
    EXPECT_EQ(s.Find("B"), "x & y <z>");
    EXPECT_EQ(s.Find("C"), "bold text");
    EXPECT_EQ(s.Find("D"), std::nullopt);
    EXPECT_EQ(s.Find("missing"), std::nullopt);
}

TEST(AndroidStrings, ABrokenDocumentLoadsNothingAndSaysWhy) {
    AndroidStrings s;
    std::string error;
    EXPECT_FALSE(s.LoadText("<resources><string name=\"A\">open", &error));
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(s.LoadText("<other/>", &error));
    EXPECT_NE(error.find("resources"), std::string::npos);
    EXPECT_FALSE(s.LoadFile("/nonexistent/strings.xml", &error));
    EXPECT_NE(error.find("/nonexistent/strings.xml"), std::string::npos);
}

// A text is bounded at 4096 bytes, cut before the character that would cross the limit, and the
// cut is named; texts within the bound are left whole.
TEST(AndroidStrings, AnOverLongTextIsCutAtAWholeCharacter) {
    const std::string a4096(4096, 'a');
    const std::string kanji = "\xE6\x97\xA5"; // three bytes
    const struct {
        const char* key;
        std::string text, kept;
    } cases[] = {
        {"AtTheLimit", a4096, a4096},
        {"OneOver", a4096 + "b", a4096},
        {"Huge", std::string(8 << 20, 'c'), std::string(4096, 'c')},
        // 4095 bytes, then a character of three: it would end past the limit and is left out.
        {"CharacterAcross", std::string(4095, 'a') + kanji + "tail", std::string(4095, 'a')},
        // 4093 bytes and a character ending exactly at the limit: kept.
        {"CharacterAtTheEnd", std::string(4093, 'a') + kanji + "tail", std::string(4093, 'a') + kanji},
    };
    std::string xml = "<resources>";
    for (const auto& c : cases)
        xml += std::string("<string name=\"") + c.key + "\">" + c.text + "</string>";
    xml += "<string name=\"Short\">short</string></resources>";
    AndroidStrings s;
    ASSERT_TRUE(s.LoadText(xml));
    for (const auto& c : cases) {
        ASSERT_TRUE(s.Find(c.key).has_value()) << c.key;
        EXPECT_EQ(*s.Find(c.key), c.kept) << c.key;
    }
    EXPECT_EQ(s.Find("Short"), "short");
    EXPECT_EQ(s.CutKeys(),
              (std::vector<std::string>{"CharacterAcross", "CharacterAtTheEnd", "Huge", "OneOver"}));
    // A later load starts afresh.
    ASSERT_TRUE(s.LoadText("<resources><string name=\"A\">a</string></resources>"));
    EXPECT_TRUE(s.CutKeys().empty());
}

TEST(AndroidStrings, AFifoOrADirectoryIsRefusedWithoutWaiting) {
    // A FIFO with no writer would hold an open for ever.
    std::string fifo = ::testing::TempDir() + "pennow-strings-fifo-" + std::to_string(::getpid());
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    AndroidStrings s;
    std::string error;
    EXPECT_FALSE(s.LoadFile(fifo, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    ::unlink(fifo.c_str());
    EXPECT_FALSE(s.LoadFile(::testing::TempDir(), &error));
    EXPECT_TRUE(s.empty());
}

} // namespace
