/*
 * Tests the property list reader from two sides: which tree it builds from valid documents, and
 * which message it gives for invalid ones. Small helpers wrap a body in the usual header or build
 * nested arrays, so a test states only the part it is about. Scalars and failures are tables of
 * cases, each run through one parameterised test. The remaining tests cover the nesting limit,
 * duplicate keys in dictionaries of several sizes, error positions and reading from a file.
 */
#include "engine/services/PropertyList.h"
#include "tests/engine/services/TempDirectory.h"

using engine::PlistValue;
using engine::PropertyList;
using Kind = PlistValue::Kind;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// The dictionary is level 1 and the loop adds depth - 1 arrays, so nested(64) is one dictionary
// around 63 arrays. It needs a depth of at least 2; with 1 the key would have no value.
std::string nested(int depth) {
    std::string open, close;
    for (int i = 1; i < depth; ++i) {
        open += "<array>";
        close += "</array>";
    }
    return plist("<dict><key>deep</key>" + open + close + "</dict>");
}

TEST(PropertyListTest, ReadsAnAdSettingsFileIntoATree) {
    PropertyList::Result r = PropertyList::parse(plist(R"(<dict>
  <key>root</key>
  <array>
    <dict><key>index</key><integer>0</integer><key>func</key><string>performEventAdMob</string>
          <key>rate</key><integer>3</integer></dict>
    <dict><key>enable</key><false/><key>index</key><integer>1</integer></dict>
  </array>
  <key>enableIconAd</key><true/>
  <key>timeAdRefreshTime</key><integer>45</integer>
  <key>popupAd</key><array/>
  <key>note</key><string/>
</dict>)"));
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.error.empty());
    // This reference and the pointers from find() below lead into r, which has to stay alive and
    // unassigned while they are used.
    const PlistValue& top = *r.value;
    ASSERT_TRUE(top.isDictionary());
    // The keys are not in alphabetical order in the file, so a reader that sorted its entries
    // would fail the comparison.
    std::vector<std::string> keys;
    for (const auto& [key, value] : top.entries())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"root", "enableIconAd", "timeAdRefreshTime", "popupAd", "note"}))
        << "file order";

    const PlistValue* root = top.find("root");
    ASSERT_TRUE(root && root->isArray());
    ASSERT_EQ(root->size(), 2u);
    const PlistValue& first = root->items()[0];
    ASSERT_TRUE(first.isDictionary());
    EXPECT_EQ(first.find("func")->text(), "performEventAdMob");
    EXPECT_EQ(first.find("rate")->kind(), Kind::Integer);
    EXPECT_EQ(first.find("rate")->text(), "3");
    EXPECT_EQ(root->items()[1].find("enable")->kind(), Kind::False);
    // The second dictionary has no "func": an absent key gives a null pointer and no error.
    EXPECT_EQ(root->items()[1].find("func"), nullptr);
    // Booleans have a text as well, taken from the element's name.
    EXPECT_EQ(top.find("enableIconAd")->text(), "true");
    EXPECT_EQ(top.find("timeAdRefreshTime")->text(), "45");
    EXPECT_EQ(top.find("popupAd")->size(), 0u);
    // An empty element is a present string of length zero, unlike the missing key below.
    EXPECT_EQ(top.find("note")->kind(), Kind::String);
    EXPECT_EQ(top.find("note")->text(), "");
    EXPECT_EQ(top.find("missing"), nullptr);
    EXPECT_EQ(top.find("timeAdRefreshTime")->find("x"), nullptr) << "a scalar has no entries";
}

// One element, with the kind and the text the reader should give for it.
struct ScalarCase {
    const char* element;
    Kind kind;
    const char* text;
};
// Shows the element in test output in place of the struct's bytes.
void PrintTo(const ScalarCase& c, std::ostream* os) {
    *os << c.element;
}

