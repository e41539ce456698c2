/*
 * Turns an argument list into a filled options value, or into a message and an exit code. Two
 * static tables drive it: one maps a flag to the bool it sets, the other maps an option with a
 * value to a setter that checks the text and stores it. FromArgs walks the arguments from left to
 * right and returns at the first help request or complaint. Rules that join several options run
 * after the walk, when their order no longer matters.
 */
#include "host/desktop/DesktopOptions.h"

#include "host/common/DecimalNumber.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>

namespace {

// This limit and the two below are also written as digits in the complaints, and the one for --dt
// in Usage too, so they have to change together.
constexpr int kMaxFrameSide = 8192;
constexpr double kMinDt = 1e-6;
constexpr int64_t kLastClock = 2147483647; // the game keeps times as 32-bit seconds

// Accepts a base-10 whole number with an optional sign, and only if it fills the whole text: "12x"
// stops strtol at the x and fails. `out` is left alone on failure.
bool ParseLong(const std::string& text, long& out) {
    // strtol would skip leading spaces, and for an empty text would give 0 with `end` on the
    // terminator, so "--frames=" would pass as 0.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0') return false;
    out = v;
    return true;
}

// Takes digits only, so a sign or a space is refused. Five characters at most keep the number
// within 99999, which atoi can hold. `out` is written even when the range test fails, so a caller
// must not use it after false.
bool ParseSide(const std::string& text, int& out) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::atoi(text.c_str());
    return out >= 1 && out <= kMaxFrameSide;
}

// An http:// or https:// address with a host, written as an address is sent: printable ASCII
// without spaces or the characters an address never holds unescaped.
bool IsHttpUrl(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || std::string_view("\"<>\\^`{|}").find(char(c)) != std::string_view::npos)
            return false;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.compare(0, scheme.size(), scheme) != 0) continue;
        const size_t hostEnd = url.find_first_of("/?#", scheme.size());
        return (hostEnd == std::string::npos ? url.size() : hostEnd) > scheme.size();
    }
    return false;
}

} // namespace

const char* DesktopOptions::Usage() {
    return "usage: pennow [options]\n"
           "  --headless          no window; fixed frame step, simulated clock, draws only saved frames\n"
           "  --frames N          run N frames, then leave as closing the window does\n"
           "  --dt S              headless frame step in seconds, 0.000001 to 1 (default 1/60)\n"
           "  --seed N            random seed instead of the time\n"
           "  --clock EPOCH       simulated clock start in seconds since 1970 (headless default: now)\n"
           "  --screenshot FILE   save the last frame as PNG\n"
           "  --size WxH          frame size in pixels (default 640x960)\n"
           "  --lang en|ja        the player's language (default: the system locale)\n"
           "  --data-dir DIR      save store, caches, backups and shared pictures\n"
           "  --server URL        content server base (http:// or https://)\n"
           "  --offline           the host reports no network\n"
           "  --autoplay          a built-in player plays through touches (seeded by --seed)\n"
           "  --log-host          every host call as one JSON line on stderr\n"
           "  --log-saves         each start and each completed save as a line on stderr\n"
           "  --log-last-frame    a line on stderr when the last of --frames has run, before leaving\n"
           "  --script FILE       scripted input: lines of FRAME COMMAND ARGS (docs/command-line.md)\n"
           "  --renderer sdl|gles2  draw the window with SDL's renderer (default) or GL ES 2\n"
           "  --demo              the engine demo instead of the game\n"
           "  --help              this text\n";
}

