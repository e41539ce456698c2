// What the downloads accept from the server as names, store identifiers, numbers and icon
// headers, and how text is put into an address.
#include "commonlib/ContentCheck.h"

#include <gtest/gtest.h>

namespace {

// The three checks differ in length and in dots. A name may have 64 characters but not 65, while a
// store identifier may go on to kMaxStoreIdLength. Single inner dots are fine in a file name or an
// identifier but not in a plain name; a dot in front, at the end or doubled fails all three, as do
// slashes, blanks, '%' and bytes outside ASCII.
TEST(ContentCheckTest, NamesFileNamesAndStoreIdentifiers) {
    const std::string longest(ContentCheck::kMaxStoreIdLength, 'a');
    struct Case {
        std::string name;
        bool safe;     // part of a file name ("index", banner functions)
        bool safeFile; // a whole file name
        bool storeId;  // "app_id_android"
    } cases[] = {
        {"performEventAdMob", true, true, true},
        {"app_icon-12", true, true, true},
        {"app_info_list.txt", false, true, true},
        {"acceptance.dotted", false, true, true},
        {"jp.example.tidy_room-2", false, true, true},
        {std::string(64, 'a'), true, true, true},
        {std::string(65, 'a'), false, false, true},
        {longest, false, false, true},
        {longest + "a", false, false, false},
        {"", false, false, false},
        {"..", false, false, false},
        {"../x", false, false, false},
        {"a/b", false, false, false},
        {"jp.example/app", false, false, false},
        {".hidden", false, false, false},
        {"a..b", false, false, false},
        {"a.", false, false, false},
        {"a b", false, false, false},
        {"app%2e", false, false, false},
        {"caf\xc3\xa9", false, false, false},
        {"a\\b", false, false, false},
        {"a?id=b", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContentCheck::IsSafeName(c.name), c.safe) << c.name;
        EXPECT_EQ(ContentCheck::IsSafeFileName(c.name), c.safeFile) << c.name;
        EXPECT_EQ(ContentCheck::IsStoreId(c.name), c.storeId) << c.name;
    }
}

// Encoding works byte by byte: the two bytes of the accented letter become two escapes. A '%' is
// itself escaped, so text encoded twice would not come back after one decoding. The explicit
// length of 3 keeps the zero byte in its row, which a plain literal would cut off.
TEST(ContentCheckTest, PercentEncodingLeavesOnlyUnreservedCharacters) {
    struct Case {
        std::string text;
        std::string encoded;
    } cases[] = {
        {"jp.example.tidy_room-2~", "jp.example.tidy_room-2~"},
        {"a b", "a%20b"},
        {"100%", "100%25"},
        {"a/b?c=d&e#f", "a%2Fb%3Fc%3Dd%26e%23f"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentCheck::PercentEncode(c.text), c.encoded) << c.text;
}

// The two readings are independent. "true" is a true flag but no integer, and "12abc" is also
// true, since only "", "0" and "false" read as false here. An integer may have blanks around it or
// a '+', but trailing letters or a value beyond 64 bits give none.
TEST(ContentCheckTest, ScalarsReadAsTheSettingsFileMeansThem) {
    using engine::PlistValue;
    struct Case {
        const char* text;
        bool asBool;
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
    for (const Case& c : cases) {
        PlistValue v = PlistValue::scalar(PlistValue::Kind::String, c.text);
        EXPECT_EQ(ContentCheck::ReadBool(v), c.asBool) << c.text;
        EXPECT_EQ(ContentCheck::ReadInteger(v), c.asInt) << c.text;
    }
    EXPECT_EQ(ContentCheck::ReadInteger(PlistValue()), std::nullopt); // a dictionary
}

} // namespace