class PlistScalar : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(PlistScalar, KeepsItsTextAndKind) {
    const ScalarCase& c = GetParam();
    // The element becomes the value of the key "v", because the reader accepts only a dictionary
    // at the top.
    PropertyList::Result r =
        PropertyList::parse(plist(std::string("<dict><key>v</key>") + c.element + "</dict>"));
    ASSERT_TRUE(r) << r.error;
    const PlistValue* v = r.value->find("v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind(), c.kind);
    EXPECT_EQ(v->text(), c.text);
    EXPECT_TRUE(v->isScalar());
}

// Strings keep their spaces, even when there is nothing else, while " -7\n" as an integer is
// trimmed to "-7". Numbers stay as written: "+3" keeps its sign, and the integer of twenty nines,
// too large for 64 bits, is still accepted because it is held as text. The kind follows the
// element, so <real>7</real> is a Real.
INSTANTIATE_TEST_SUITE_P(
    Elements, PlistScalar,
    ::testing::Values(
        ScalarCase{"<string>plain</string>", Kind::String, "plain"},
        ScalarCase{"<string>a &amp; b &lt;c&gt;</string>", Kind::String, "a & b <c>"},
        ScalarCase{"<string>  spaced  </string>", Kind::String, "  spaced  "},
        ScalarCase{"<string>   </string>", Kind::String, "   "}, ScalarCase{"<string/>", Kind::String, ""},
        ScalarCase{"<string><![CDATA[<raw>&]]></string>", Kind::String, "<raw>&"},
        ScalarCase{"<string>ア&#x30A4;</string>", Kind::String, "アイ"},
        ScalarCase{"<string>two\nlines</string>", Kind::String, "two\nlines"},
        ScalarCase{"<integer>42</integer>", Kind::Integer, "42"},
        ScalarCase{"<integer> -7\n</integer>", Kind::Integer, "-7"},
        ScalarCase{"<integer>+3</integer>", Kind::Integer, "+3"},
        ScalarCase{"<integer>99999999999999999999</integer>", Kind::Integer, "99999999999999999999"},
        ScalarCase{"<real>1.5</real>", Kind::Real, "1.5"},
        ScalarCase{"<real>-2e3</real>", Kind::Real, "-2e3"}, ScalarCase{"<real>7</real>", Kind::Real, "7"},
        ScalarCase{"<true/>", Kind::True, "true"}, ScalarCase{"<false></false>", Kind::False, "false"}));

// A document the reader must refuse. Only a fragment of the message is given, so the wording
// around it can change without breaking the case.
struct FailureCase {
    const char* label;
    std::string xml;
    const char* message; // a fragment of the error
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.label;
}

class PlistFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PlistFailure, SaysWhatAndWhereWithoutATree) {
    const FailureCase& c = GetParam();
    PropertyList::Result r = PropertyList::parse(c.xml);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.value.has_value()) << "no half-filled tree";
    // Every message has to begin with its position; the number itself is checked in a test of its
    // own further down.
    EXPECT_EQ(r.error.rfind("line ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
}

// For cases about the inside of the dictionary, so that the wrapping cannot be what fails.
std::string inDict(const std::string& body) {
    return plist("<dict>" + body + "</dict>");
}

// Broken XML gives "malformed XML"; the other cases are well-formed elements in the wrong place or
// with the wrong content, plus stray text and missing or repeated elements. When one key follows
// another, the message names the first, which is the one left without a value. The two depth cases
// are 65, the first level beyond the limit, and 100,000, where a reader that recursed before
// checking the depth could run out of stack.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PlistFailure,
    ::testing::Values(
        FailureCase{"empty", "", "no element in the document"},
        FailureCase{"unclosed", plist("<dict><key>a</key><string>x</string>"), "malformed XML"},
        FailureCase{"mismatched", plist("<dict></array>"), "malformed XML"},
        FailureCase{"bad attribute", "<plist version=1.0><dict/></plist>", "malformed XML"},
        FailureCase{"no plist element", "<dict><key>a</key><true/></dict>", "not <plist>"},
        FailureCase{"top-level array", plist("<array/>"), "not <dict>"},
        FailureCase{"top-level string", plist("<string>x</string>"), "not <dict>"},
        FailureCase{"empty plist", plist(""), "no element in the <plist>"},
        FailureCase{"two top-level values", plist("<dict/><dict/>"), "a second element"},
        FailureCase{"two plists", "<plist><dict/></plist><plist><dict/></plist>", "a second element"},
        FailureCase{"text beside the dictionary", plist("<dict/>stray"), "text in the <plist>"},
        FailureCase{"text after the plist", plist("<dict/>") + "tail", "text in the document"},
        FailureCase{"key without value", inDict("<key>a</key>"), "\"a\" has no value"},
        FailureCase{"key after key", inDict("<key>a</key><key>b</key><true/>"), "\"a\" has no value"},
        FailureCase{"value without key", inDict("<string>x</string>"), "<string> where a <key> belongs"},
        FailureCase{"duplicate key", inDict("<key>a</key><true/><key>a</key><false/>"),
                    "\"a\" appears twice"},
        FailureCase{"text in a dict", inDict("<key>a</key><true/>loose"), "text in a <dict>"},
        FailureCase{"text in an array", inDict("<key>a</key><array><true/>loose</array>"),
                    "text in a <array>"},
        FailureCase{"key in an array", inDict("<key>a</key><array><key>k</key></array>"), "<key> outside"},
        FailureCase{"element in a key", inDict("<key><b/></key><true/>"), "<key> holds an element"},
        FailureCase{"element in a string", inDict("<key>a</key><string>x<b/></string>"), "<string> holds"},
        FailureCase{"unknown element", inDict("<key>a</key><data>AAAA</data>"), "unsupported element <data>"},
        FailureCase{"word as integer", inDict("<key>a</key><integer>ten</integer>"),
                    "<integer> holds \"ten\""},
        FailureCase{"fraction as integer", inDict("<key>a</key><integer>1.5</integer>"), "<integer> holds"},
        FailureCase{"empty integer", inDict("<key>a</key><integer/>"), "<integer> holds"},
        FailureCase{"word as real", inDict("<key>a</key><real>1.2.3</real>"), "<real> holds"},
        FailureCase{"content in true", inDict("<key>a</key><true>yes</true>"), "<true/> must be empty"},
        FailureCase{"too deep", nested(PropertyList::kMaxDepth + 1), "nesting deeper than 64"},
        FailureCase{"far too deep", nested(100000), "nesting deeper than 64"}));

