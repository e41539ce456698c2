/*
 * Turns a text script into a list of commands, each tied to a frame, or into the first error with
 * its line number. Every line goes through the same stages: strip the comment, split into words,
 * check the frame, look up the command and its argument count, then check the arguments. Along the
 * way the parser follows one imaginary finger, so that a script with impossible touches is refused
 * before anything is played.
 */
#include "host/common/InputScript.h"

#include "engine/services/FileUtils.h"
#include "host/common/DecimalNumber.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>

namespace {

struct CommandShape {
    InputScript::Kind kind;
    const char* arguments; // for messages; empty: none
    int count;
};

// The count does more than word the error message: FromText reads w[2] and w[3] without further
// checks, relying on it. A new command that takes a point must therefore have a count of 2.
const std::map<std::string, CommandShape> kCommands = {
    {"tap", {InputScript::Kind::Tap, "X Y", 2}},
    {"press", {InputScript::Kind::Press, "X Y", 2}},
    {"move", {InputScript::Kind::Move, "X Y", 2}},
    {"release", {InputScript::Kind::Release, "X Y", 2}},
    {"back", {InputScript::Kind::Back, "", 0}},
    {"background", {InputScript::Kind::Background, "", 0}},
    {"foreground", {InputScript::Kind::Foreground, "", 0}},
    {"sleep", {InputScript::Kind::Sleep, "S", 1}},
    {"screenshot", {InputScript::Kind::Screenshot, "FILE", 1}},
    {"quit", {InputScript::Kind::Quit, "", 0}},
};

constexpr double kMaxPoint = 10000;
constexpr size_t kMaxScriptBytes = size_t(16) << 20;
constexpr double kMaxSleep = 31536000;

bool ParseNumber(const std::string& text, double& out) {
    return DecimalNumber::Parse(text, out);
}

// The words of a line, split at white space as a stream reads them.
void SplitWords(std::string_view line, std::vector<std::string>& out) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    out.clear();
    for (size_t at = line.find_first_not_of(kSpace); at != std::string_view::npos;
         at = line.find_first_not_of(kSpace, at)) {
        // For the last word find_first_of gives npos, which min turns into the end of the line.
        size_t end = std::min(line.find_first_of(kSpace, at), line.size());
        out.emplace_back(line.substr(at, end - at));
        at = end;
    }
}

bool ParseFrame(const std::string& text, long& out) {
    // The length is limited before strtol runs, and the digit check below refuses signs, so "-1"
    // and "+5" are not frame numbers.
    if (text.empty() || text.size() > 12) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

} // namespace

bool InputScript::HasQuit() const {
    for (const Command& c : commands)
        if (c.kind == Kind::Quit) return true;
    return false;
}

