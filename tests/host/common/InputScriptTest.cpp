// The script parser: every command and its arguments, comments and blank lines, and each kind of
// mistake reported with the number of the line it is on.
#include "host/common/InputScript.h"

#include <gtest/gtest.h>

namespace {

using Kind = InputScript::Kind;

// Hands script texts to InputScript::FromText, and paths to FromFile, and judges the Parse that
// comes back. A good script fills the optional `script` with its commands; a bad one leaves it
// empty and explains itself in `error`, with `errorLine` checked for mistakes in a text. The tests
// share nothing, but the lines within one text do depend on each other: frames may not go
// backwards, and whether a finger is down carries from one line to the next. So a case about order
// or touches needs its earlier lines too.
TEST(InputScript, GoodLinesGiveTheirCommandsInFileOrder) {
    const char* text = "# a scripted run\n"
                       "\n"
                       "0 press 10 20\n"
                       "0 move 10.5 -3   # fingers may leave the screen\n"
                       "1 release 11 21\n"
                       "  5\ttap 160 240\n"
                       "6 back\n"
                       "6 background\n"
                       "6 sleep 3600.5\n"
                       "7 foreground\n"
                       "8 screenshot shots/a.png\n"
                       "9 quit\n";
    InputScript::Parse p = InputScript::FromText(text);
    // Stop here on a failed parse, because everything below reads through the optional, which must
    // not be done while it is empty.
    ASSERT_TRUE(p.script.has_value()) << p.error;
    struct Want {
        int line;
        long frame;
        Kind kind;
        float x, y;
    };
    const Want want[] = {
        {3, 0, Kind::Press, 10, 20}, {4, 0, Kind::Move, 10.5f, -3},   {5, 1, Kind::Release, 11, 21},
        {6, 5, Kind::Tap, 160, 240}, {7, 6, Kind::Back, 0, 0},        {8, 6, Kind::Background, 0, 0},
        {9, 6, Kind::Sleep, 0, 0},   {10, 7, Kind::Foreground, 0, 0}, {11, 8, Kind::Screenshot, 0, 0},
        {12, 9, Kind::Quit, 0, 0},
    };
    // The loop indexes the commands by the length of the table, so a shorter list has to end the
    // test before it is read past its end.
    ASSERT_EQ(p.script->commands.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const InputScript::Command& c = p.script->commands[i];
        EXPECT_EQ(c.line, want[i].line) << i;
        EXPECT_EQ(c.frame, want[i].frame) << i;
        EXPECT_EQ(c.kind, want[i].kind) << i;
        EXPECT_FLOAT_EQ(c.x, want[i].x) << i;
        EXPECT_FLOAT_EQ(c.y, want[i].y) << i;
    }
    // The table has no column for seconds or file names, so these two are checked by index: 6 is
    // the sleep and 8 the screenshot.
    EXPECT_DOUBLE_EQ(p.script->commands[6].seconds, 3600.5);
    EXPECT_EQ(p.script->commands[8].file, "shots/a.png");
    EXPECT_TRUE(p.script->HasQuit());
}

TEST(InputScript, LinesMayEndInCarriageReturnsOrNothingAndWordsSplitAtAnyWhiteSpace) {
    InputScript::Parse p = InputScript::FromText("0 press 1 2\r\n1\vmove\f3 4\r\n\r\n2 release 5 6");
    ASSERT_TRUE(p.script.has_value()) << p.error;
    ASSERT_EQ(p.script->commands.size(), 3u);
    EXPECT_EQ(p.script->commands[1].kind, Kind::Move);
    EXPECT_FLOAT_EQ(p.script->commands[1].x, 3);
    EXPECT_FLOAT_EQ(p.script->commands[1].y, 4);
    EXPECT_EQ(p.script->commands[2].line, 4);
    EXPECT_FLOAT_EQ(p.script->commands[2].y, 6);
    // A zero byte is part of a word, not a space between two.
    InputScript::Parse zero = InputScript::FromText(std::string("0 back\n\n1 qu\0it\n", 16));
    EXPECT_FALSE(zero.script.has_value());
    EXPECT_EQ(zero.errorLine, 3);
}

TEST(InputScript, ATapLiftsByItselfInTheNextFrame) {
    // The next frame's press finds the finger lifted; a press in the tap's own frame does not.
    EXPECT_TRUE(InputScript::FromText("3 tap 1 1\n4 press 2 2\n5 release 2 2\n").script.has_value());
    EXPECT_TRUE(InputScript::FromText("3 tap 1 1\n4 tap 2 2\n").script.has_value());
    // A script without a quit is still a good one; HasQuit tells the difference.
    EXPECT_FALSE(InputScript::FromText("3 tap 1 1\n").script->HasQuit());
}

struct BadCase {
    // A std::string rather than a C string, so that a case can carry a zero byte inside its text.
    std::string text;
    int line;
    const char* mentions;
};

TEST(InputScript, EachMistakeIsReportedWithItsLine) {
    const BadCase cases[] = {
        {"x tap 1 2\n", 1, "'x' is not a frame number"},
        {"-1 back\n", 1, "'-1' is not a frame number"},
        {"1.5 back\n", 1, "'1.5' is not a frame number"},
        {"# fine\n10 back\n9 back\n", 3, "frames must not decrease"},
        {"10\n", 1, "a command must follow"},
        {"1 jump\n", 1, "unknown command 'jump'"},
        {"1 TAP 1 2\n", 1, "unknown command 'TAP'"},
        {"\n\n1 tap 1\n", 3, "'tap' takes X Y, not 1 argument"},
        {"1 tap 1 2 3\n", 1, "'tap' takes X Y, not 3 arguments"},
        {"1 back now\n", 1, "'back' takes no arguments"},
        {"1 quit 0\n", 1, "'quit' takes no arguments"},
        {"1 press left 2\n", 1, "two numbers"},
        {"1 press 1 inf\n", 1, "two numbers"},
        {"1 sleep\n", 1, "'sleep' takes S"},
        {"1 sleep 0\n", 1, "seconds above 0"},
        {"1 sleep -3\n", 1, "seconds above 0"},
        {"1 sleep soon\n", 1, "seconds above 0"},
        {"1 background\n2 sleep 8e9\n", 2, "at most 31536000 seconds"},
        {"1 sleep 31536000.5\n", 1, "at most 31536000 seconds"},
        {"1 tap 1e38 1e38\n", 1, "from -10000 to 10000"},
        {"1 press 5 -10000.5\n", 1, "from -10000 to 10000"},
        {"1 screenshot\n", 1, "'screenshot' takes FILE"},
        {"1 screenshot a b\n", 1, "'screenshot' takes FILE"},
        {"1 move 1 2\n", 1, "no touch down"},
        {"1 release 1 2\n", 1, "no touch down"},
        {"1 press 1 2\n2 press 3 4\n", 2, "still down"},
        {"1 press 1 2\n2 tap 3 4\n", 2, "from line 1 is still down"},
        {"1 tap 1 2\n1 tap 3 4\n", 2, "still down"},
        {"1 tap 1 2\n1 release 1 2\n", 2, "lifts by itself"},
        {"1 press 1 2\n2 release 1 2\n3 release 1 2\n", 3, "no touch down"},
        // Only decimals, and no NUL anywhere in a line (it would cut a file name short).
        {"1 tap 0x10 5\n", 1, "two numbers"},
        {"1 background\n2 sleep 0x1p4\n", 2, "seconds above 0"},
        {"1 sleep nan\n", 1, "seconds above 0"},
        {std::string("1 back\n2 screenshot a.png\0.txt\n", 31), 2, "holds a NUL byte"},
        {std::string("1 back # a\0\n", 12), 1, "holds a NUL byte"},
    };
    for (const BadCase& c : cases) {
        InputScript::Parse p = InputScript::FromText(c.text);
        EXPECT_FALSE(p.script.has_value()) << c.text;
        EXPECT_EQ(p.errorLine, c.line) << c.text;
        EXPECT_EQ(p.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << p.error;
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << c.text << " -> " << p.error;
    }
}

TEST(InputScript, AnUnreadableFileIsReported) {
    InputScript::Parse p = InputScript::FromFile("/nonexistent/script.txt");
    EXPECT_FALSE(p.script.has_value());
    EXPECT_NE(p.error.find("cannot read"), std::string::npos);
    // Never read: a device that never ends, a directory.
    for (const char* path : {"/dev/zero", "/tmp"}) {
        // Reading /dev/zero to its end would never finish, so a FromFile that tried would hang
        // here rather than fail.
        InputScript::Parse q = InputScript::FromFile(path);
        EXPECT_FALSE(q.script.has_value()) << path;
        EXPECT_NE(q.error.find("cannot read"), std::string::npos) << path;
    }
}

TEST(InputScript, TheLargestSleepAndPointsPass) {
    InputScript::Parse p = InputScript::FromText("1 tap -10000 10000\n2 sleep 31536000\n");
    ASSERT_TRUE(p.script.has_value()) << p.error;
    EXPECT_EQ(p.script->commands[1].seconds, 31536000);
}

} // namespace