DesktopOptions::Parse DesktopOptions::FromArgs(const std::vector<std::string>& args) {
    DesktopOptions o;
    auto fail = [](std::string message) {
        return Parse{std::nullopt, 2, "pennow: " + message + "\n(pennow --help lists the options)\n"};
    };

    // Options that take a value; each returns a complaint or an empty text. Built once: the
    // tables are the same for every command line.
    using Setter = std::string (*)(DesktopOptions&, const std::string&);
    // The lambdas capture nothing, so they turn into plain function pointers, and their `o` is the
    // parameter, not the local above. That lets one static table serve later calls without holding
    // on to a dead local.
    static const std::map<std::string, Setter, std::less<>> valued = {
        {"--frames",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             long n = 0;
             if (!ParseLong(v, n) || n < 0)
                 return "--frames takes a whole number of frames (0 or more), not '" + v + "'";
             o.frames = n;
             return {};
         }},
        {"--dt",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             // The range test is a negated "inside", so a NaN, for which both comparisons are
             // false, would be refused too.
             double s = 0;
             // Below a microsecond the step is lost when the engine takes it in single precision.
             if (!DecimalNumber::Parse(v, s) || !(s >= kMinDt && s <= 1))
                 return "--dt takes seconds from 0.000001 to 1, not '" + v + "'";
             o.dt = s;
             return {};
         }},
        {"--seed",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             long n = 0;
             // The generators keep 32 bits: wider seeds would repeat each other's runs.
             if (!ParseLong(v, n) || n < INT32_MIN || n > INT32_MAX)
                 return "--seed takes a whole number from -2147483648 to 2147483647, not '" + v + "'";
             o.seed = n;
             return {};
         }},
        {"--clock",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             long n = 0;
             if (!ParseLong(v, n) || n < 0 || n > kLastClock)
                 return "--clock takes whole seconds since 1970 (0 to 2147483647), not '" + v + "'";
             o.clock = n;
             return {};
         }},
        {"--screenshot",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             if (v.empty()) return "--screenshot takes a file name";
             o.screenshot = v;
             return {};
         }},
        {"--size",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             // "640x960" splits at the first x into "640" and "960"; "640x960x2" leaves "960x2",
             // which ParseSide refuses. Both sides are parsed into locals first, so neither field
             // changes unless both are good.
             size_t x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string::npos || !ParseSide(v.substr(0, x), w) || !ParseSide(v.substr(x + 1), h))
                 return "--size takes WIDTHxHEIGHT in pixels, each 1 to 8192 (like 640x960), not '" + v + "'";
             o.width = w;
             o.height = h;
             return {};
         }},
        {"--lang",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             if (v == "en")
                 o.language = Language::English;
             else if (v == "ja")
                 o.language = Language::Japanese;
             else
                 return "--lang takes en or ja, not '" + v + "'";
             return {};
         }},
        {"--data-dir",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             if (v.empty()) return "--data-dir takes a directory";
             o.dataDir = v;
             return {};
         }},
        {"--server",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             if (!IsHttpUrl(v))
                 return "--server takes an http:// or https:// address with a host and no spaces, not '" + v +
                        "'";
             o.server = v;
             return {};
         }},
        {"--renderer",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             if (v == "sdl")
                 o.renderer = Renderer::Sdl;
             else if (v == "gles2")
                 o.renderer = Renderer::Gles2;
             else
                 return "--renderer takes sdl or gles2, not '" + v + "'";
             return {};
         }},
        {"--script",
         [](DesktopOptions& o, const std::string& v) -> std::string {
             if (v.empty()) return "--script takes a file name";
             o.script = v;
             return {};
         }},
    };
    static const std::map<std::string, bool DesktopOptions::*, std::less<>> flags = {
        {"--headless", &DesktopOptions::headless},
        {"--offline", &DesktopOptions::offline},
        {"--log-host", &DesktopOptions::logHost},
        {"--log-saves", &DesktopOptions::logSaves},
        {"--log-last-frame", &DesktopOptions::logLastFrame},
        {"--demo", &DesktopOptions::demo},
        {"--autoplay", &DesktopOptions::autoplay}};

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return Parse{std::nullopt, 0, Usage()};
        if (auto f = flags.find(a); f != flags.end()) {
            o.*(f->second) = true;
            continue;
        }
        // Both "--frames 120" and "--frames=120".
        std::string name = a, value;
        // Kept apart from the value, so that "--server=" hands its empty text to the setter
        // instead of taking the next argument.
        bool inlineValue = false;
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        auto s = valued.find(name);
        if (s == valued.end()) {
            // Bare flags were matched above, so a flag name found here came with "=", as in
            // "--headless=1".
            if (flags.count(name)) return fail(name + " takes no value");
            if (a.rfind("-", 0) != 0) return fail("unexpected argument '" + a + "'");
            return fail("unknown option '" + a + "'");
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            // The next argument is taken whatever it looks like: "--seed -5" works, and "--frames
            // --help" complains about '--help' rather than printing the usage.
            value = args[++i];
        }
        if (std::string complaint = s->second(o, value); !complaint.empty()) return fail(complaint);
    }
    // Without a window to close, such a run needs another end. Only the presence of a script is
    // tested here; its quit line is checked in DesktopProgram::Main once the file is read.
    if (o.headless && !o.frames && o.script.empty())
        return fail("--headless needs --frames N or a --script that ends with quit");
    if (o.headless && o.renderer == Renderer::Gles2)
        return fail("--renderer gles2 draws a window; a headless run draws with the software renderer");
    return Parse{o, 0, {}};
}
