// The command line as a function: good values land in the options, bad ones stop with exit 2
// and a message naming the option.
#include "host/desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Args = std::vector<std::string>;

// Passes argument lists to DesktopOptions::FromArgs and checks the Parse that comes back. When
// `options` is filled the run may go on; when it is empty, `exitCode` and `message` say how the
// program should stop, with 2 for a mistake and 0 for help. Two tables carry most of the work:
// good lists come with a predicate on the options, bad ones with a piece of the expected message.
// FromArgs sees only the list it is given, without a program name in front, so each row stands
// alone.
struct GoodCase {
    Args args;
    // A predicate rather than an expected value, because each row looks at different fields of
    // different types.
    std::function<bool(const DesktopOptions&)> holds;
    // Printed when the row fails, since a predicate can't be printed itself.
    const char* what;
};

TEST(DesktopOptions, GoodValuesLandInTheOptions) {
    // The rows for the ends of a range belong with the bad values just beyond them: 2147483647
    // passes as a clock here and 2147483648 fails below. A value may follow its option as the next
    // argument or after an equals sign. Headless needs something to end it, which can be a script
    // instead of a number of frames.
    const GoodCase cases[] = {
        {{},
         [](const DesktopOptions& o) {
             // The doubles are compared exactly, here and in the --dt rows. That holds only while
             // the parser rounds a decimal to the same double as the compiler does for the
             // literal.
             return !o.headless && !o.frames && o.dt == 1.0 / 60.0 && o.width == 640 && o.height == 960;
         },
         "defaults"},
        {{"--headless", "--frames", "120"},
         [](const DesktopOptions& o) { return o.headless && o.frames == 120; },
         "headless frames"},
        {{"--frames=0"}, [](const DesktopOptions& o) { return o.frames == 0; }, "inline value, zero frames"},
        {{"--dt", "0.05"}, [](const DesktopOptions& o) { return o.dt == 0.05; }, "dt"},
        {{"--dt", "1"}, [](const DesktopOptions& o) { return o.dt == 1.0; }, "dt at its top"},
        {{"--seed", "-42"}, [](const DesktopOptions& o) { return o.seed == -42; }, "negative seed"},
        {{"--seed", "2147483647"},
         [](const DesktopOptions& o) { return o.seed == 2147483647; },
         "widest seed"},
        {{"--dt", "0.000001"}, [](const DesktopOptions& o) { return o.dt == 0.000001; }, "dt at its bottom"},
        {{"--clock", "1700000000"}, [](const DesktopOptions& o) { return o.clock == 1700000000; }, "clock"},
        {{"--clock", "2147483647"},
         [](const DesktopOptions& o) { return o.clock == 2147483647; },
         "last clock"},
        {{"--size", "320x480"},
         [](const DesktopOptions& o) { return o.width == 320 && o.height == 480; },
         "size"},
        {{"--lang", "ja"},
         [](const DesktopOptions& o) { return o.language == DesktopOptions::Language::Japanese; },
         "ja"},
        {{"--lang", "en"},
         [](const DesktopOptions& o) { return o.language == DesktopOptions::Language::English; },
         "en"},
        {{"--data-dir", "/tmp/x"}, [](const DesktopOptions& o) { return o.dataDir == "/tmp/x"; }, "data dir"},
        {{"--server", "https://example.org/base"},
         [](const DesktopOptions& o) { return o.server == "https://example.org/base"; },
         "https server"},
        {{"--server", "http://127.0.0.1:8000"},
         [](const DesktopOptions& o) { return o.server == "http://127.0.0.1:8000"; },
         "http server"},
        {{"--offline", "--log-host", "--demo"},
         [](const DesktopOptions& o) { return o.offline && o.logHost && o.demo; },
         "flags"},
        {{"--screenshot", "a.png"},
         [](const DesktopOptions& o) { return o.screenshot == "a.png"; },
         "screenshot"},
        {{"--headless", "--script", "s.txt"},
         [](const DesktopOptions& o) { return o.headless && o.script == "s.txt" && !o.frames; },
         "headless ended by a script"},
        {{"--frames", "5", "--frames", "7"},
         [](const DesktopOptions& o) { return o.frames == 7; },
         "the last one wins"},
        {{},
         [](const DesktopOptions& o) { return o.renderer == DesktopOptions::Renderer::Sdl; },
         "SDL by default"},
        {{"--renderer", "gles2"},
         [](const DesktopOptions& o) { return o.renderer == DesktopOptions::Renderer::Gles2; },
         "GL ES 2 window"},
        {{"--renderer=sdl"},
         [](const DesktopOptions& o) { return o.renderer == DesktopOptions::Renderer::Sdl; },
         "sdl"},
    };
    for (const GoodCase& c : cases) {
        DesktopOptions::Parse p = DesktopOptions::FromArgs(c.args);
        // Ends the whole test at the first list that is refused, since the predicate below needs
        // options to look at. The rows after it are then not tried.
        ASSERT_TRUE(p.options.has_value()) << c.what << ": " << p.message;
        EXPECT_TRUE(c.holds(*p.options)) << c.what;
    }
}