TEST(PropertyListTest, NestingUpToTheLimitIsFine) {
    PropertyList::Result r = PropertyList::parse(nested(PropertyList::kMaxDepth));
    ASSERT_TRUE(r) << r.error;
    const PlistValue* v = r.value->find("deep");
    // Counts the dictionary as 1 and each array as one more. The innermost array is empty and ends
    // the loop, so 63 arrays give 64.
    int depth = 1;
    while (v && v->isArray()) {
        ++depth;
        v = v->items().empty() ? nullptr : &v->items()[0];
    }
    EXPECT_EQ(depth, PropertyList::kMaxDepth);
}

// Large dictionaries take another path for the duplicate check than small ones.
TEST(PropertyListTest, ADuplicateAmongManyKeysIsFoundWhereverItIs) {
    for (int keys : {9, 100, 5000}) {
        std::string body;
        for (int i = 0; i < keys; ++i)
            body += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>\n";
        // Without a repeated key the same body must be accepted, so the failures below come from
        // the added entry alone.
        PropertyList::Result r = PropertyList::parse(inDict(body));
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.value->size(), size_t(keys));
        EXPECT_EQ(r.value->find("k" + std::to_string(keys - 1))->text(), std::to_string(keys - 1));
        // The first, middle and last key, for 9 keys k0, k4 and k8.
        for (int twice : {0, keys / 2, keys - 1}) {
            std::string again = "<key>k" + std::to_string(twice) + "</key><true/>";
            // Added before or after the rest, the extra entry is sometimes right beside its twin
            // and sometimes a whole dictionary away. Its value differs from the twin's, so the key
            // alone must decide.
            for (const std::string& xml : {inDict(again + body), inDict(body + again)}) {
                r = PropertyList::parse(xml);
                EXPECT_FALSE(r) << keys << " keys, k" << twice << " twice";
                // The quotes belong to the search, so a message about k40 cannot pass for one
                // about k4.
                EXPECT_NE(r.error.find("\"k" + std::to_string(twice) + "\" appears twice"), std::string::npos)
                    << r.error;
            }
        }
    }
}

TEST(PropertyListTest, ErrorsPointAtTheLineAndColumn) {
    PropertyList::Result r =
        PropertyList::parse("<plist>\n<dict>\n  <key>a</key><integer>x</integer>\n</dict></plist>");
    // Two spaces and "<key>a</key>" fill columns 1 to 14 and the '<' of <integer> is column 15, so
    // the position is that of the element's name.
    EXPECT_EQ(r.error.rfind("line 3, column 16:", 0), 0u) << r.error;
    // The dictionary is still open when </plist> comes, and the error is placed at that closing
    // tag. The column is left open here.
    r = PropertyList::parse("<plist>\n<dict>\n</plist>");
    EXPECT_EQ(r.error.rfind("line 3,", 0), 0u) << r.error;
}

TEST(PropertyListTest, ReadsFilesAndReportsMissingOnes) {
    TempDirectory tmp;
    // write() returns the path of the new file, which is what parseFile() needs.
    std::string path = tmp.write("app_info_list.txt", plist("<dict><key>root</key><array/></dict>"));
    PropertyList::Result r = PropertyList::parseFile(path);
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.value->find("root")->isArray());

    r = PropertyList::parseFile(tmp / "absent.txt");
    EXPECT_FALSE(r);
    // The message must name the file, since there is no line in it to point at.
    EXPECT_NE(r.error.find("absent.txt"), std::string::npos) << r.error;
}

} // namespace