// Stops at the first error and then returns no script, never a partial one.
InputScript::Parse InputScript::FromText(const std::string& text) {
    InputScript script;
    int lineNo = 0;
    long lastFrame = 0;
    // The one scripted finger: which line pressed it, and the frame a tap lifts it.
    int downLine = 0;
    long tapLiftFrame = -1; // none while negative
    // Captures by reference, so it reports the line being read at the moment it is called.
    auto fail = [&](const std::string& message) {
        return Parse{std::nullopt, lineNo, "line " + std::to_string(lineNo) + ": " + message};
    };
    std::vector<std::string> w;
    for (size_t at = 0; at < text.size();) {
        // A last line without a line break runs to the end of the text; `at` then lands one past
        // the size and ends the loop.
        size_t newline = std::min(text.find('\n', at), text.size());
        std::string_view raw(text.data() + at, newline - at);
        at = newline + 1;
        ++lineNo;
        // A NUL would cut the line short wherever it is passed on as a C string (a file name).
        if (raw.find('\0') != std::string_view::npos) return fail("holds a NUL byte");
        // A '#' starts a comment wherever it stands, even inside a word, so a screenshot file name
        // cannot contain one.
        SplitWords(raw.substr(0, raw.find('#')), w);
        if (w.empty()) continue;

        Command c;
        c.line = lineNo;
        if (!ParseFrame(w[0], c.frame))
            return fail("'" + w[0] + "' is not a frame number (a whole number, 0 or more)");
        // Equal frames are allowed: several commands may share a frame and stay in script order.
        if (c.frame < lastFrame)
            return fail("frame " + w[0] + " comes after frame " + std::to_string(lastFrame) +
                        "; frames must not decrease");
        lastFrame = c.frame;
        if (w.size() < 2) return fail("a command must follow the frame number");
        auto shape = kCommands.find(w[1]);
        if (shape == kCommands.end()) return fail("unknown command '" + w[1] + "'");
        c.kind = shape->second.kind;
        int given = int(w.size()) - 2;
        if (given != shape->second.count) {
            std::string wanted = shape->second.count ? shape->second.arguments : "no arguments";
            return fail("'" + w[1] + "' takes " + wanted + ", not " + std::to_string(given) + " argument" +
                        (given == 1 ? "" : "s"));
        }

        // Must come before the switch, so that a tap's finger is up again by the next frame. A tap
        // on frame 10 sets the lift to 11: another tap on frame 10 is refused as still down, while
        // one on frame 11 clears both variables here and is accepted.
        if (tapLiftFrame >= 0 && c.frame >= tapLiftFrame) {
            tapLiftFrame = -1;
            downLine = 0;
        }
        switch (c.kind) {
        case Kind::Tap:
        case Kind::Press:
        case Kind::Move:
        case Kind::Release: {
            double x = 0, y = 0;
            if (!ParseNumber(w[2], x) || !ParseNumber(w[3], y))
                return fail("'" + w[1] + "' takes two numbers X Y (design points), not '" + w[2] + " " +
                            w[3] + "'");
            // Far past the screen a point means nothing, and distances to it would overflow.
            if (std::fabs(x) > kMaxPoint || std::fabs(y) > kMaxPoint)
                return fail("'" + w[1] + "' takes design points from -10000 to 10000, not '" + w[2] + " " +
                            w[3] + "'");
            c.x = float(x);
            c.y = float(y);
            bool pressing = c.kind == Kind::Tap || c.kind == Kind::Press;
            if (pressing && downLine)
                return fail("'" + w[1] + "' while the touch from line " + std::to_string(downLine) +
                            " is still down");
            if (!pressing && !downLine) return fail("'" + w[1] + "' with no touch down (press first)");
            // After a tap the finger still counts as down for the rest of its frame, so the check
            // above lets a move or release through and this one must catch it.
            if (!pressing && tapLiftFrame >= 0)
                return fail("'" + w[1] + "' in the frame of the tap on line " + std::to_string(downLine) +
                            ", which lifts by itself");
            // Lines count from 1, which leaves 0 free to mean that no finger is down.
            if (pressing) downLine = lineNo;
            if (c.kind == Kind::Tap) tapLiftFrame = c.frame + 1;
            if (c.kind == Kind::Release) downLine = 0;
            break;
        }
        case Kind::Sleep:
            if (!ParseNumber(w[2], c.seconds) || c.seconds <= 0)
                return fail("'sleep' takes seconds above 0, not '" + w[2] + "'");
            // The game keeps its times as 32-bit seconds; a year away is plenty.
            if (c.seconds > kMaxSleep)
                return fail("'sleep' takes at most 31536000 seconds (a year), not '" + w[2] + "'");
            break;
        case Kind::Screenshot:
            // One word only, so the name cannot contain white space.
            c.file = w[2];
            break;
        default:
            break;
        }
        script.commands.push_back(std::move(c));
    }
    // A finger still down at the end of the script is not an error.
    return Parse{std::move(script), 0, {}};
}

InputScript::Parse InputScript::FromFile(const std::string& path) {
    // Only a regular file of bounded size: a FIFO would block, /dev/zero would never end.
    std::optional<std::vector<uint8_t>> data = engine::FileUtils::readFile(path, kMaxScriptBytes);
    if (!data) return Parse{std::nullopt, 0, "cannot read the script (a regular file of at most 16 MiB)"};
    return FromText(std::string(data->begin(), data->end()));
}
