// The pennow program: reads the command line and the script, sets up the clock, the seed, the
// files and the desktop host, and drives the game (or the engine demo) frame by frame.
#pragma once

#include "host/common/InputScript.h"
#include "host/desktop/DesktopOptions.h"

#include <optional>

namespace engine {
class Application;
class SdlPlatform;
} // namespace engine

class DesktopProgram {
public:
    // The process's exit code: 0 done, 1 the program could not run, 2 a bad command line or
    // script, 3 the game ran but its last save could not be written.
    static constexpr int kExitSaveFailed = 3;
    static int Main(int argc, char** argv);

    // The built assets: "assets" beside the executable when it is there, else the build's own.
    static std::string AssetsDir();
    // The content server's folder installed with the game: "content" beside the program, else
    // the build's.
    static std::string ContentDir();
    // A file:// URL of the absolute path, everything but unreserved characters and "/" encoded.
    static std::string FileUrlOf(const std::string& path);

private:
    DesktopProgram(const DesktopOptions& options, std::optional<InputScript> script)
        : m_options(options), m_script(std::move(script)) {}
    int RunGame();
    int RunDemo();
    // Launches `app`, runs its frames, and leaves through the background; saves --screenshot.
    int Drive(engine::SdlPlatform& platform, engine::Application& app);
    void StartClock() const;

    const DesktopOptions& m_options;
    std::optional<InputScript> m_script;
};
