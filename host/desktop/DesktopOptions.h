// The pennow program's command line: what a run is asked to do. Parsing never exits the process;
// it says what to print and with which exit code, so that it can be tested as a function.
#pragma once

#include "host/common/HostMethods.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DesktopOptions {
    using Language = HostMethods::Language;
    enum class Renderer { Sdl, Gles2 };

    bool headless = false;
    std::optional<long> frames;       // the run stops before this frame; none: until quit
    double dt = 1.0 / 60.0;           // headless frame step in seconds
    std::optional<long> seed;         // replaces the launch's time seed
    std::optional<int64_t> clock;     // simulated clock start, seconds since 1970
    std::string screenshot;           // PNG of the last frame
    int width = 640, height = 960;    // frame size in pixels
    std::optional<Language> language; // none: the system locale
    std::string dataDir;              // empty: the engine's default writable directory
    std::string server;               // content server base, kept for the downloads
    bool offline = false;
    bool logHost = false;
    bool logSaves = false;     // each start and completed save with the store's digest (the kill test)
    bool logLastFrame = false; // start-up timings end there, before the leave's save and shutdown
    std::string script;
    bool demo = false;
    bool autoplay = false;             // the built-in player plays
    Renderer renderer = Renderer::Sdl; // how a window is drawn

    struct Parse;
    // `args` is argv without the program name.
    static Parse FromArgs(const std::vector<std::string>& args);
    static const char* Usage();
};

struct DesktopOptions::Parse {
    std::optional<DesktopOptions> options; // none when the program must stop at once
    int exitCode = 0;                      // then: 0 after --help, 2 for a bad command line
    std::string message;                   // the usage (stdout) or the complaint (stderr)
};
