// Every key the game looks up is there, in both languages, and the values the code reads
// as formats or settings have the shape it expects.
#include "Languages.h"
#include "LookedUpKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace pennow_test {
namespace {

// Every TEST_P below runs once for each language in kLanguages, with the language as the test
// parameter.
class StringKeys : public ::testing::TestWithParam<Language> {
protected:
    const StringResources& strings() const { return Strings(GetParam()); }
    // A missing key and an empty text both come back as "", so a test that must tell them apart
    // has to search the texts map itself.
    std::string text(const std::string& key) const {
        auto it = strings().texts.find(key);
        return it == strings().texts.end() ? std::string() : it->second;
    }
};

// A file that cannot be opened yields "", the same as an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST_P(StringKeys, BuiltFileIsTheSource) {
    std::string built = ReadFile(BuiltStringsPath(GetParam()));
    // This has to stop the test: two unreadable files would both read as "" and compare equal.
    ASSERT_FALSE(built.empty()) << BuiltStringsPath(GetParam());
    // Comparing inside EXPECT_TRUE keeps a failure message down to the two paths; EXPECT_EQ would
    // print both files.
    EXPECT_TRUE(built == ReadFile(SourceStringsPath(GetParam())))
        << BuiltStringsPath(GetParam()) << " differs from " << SourceStringsPath(GetParam());
}

TEST_P(StringKeys, FileReadsCleanly) {
    for (const std::string& error : strings().errors)
        ADD_FAILURE() << error;
}

TEST_P(StringKeys, EveryLookedUpKeyHasText) {
    for (const LookedUpKey& k : LookedUpKeys()) {
        if (!k.required) continue;
        std::string t = text(k.key);
        // The search finds nothing for an empty text as well as for one made only of spaces and
        // line breaks, so one check covers missing and blank.
        EXPECT_NE(t.find_first_not_of(" \n"), std::string::npos) << k.key << " is missing or blank";
    }
}

TEST_P(StringKeys, EveryKeyIsLookedUp) {
    // Optional keys go into the set too, so a text for a key that is not required is still
    // accepted.
    std::set<std::string> known;
    for (const LookedUpKey& k : LookedUpKeys())
        known.insert(k.key);
    for (const auto& [key, value] : strings().texts)
        EXPECT_TRUE(known.count(key)) << key << " is never looked up";
}

// A room bubble series is read line by line until a line is missing: a gap hides the rest.
TEST_P(StringKeys, RoomBubbleSeriesHaveNoGaps) {
    for (int series = 1; series <= 22; ++series) {
        bool ended = false;
        for (int line = 1; line <= 4; ++line) {
            bool present = !text(FormatKey("Serif_%d_%d", series, line)).empty();
            EXPECT_FALSE(ended && present) << "Serif_" << series << "_" << line << " follows a missing line";
            // Updated after the check, so the first missing line is not a failure in itself.
            ended = ended || !present;
        }
    }
}

// Everything the running-text node reveals needs a character on every line.
TEST_P(StringKeys, NoEmptyLines) {
    for (const LookedUpKey& k : LookedUpKeys()) {
        if (k.place == Place::AppValue) continue;
        std::string t = text(k.key);
        // A missing text would split into one empty line and fail here as well;
        // EveryLookedUpKeyHasText already reports it if the key is required.
        if (t.empty()) continue;
        // A break at the end counts too: "a\n" splits into "a" and "", and the second line fails.
        for (const std::string& line : SplitLines(t))
            EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << k.key << " has an empty line";
    }
}

// Counts printf directives; "%%" is a literal percent.
struct Directives {
    int strings = 0;
    // Any % that is followed by neither s nor %, including one that ends the text.
    int others = 0;
};
Directives CountDirectives(const std::string& format) {
    Directives d;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            // Steps over the second percent, which would otherwise be taken for the start of a new
            // directive: "100%% %s" has to give one string and nothing else.
            ++i;
            continue;
        }
        // Only the character right after the % is looked at. In "50% off %s" the first % is
        // followed by a space and counts as other, and a width as in "%5s" would count as other
        // too.
        if (i + 1 < format.size() && format[i + 1] == 's')
            ++d.strings;
        else
            ++d.others;
        // Skips the character just classified. For a % at the very end this moves i past the size,
        // which simply ends the loop.
        ++i;
    }
    return d;
}

