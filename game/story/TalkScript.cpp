/*
 * Turns the token line of a talk event into records on a TalkNode's queue. Build cuts the line at
 * blanks and passes each token to BuildToken, which reads its numbers and makes the matching call
 * on the node. Records are appended in token order, so the order within a script is the order of
 * the talk. The number readers accept a text only when all of it is a number, so a mistyped token
 * is refused as a whole and not half read.
 */
#include "game/story/TalkScript.h"

#include "engine/base/Geometry.h"
#include "game/story/TalkNode.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// One line per event, events 1 to 14.
// clang-format off
constexpr std::array<std::string_view, 14> kScripts = {
    /*  1 */ "S1/0 W0.45 1R H1",
    /*  2 */ "S1/0 W0.45 S1/5 1R S2/0 W0.45 2L S1/3 3R 4L 5R 6L 7L S1/5 8R 9L 10L S1/4 11R 12L H1+2",
    /*  3 */ "S1/0 W0.45 S1/2 1R S3/0 W0.45 2L S1/5 3R 4L S1/1 5R 6R 7R 8L 9L S1/5 10R 11L 12L 13L S1/4 14R H1+3",
    /*  4 */ "1C S1/0 W0.45 2R S7/0 W0.45 3L S1/4 4R 5L 6R 7L 8L S1/3 9R 10L 11L S1/4 12R 13L 14R 15L 16L 17L H1+7",
    /*  5 */ "S1/0 W0.45 S1/6 1R 2R S4/0 W0.45 3L 4R 5L S1/3 6R 7L 8L 9L 10L S1/5 11R 12L 13L 14L S1/4 15R 16L H1+4",
    /*  6 */ "S1/0 S8/0 W0.45 S1/2 1R 2L S1/5 3R 4L 5L 6L 7L S1/3 8R 9L 10L 11L 12R S1/4 13R 14L 15L S1/5 16R H1+8",
    /*  7 */ "S1/0 S5/0 W0.45 1L S1/5 2R 3L S1/4 4R 5R 6L S1/3 7R 8L 9L S1/2 10R 11L S1/2 12R 13L 14L S1/5 15R H1+5",
    /*  8 */ "1C S1/0 W0.45 S1/2 2R 3C S6/0 W0.45 4L S1/1 5R 6L S1/3 7R 8L S1/7 9R 10L 11L S1/4 12R 13L S1/7 14R 15L 16L 17L 18R 19L S1/4 20R H1+6",
    /*  9 */ "S5/0 S1/0 W0.45 1L S1/3 2R 3L S1/5 4R 5L 6L S1/4 7R 8L 9L 10R 11L 12R 13L 14L H1+5",
    /* 10 */ "S7/0 S1/0 W0.45 1L S1/2 2R 3L S1/3 4R 5L H7 S10/0 6L H10 S11/0 7L H11 S12/0 8L H12 S13/0 9L H13 S14/0 10L H14 S7/0 S1/7 11R S1/5 12R S1/1 13R H1+7",
    /* 11 */ "S1/0 S9/0 W0.45 S1/2 1R 2R 3L 4R 5L S1/3 6R 7L S1/4 8R 9L 10L 11L 12R H1+9",
    /* 12 */ "S8/0 S1/0 W0.45 1L S1/2 2R H8 S6/0 3L H6 S4/0 4L H4 S9/0 5L H9 S2/0 6L H2 S3/0 7L H3 S7/0 8L S1/5 9R S1/1 10R S1/2 11R S1/1 12R H1+7",
    /* 13 */ "S1/0 W0.45 S1/7 1R 2R S6/0 3L H6 S3/0 4L 5R 6R H3 S8/0 7L 8R S1/5 9R H8 S4/0 10L 11L S1/4 12R H4 S7/0 13L 14L S1/3 15R S1/7 16R H7 S2/0 17L S1/2 18R 19L S1/5 20R H2 S9/0 21L S9/2 S1/2 22R 23L 24L S1/3 25R S9/3 W1 H1 D",
    /* 14 */ "S1/0 W0.45 26R 27R 28R S1/5 29R S1/1 30R S1/7 31R",
};
// clang-format on

// Lines are placed as (x, y from the top); only narration's y is used.
constexpr engine::Point kRightSpeaker(320, -1);
// The x values 320, 0 and 160 are the ones TalkNodeSerif compares for exactly, so change them in
// both places together.
constexpr engine::Point kLeftSpeaker(0, -1);
constexpr engine::Point kNarration(160, 320);
constexpr engine::Size kFitted(-1, -1);
constexpr engine::Size kNarrationBox(224, 48);

