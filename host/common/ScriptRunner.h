// Plays an input script into a running program: at the start of each frame, the commands of that
// frame in file order. A tap presses in its frame and lifts at the start of the next one, before
// that frame's own commands. The platform is the desktop's or the browser's.
#pragma once

#include "host/common/InputScript.h"

#include <cstdint>
#include <optional>

namespace engine {
class Application;
class Platform;
} // namespace engine

class ScriptRunner {
public:
    ScriptRunner(InputScript script, engine::Platform& platform, engine::Application& app);

    // False once the script has quit: the run then ends the way closing the window does.
    bool RunFrame(uint64_t frame);

    // Whether a `screenshot` line could not write its file; the run then exits 1, as for --screenshot.
    bool ScreenshotFailed() const { return m_screenshotFailed; }

    // The script's own touch; the mouse and real fingers use other ids.
    static constexpr int kTouchId = -1;

private:
    void Run(const InputScript::Command& c);

    InputScript m_script;
    engine::Platform& m_platform;
    engine::Application& m_app;
    size_t m_next = 0;
    std::optional<InputScript::Command> m_tapToLift;
    bool m_quit = false;
    bool m_screenshotFailed = false;
};
