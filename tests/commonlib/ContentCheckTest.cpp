// What the downloads accept from the server as names, numbers and icon headers.
#include "commonlib/ContentCheck.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of texts through the ContentCheck functions, first as names and then as property
// list scalars. A file name may hold single dots between other characters, a plain name none; both
// refuse separators, spaces, empty text and bytes outside ASCII.
TEST(ContentCheckTest, NamesThatCanBePartOfAFileName) {
    struct Case {
        const char* name;
        bool safe;
        bool safeFile;
    } cases[] = {
        {"performEventAdMob", true, true},
        {"app_icon-12", true, true},
        {"app_info_list.txt", false, true},
        {"", false, false},
        {"..", false, false},
        {"../x", false, false},
        {"a/b", false, false},
        {".hidden", false, false},
        {"a..b", false, false},
        {"a.", false, false},
        {"a b", false, false},
        {"caf\xc3\xa9", false, false},
        {"a\\b", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContentCheck::IsSafeName(c.name), c.safe) << c.name;
        EXPECT_EQ(ContentCheck::IsSafeFileName(c.name), c.safeFile) << c.name;
    }
    // The length limit includes 64 characters, and one more is refused.
    EXPECT_TRUE(ContentCheck::IsSafeName(std::string(64, 'a')));
    EXPECT_FALSE(ContentCheck::IsSafeName(std::string(65, 'a')));
}

TEST(ContentCheckTest, ScalarsReadAsTheSettingsFileMeansThem) {
    using engine::PlistValue;
    struct Case {
        const char* text;
        bool asBool;
        // Empty means that the text is not an integer, which keeps it apart from a real 0.
        std::optional<int64_t> asInt;
    } cases[] = {
        {"", false, std::nullopt},
        {"0", false, 0},
        {"false", false, std::nullopt},
        {"1", true, 1},
        {"true", true, std::nullopt},
        {" 42 ", true, 42},
        {"-7", true, -7},
        {"+3", true, 3},
        {"12abc", true, std::nullopt},
        {"99999999999999999999", true, std::nullopt},
    };
    // The two readings are independent: "12abc" is no integer but counts as true, and a number too
    // large for 64 bits is refused instead of cut.
    for (const Case& c : cases) {
        PlistValue v = PlistValue::scalar(PlistValue::Kind::String, c.text);
        EXPECT_EQ(ContentCheck::ReadBool(v), c.asBool) << c.text;
        EXPECT_EQ(ContentCheck::ReadInteger(v), c.asInt) << c.text;
    }
    EXPECT_EQ(ContentCheck::ReadInteger(PlistValue()), std::nullopt); // a dictionary
}

} // namespace
