// Runs the reader over randomly mutated property lists (under the sanitizers in ./test). Every
// input must either fail with a message and no tree, or give a tree that reads back the same
// after writing it out again.
#include "engine/services/PropertyList.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using engine::PlistValue;
using engine::PropertyList;

namespace {

// Starting points for the mutations. Between them they hold nested containers, entities, a CDATA
// section followed by plain text, a real with an exponent, an empty dictionary and a string of
// spaces only.
const char* const kSeeds[] = {
    R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>root</key><array>
    <dict><key>index</key><integer>0</integer><key>func</key><string>performEventAdMob</string><key>rate</key><integer>1</integer></dict>
    <dict><key>enable</key><false/><key>index</key><integer>1</integer><key>rate</key><integer>2</integer></dict>
  </array>
  <key>enableGameFeat</key><true/><key>resumePopupAdRate</key><integer>10</integer>
  <key>popupAd</key><array><dict><key>type</key><integer>3</integer><key>rate</key><integer>2</integer></dict></array>
</dict></plist>)",
    R"(<plist><dict><key>root</key><array><dict><key>group_type</key><integer>1</integer>
<key>index</key><string>12</string><key>app_id_android</key><string>jp.example.app</string>
<key>md5_normal</key><string>0123456789ABCDEF0123456789ABCDEF</string></dict></array></dict></plist>)",
    R"(<plist><dict><key>a &amp; b</key><string><![CDATA[x<y]]>tail</string><key>r</key><real>-1.5e3</real>
<key>n</key><array><array><array><dict/></array></array></array><key>s</key><string>  </string></dict></plist>)",
};

// Whole tokens reach states that single-byte changes seldom would. Some are invalid anywhere in a
// document, such as the reference to character 0 and the byte \xff. The last entry reads as an
// empty C string and stands for a NUL byte; mutate() handles it separately.
const char* const kTokens[] = {"<dict>",   "</dict>",   "<array>", "</array>", "<key>",     "</key>",
                               "<string>", "</string>", "<true/>", "<false/>", "<integer>", "</integer>",
                               "<real>",   "</real>",   "&amp;",   "&#x41;",   "&#0;",      "<![CDATA[",
                               "]]>",      "<!--",      "-->",     "<?pi?>",   "\"",        "<",
                               ">",        "/",         "\xff",    "\0"};

// Quotes need no escape because the result goes into element content, not attributes. Escaping '>'
// keeps "]]>" out of the text, where XML forbids it: "a]]>" becomes "a]]&gt;".
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Appends the element for v and, through recursion, all that it contains. Entries and items are
// written in the order the tree gives them, so the tree read back can be compared with the first.
void write(const PlistValue& v, std::string& out) {
    switch (v.kind()) {
    case PlistValue::Kind::Dictionary:
        out += "<dict>";
        for (const auto& [key, value] : v.entries()) {
            out += "<key>" + escaped(key) + "</key>";
            write(value, out);
        }
        out += "</dict>";
        return;
    case PlistValue::Kind::Array:
        out += "<array>";
        for (const PlistValue& item : v.items())
            write(item, out);
        out += "</array>";
        return;
    case PlistValue::Kind::True:
        out += "<true/>";
        return;
    case PlistValue::Kind::False:
        out += "<false/>";
        return;
    // Kinds that carry text. This relies on kindName() giving the element's own name, as it is
    // used for both tags.
    default: {
        std::string name = PlistValue::kindName(v.kind());
        out += "<" + name + ">" + escaped(v.text()) + "</" + name + ">";
    }
    }
}

// The reader's promises about any tree it returns.
void expectWellFormedTree(const PlistValue& v, int depth) {
    // The caller passes 1 for the top dictionary. A failed ASSERT returns from this call, so the
    // walk goes no deeper on that branch.
    ASSERT_LE(depth, PropertyList::kMaxDepth);
    if (v.isDictionary()) {
        std::set<std::string> keys;
        for (const auto& [key, value] : v.entries()) {
            EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
            expectWellFormedTree(value, depth + 1);
        }
    } else if (v.isArray()) {
        for (const PlistValue& item : v.items())
            expectWellFormedTree(item, depth + 1);
    } else {
        EXPECT_TRUE(v.entries().empty() && v.items().empty());
    }
}

std::string mutate(std::string s, std::mt19937& rng) {
    // Gives an index from 0 to n - 1, and 0 for n = 0, where the remainder would be undefined.
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        // May equal the size, which means the end of the text; insert, erase and resize all accept
        // that position.
        size_t at = pick(s.size() + 1);
        switch (rng() % 6) {
        case 0: // flip a byte
            // Changes exactly one bit. Unlike the other edits, this one needs an existing byte.
            if (!s.empty()) s[pick(s.size())] ^= char(1u << (rng() % 8));
            break;
        case 1: // insert a random byte
            s.insert(s.begin() + long(at), char(rng() % 256));
            break;
        case 2: // delete a range
            // Removes 1 to 16 bytes; erase stops at the end of the text if fewer are left.
            s.erase(at, pick(16) + 1);
            break;
        case 3: { // duplicate a range elsewhere
            size_t from = pick(s.size() + 1);
            // A copy of up to 64 bytes, empty if from is the end, so the insertion below does not
            // read from the text it is changing.
            std::string piece = s.substr(from, pick(64) + 1);
            s.insert(pick(s.size() + 1), piece);
            break;
        }
        case 4: { // insert a token of the format
            const char* token = kTokens[pick(std::size(kTokens))];
            // A std::string made from the "\0" token would be empty, so the NUL is inserted as a
            // string of length one.
            s.insert(at, token[0] ? std::string(token) : std::string(1, '\0'));
            break;
        }
        default: // cut the tail off
            // The new length is never above the old one, so this only shortens, down to an empty
            // input when the position is 0.
            s.resize(at);
        }
    }
    return s;
}

TEST(PropertyListFuzz, MutatedInputsFailCleanlyOrReadBackTheSame) {
    // A fixed seed, so a failing input turns up again on the next run.
    std::mt19937 rng(7);
    int accepted = 0, rejected = 0;
    for (const char* seed : kSeeds) {
        std::string text = seed;
        // Three seeds with 4,000 inputs each, 12,000 in all.
        for (int i = 0; i < 4000; ++i) {
            // Mutations pile up on the previous input half of the time, to walk further away.
            std::string input = mutate(rng() % 2 ? text : std::string(seed), rng);
            PropertyList::Result r = PropertyList::parse(input);
            if (!r) {
                ++rejected;
                ASSERT_FALSE(r.value.has_value());
                ASSERT_EQ(r.error.rfind("line ", 0), 0u) << r.error;
                continue;
            }
            ++accepted;
            // Only accepted inputs become the next base. From a rejected one, most further edits
            // would be rejected too and the walk would get stuck.
            text = input;
            expectWellFormedTree(*r.value, 1);
            std::string again = "<plist>";
            write(*r.value, again);
            again += "</plist>";
            PropertyList::Result reread = PropertyList::parse(again);
            ASSERT_TRUE(reread) << reread.error << "\n" << again;
            // Trees are compared, not texts: comments, CDATA markers and the spacing between
            // elements are not written out again, so the two documents may differ.
            ASSERT_TRUE(*reread.value == *r.value) << "input:\n" << input << "\nwritten:\n" << again;
        }
    }
    // Both outcomes must be exercised, or the mutations tell us nothing.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(rejected, 100);
}

} // namespace