TEST(StringFormats, DirectiveCounting) {
    struct Case {
        const char* format;
        int strings, others;
    };
    const Case cases[] = {{"%s", 1, 0},    {"a %s b", 1, 0},     {"100%% %s", 1, 0},  {"%s %s", 2, 0},
                          {"%d %s", 1, 1}, {"50% off %s", 1, 1}, {"no format", 0, 0}, {"end %", 0, 1}};
    for (const Case& c : cases) {
        Directives d = CountDirectives(c.format);
        EXPECT_EQ(d.strings, c.strings) << c.format;
        EXPECT_EQ(d.others, c.others) << c.format;
    }
}

TEST_P(StringKeys, FormatsTakeExactlyOneString) {
    for (const char* key : {"TweetText", "AppURLFormatGoogle"}) {
        Directives d = CountDirectives(text(key));
        // A missing key also fails here, since its empty text has no directives.
        EXPECT_EQ(d.strings, 1) << key << ": " << text(key);
        EXPECT_EQ(d.others, 0) << key << ": " << text(key);
    }
}

TEST_P(StringKeys, LangCodeNamesTheLanguage) {
    EXPECT_EQ(text("langCode"), GetParam().langCode);
}

TEST_P(StringKeys, AppValuesHaveTheirShape) {
    std::string id = text("AppID");
    // Checks dot-separated segments in one pass. segmentStart is true while the next character
    // would be the first of a segment, and an empty id is invalid from the outset.
    bool segmentStart = true, valid = !id.empty();
    for (char c : id) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // The underscore is grouped with the digits because both are allowed inside a segment but
        // not as its first character.
        bool digit = (c >= '0' && c <= '9') || c == '_';
        if (c == '.') {
            // A dot while a segment is still empty means a leading or doubled dot, as in ".a" or
            // "a..b".
            valid = valid && !segmentStart;
            segmentStart = true;
        } else {
            valid = valid && (letter || (digit && !segmentStart));
            segmentStart = false;
        }
    }
    // segmentStart is still true after a trailing dot, so "a.b." fails here; "a" alone fails for
    // want of a dot.
    EXPECT_TRUE(valid && !segmentStart && id.find('.') != std::string::npos)
        << "AppID is no package name: " << id;
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(text("AppURLFormatGoogle").rfind("https://play.google.com/", 0), 0u)
        << text("AppURLFormatGoogle");
    std::string file = text("AdMediationFileName");
    EXPECT_TRUE(!file.empty() && file.find('/') == std::string::npos && file.find(' ') == std::string::npos)
        << "AdMediationFileName must be a bare file name: " << file;
}

INSTANTIATE_TEST_SUITE_P(Languages, StringKeys, ::testing::ValuesIn(kLanguages), LanguageName);

// The app's identity and its download names are the same whatever the player's language.
TEST(StringKeySets, AppValuesDoNotDependOnLanguage) {
    // The order of kLanguages matters to these tests: entry 0 is taken as English and entry 1 as
    // Japanese.
    const auto& en = Strings(kLanguages[0]).texts;
    const auto& ja = Strings(kLanguages[1]).texts;
    for (const char* key : {"AppID", "AppURLFormatGoogle", "AdMediationFileName"}) {
        // Must be an ASSERT, because at() below throws on a missing key.
        ASSERT_TRUE(en.count(key) && ja.count(key)) << key;
        EXPECT_EQ(en.at(key), ja.at(key)) << key;
    }
}

TEST(StringKeySets, BothLanguagesHaveTheSameKeys) {
    const auto& en = Strings(kLanguages[0]).texts;
    const auto& ja = Strings(kLanguages[1]).texts;
    // Both directions are needed: each loop finds only the keys that the other language lacks.
    for (const auto& [key, value] : en)
        EXPECT_TRUE(ja.count(key)) << key << " has no Japanese text";
    for (const auto& [key, value] : ja)
        EXPECT_TRUE(en.count(key)) << key << " has no English text";
}

// A Japanese text made only of ASCII was left untranslated.
TEST(StringKeySets, JapaneseTextsAreTranslated) {
    for (const LookedUpKey& k : LookedUpKeys()) {
        if (k.place == Place::AppValue || k.place == Place::StoreFormat) continue;
        auto it = Strings(kLanguages[1]).texts.find(k.key);
        // A key without a Japanese text is skipped here, as this test judges only texts that
        // exist.
        if (it == Strings(kLanguages[1]).texts.end()) continue;
        bool japanese = false;
        // The bytes must be read as unsigned: where char is signed, UTF-8 bytes from 0x80 up would
        // be negative and never pass the comparison. One such byte is enough, so Latin words may
        // be mixed in.
        for (unsigned char c : it->second)
            japanese = japanese || c >= 0x80;
        EXPECT_TRUE(japanese) << k.key << " reads " << it->second;
    }
}

} // namespace
} // namespace pennow_test