// The last ending talk shares the keys of the one before.
constexpr int kSharedKeysEvent = 14;

// Parsing stops at the first character that is no digit, hence the test against the end: "12x" is
// refused. Empty and overflowing texts give an error code. A leading minus is accepted, a leading
// plus is not.
std::optional<int> ReadInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Decimal notation only (strtof alone would also take blanks, hexadecimal, inf and nan);
// emscripten's C++ library has no floating-point from_chars.
std::optional<float> ReadFloat(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    // strtof needs a terminated string, and a view into the middle of a script has no terminator
    // of its own.
    const std::string copy(text);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an older ERANGE
    // would otherwise refuse a good number.
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end); // the C locale: nothing here sets another
    // The end test catches texts that pass the character filter but are not one number, such as
    // "1.2.3", where reading stops after "1.2". Negative values are refused too.
    if (errno == ERANGE || end != copy.c_str() + copy.size() || !(value >= 0)) return std::nullopt;
    return value;
}

// Reads "a<sep>b" into two numbers.
bool ReadPair(std::string_view text, char separator, int& a, int& b) {
    // Splits at the first separator, so "1/2/3" fails on its second half. The outputs are written
    // only when both halves are good; until then the caller's defaults stand.
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return false;
    auto first = ReadInt(text.substr(0, at));
    auto second = ReadInt(text.substr(at + 1));
    if (!first || !second) return false;
    a = *first;
    b = *second;
    return true;
}

// The token must not be empty, since its first character is read at once; Build sees to that.
bool BuildToken(TalkNode& node, int eventNo, std::string_view token) {
    const char head = token.front();
    const std::string_view rest = token.substr(1);
    if (head == 'S') {
        int charId = 0, face = 0;
        if (!ReadPair(rest, '/', charId, face)) return false;
        node.AddTalkEventInfoShowChar(charId, face);
        return true;
    }
    if (head == 'W') {
        auto time = ReadFloat(rest);
        if (!time) return false;
        node.AddTalkEventInfoWait(*time);
        return true;
    }
    if (head == 'H') {
        // A companion of -1 means that nobody leaves with the character: "H7" passes (7, -1) and
        // "H1+7" passes (1, 7).
        int charId = 0, companion = -1;
        if (rest.find('+') == std::string_view::npos) {
            auto id = ReadInt(rest);
            if (!id) return false;
            charId = *id;
        } else if (!ReadPair(rest, '+', charId, companion)) {
            return false;
        }
        node.AddTalkEventInfoHideChar(charId, companion);
        return true;
    }
    if (token == "D") {
        node.AddTalkEventInfoWaitDelete();
        return true;
    }
    // A line: its number, then the side.
    const char side = token.back();
    auto line = ReadInt(token.substr(0, token.size() - 1));
    if (!line) return false;
    const std::string key = TalkScript::MakeKey(eventNo, *line);
    if (side == 'R')
        node.AddTalkEventInfoSerif(key, kRightSpeaker, kFitted);
    else if (side == 'L')
        node.AddTalkEventInfoSerif(key, kLeftSpeaker, kFitted);
    else if (side == 'C')
        node.AddTalkEventInfoSerif(key, kNarration, kNarrationBox);
    else
        return false;
    return true;
}

} // namespace

// The range check protects the index, event 14 being entry 13. The table's size and the two event
// limits have to change together.
std::string_view TalkScript::GetScript(int eventNo) {
    if (eventNo < kFirstEvent || eventNo > kLastEvent) return {};
    return kScripts[size_t(eventNo - kFirstEvent)];
}

std::string TalkScript::MakeKey(int eventNo, int line) {
    const int keyEvent = eventNo == kSharedKeysEvent ? kSharedKeysEvent - 1 : eventNo;
    return "TalkEvent" + std::to_string(keyEvent) + "_" + std::to_string(line);
}

// An event without a script adds nothing and still returns true, as no token failed.
bool TalkScript::Build(TalkNode& node, int eventNo) {
    std::string_view script = GetScript(eventNo);
    bool ok = true;
    while (!script.empty()) {
        const size_t space = script.find(' ');
        const std::string_view token = script.substr(0, space);
        // The last token has no blank after it. Without this test npos + 1 would wrap to 0, substr
        // would return the whole rest again and the loop would not end.
        script = space == std::string_view::npos ? std::string_view() : script.substr(space + 1);
        // Two blanks in a row give an empty token, which BuildToken could not take.
        if (token.empty()) continue;
        if (!BuildToken(node, eventNo, token)) ok = false;
    }
    return ok;
}