// The unnamed namespace keeps this type apart from the BadCase of the script tests, which has
// other members, should both be linked into one program.
struct BadCase {
    Args args;
    const char* mentions; // the message must name what is wrong
};

TEST(DesktopOptions, BadValuesExitTwoWithAMessage) {
    // 4294967338 is 2 to the 32nd plus 42, so a seed cut down to 32 bits would quietly become 42;
    // it must be refused instead. "nan" needs care because it compares false with both ends of a
    // range. "0x960" is read as a size, with a width of 0, not as a hex number. The last row is
    // wrong only as a combination: each of its options is good by itself.
    const BadCase cases[] = {
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--frames", ""}, "--frames"},
        {{"--frames"}, "--frames needs a value"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "1.5"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--dt", "4.9e-324"}, "--dt takes seconds from 0.000001 to 1"},
        {{"--dt", "0.0000009"}, "from 0.000001"},
        // Only decimals: a hex float, an infinity, half a number, surrounding space.
        {{"--dt", "0x1p-3"}, "--dt takes seconds from 0.000001 to 1, not '0x1p-3'"},
        {{"--dt", "inf"}, "--dt"},
        {{"--dt", "1e"}, "--dt"},
        {{"--dt", "."}, "--dt"},
        {{"--dt", " 0.5"}, "--dt"},
        {{"--dt", "0.5 "}, "--dt"},
        {{"--seed", "4294967338"}, "--seed takes a whole number from -2147483648 to 2147483647"},
        {{"--seed", "-2147483649"}, "from -2147483648"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--clock", "-5"}, "--clock"},
        {{"--clock", "2147483648"}, "--clock"},
        {{"--size", "640"}, "--size"},
        {{"--size", "0x960"}, "--size"},
        {{"--size", "640x9000"}, "--size"},
        {{"--size", "640x-960"}, "--size"},
        {{"--lang", "fr"}, "--lang"},
        {{"--server", "ftp://example.org"}, "--server"},
        {{"--server", "http://"}, "--server"},
        {{"--server", "http://a b"},
         "--server takes an http:// or https:// address with a host and no spaces"},
        {{"--server", "http://a\tb"}, "--server"},
        {{"--server", "http://a\nb"}, "--server"},
        {{"--server", "https://h\xc3\xa9.org"}, "--server"},
        {{"--server", "http:///path"}, "--server"},
        {{"--server", "http://a/<b>"}, "--server"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless"}, "--headless needs --frames"},
        {{"--renderer", "opengl"}, "--renderer takes sdl or gles2"},
        {{"--renderer"}, "--renderer needs a value"},
        {{"--headless", "--frames", "5", "--renderer", "gles2"}, "--renderer gles2 draws a window"},
    };
    // Unlike the good table, this loop uses only EXPECT, so one wrong row does not hide the
    // others.
    for (const BadCase& c : cases) {
        DesktopOptions::Parse p = DesktopOptions::FromArgs(c.args);
        EXPECT_FALSE(p.options.has_value()) << c.mentions;
        EXPECT_EQ(p.exitCode, 2) << c.mentions;
        // A part of the message is enough, so a row may pin the full wording or just the name of
        // the option.
        EXPECT_NE(p.message.find(c.mentions), std::string::npos) << p.message;
    }
}

TEST(DesktopOptions, HelpStopsWithZeroAndListsEveryOption) {
    // Help is asked for after a good option and still wins: no options come back, though "--frames
    // 3" was fine.
    DesktopOptions::Parse p = DesktopOptions::FromArgs({"--frames", "3", "--help"});
    EXPECT_FALSE(p.options.has_value());
    // The options are empty for a mistake as well, so the exit code is what tells a request for
    // help from an error.
    EXPECT_EQ(p.exitCode, 0);
    // The names are written out by hand, so a new option is looked for in the help text only once
    // it is added here.
    for (const char* option :
         {"--headless", "--frames", "--dt", "--seed", "--clock", "--screenshot", "--size", "--lang",
          "--data-dir", "--server", "--offline", "--log-host", "--script", "--demo", "--help"})
        EXPECT_NE(p.message.find(option), std::string::npos) << option;
}

} // namespace
