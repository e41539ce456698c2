#include "host/desktop/DesktopProgram.h"

#include "commonlib/AppMainBase.h"
#include "commonlib/CSettingsBase.h"
#include "commonlib/ContentServer.h"
#include "commonlib/GameClock.h"
#include "commonlib/HostBridge.h"
#include "commonlib/MyAPI.h"
#include "engine/core/Director.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "game/AppMain.h"
#include "game/autoplay/AutoPlayer.h"
#include "host/common/ScriptRunner.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/EngineDemo.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <sys/stat.h>

#ifndef PENNOW_ASSETS_DIR
// Used when the build names no directory; being relative, it depends on where the program is
// started.
#define PENNOW_ASSETS_DIR "assets"
#endif
#ifndef PENNOW_CONTENT_DIR
#define PENNOW_CONTENT_DIR "content"
#endif

namespace {

engine::PlatformOptions PlatformOptionsOf(const DesktopOptions& o) {
    engine::PlatformOptions p;
    p.headless = o.headless;
    p.width = o.width;
    p.height = o.height;
    p.dt = o.dt;
    p.renderer = o.renderer == DesktopOptions::Renderer::Gles2 ? engine::PlatformOptions::Renderer::Gles2
                                                               : engine::PlatformOptions::Renderer::Sdl;
    return p;
}

} // namespace

// On Linux /proc/self/exe links to the running binary, so a program at /opt/pennow/pennow looks
// for /opt/pennow/assets first, whatever the working directory. If the link cannot be read or that
// directory does not exist, the built-in path is returned without a check.
std::string DesktopProgram::AssetsDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside.string();
    }
    return PENNOW_ASSETS_DIR;
}

// Same search as AssetsDir, for the content folder.
std::string DesktopProgram::ContentDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = exe.parent_path() / "content";
        if (std::filesystem::is_directory(beside, ec)) return beside.string();
    }
    return PENNOW_CONTENT_DIR;
}

std::string DesktopProgram::FileUrlOf(const std::string& path) {
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    // Encodes byte by byte; a space, 0x20, becomes %20. The unsigned type matters for UTF-8 bytes
    // from 0x80 up, which as negative chars would index outside kHex and are not valid arguments
    // for isalnum.
    for (unsigned char c : absolute) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

int DesktopProgram::Main(int argc, char** argv) {
    // A file grown past its limit fails its write (EFBIG) and is said as a failed save, as a full
    // disk is, instead of ending the game; a write to a closed pipe just fails outside a run
    // (during one, the platform ends the run on SIGPIPE, with a save).
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    DesktopOptions::Parse parse = DesktopOptions::FromArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (!parse.options) {
        std::fputs(parse.message.c_str(), parse.exitCode == 0 ? stdout : stderr);
        return parse.exitCode;
    }
    const DesktopOptions& o = *parse.options;

    std::optional<InputScript> script;
    if (!o.script.empty()) {
        InputScript::Parse s = InputScript::FromFile(o.script);
        if (!s.script) {
            std::fprintf(stderr, "pennow: %s: %s\n", o.script.c_str(), s.error.c_str());
            return 2;
        }
        script = std::move(s.script);
        if (o.headless && !o.frames && !script->HasQuit()) {
            std::fprintf(stderr, "pennow: %s: a headless run without --frames needs a 'quit' line\n",
                         o.script.c_str());
            return 2;
        }
        if (o.frames)
            for (const InputScript::Command& c : script->commands)
                if (c.frame >= *o.frames)
                    std::fprintf(
                        stderr,
                        "pennow: %s: line %d: frame %ld is past the last frame (%ld); it does not run\n",
                        o.script.c_str(), c.line, c.frame, *o.frames - 1);
    }
    // A picture replaces its target, so a FIFO or a device there is refused before the run.
    std::vector<std::string> pictures;
    if (!o.screenshot.empty()) pictures.push_back(o.screenshot);
    if (script)
        for (const InputScript::Command& c : script->commands)
            if (c.kind == InputScript::Kind::Screenshot) pictures.push_back(c.file);
    for (const std::string& picture : pictures) {
        struct stat st {};
        if (::stat(picture.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            std::fprintf(stderr, "pennow: cannot write %s: it exists and is not a regular file\n",
                         picture.c_str());
            return 1;
        }
    }
    DesktopProgram program(o, std::move(script));
    return o.demo ? program.RunDemo() : program.RunGame();
}

// Has to run before Drive, which may seed the player from this clock. Without --clock, a simulated
// run starts at the present time in whole seconds.
void DesktopProgram::StartClock() const {
    // Headless and scripted runs keep their own time, so that a run replays exactly and a
    // script's sleep can move it; a plain window follows the system clock.
    if (m_options.headless || m_options.clock || m_script)
        GameClock::SetSimulated(m_options.clock ? *m_options.clock : int64_t(std::time(nullptr)));
    else
        GameClock::UseSystem();
}

int DesktopProgram::RunGame() {
    engine::FileUtils* files = engine::FileUtils::shared();
    const std::string assets = AssetsDir();
    files->setResourceRoot(assets);
    if (!m_options.dataDir.empty()) {
        std::error_code ec;
        files->setWritablePath(std::filesystem::absolute(m_options.dataDir, ec).lexically_normal().string());
    }
    StartClock();
    // The downloads go to --server, or else to the content folder installed with the game.
    ContentServer::SetBaseURL(m_options.server.empty() ? FileUrlOf(ContentDir()) : m_options.server);
    AppMainBase::SetLaunchSeed(m_options.seed);
    // A headless run plays its sounds into the silent driver unless told otherwise.
    if (m_options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

    DesktopHost::Config config;
    config.assetsDir = assets;
    // Read back after setWritablePath, so it follows --data-dir when one was given.
    config.dataDir = files->getWritablePath();
    config.language = m_options.language;
    config.systemLocale = DesktopHost::SystemLocale();
    config.headless = m_options.headless;
    config.offline = m_options.offline;
    config.log = m_options.logHost ? stderr : nullptr;
    DesktopHost host(config);
    if (!host.LoadProblems().empty()) std::fprintf(stderr, "pennow: texts: %s", host.LoadProblems().c_str());
    // HostBridge and the notice sink below both refer to this local host, so both are cleared
    // again before it goes out of scope.
    HostBridge::SetCurrent(&host);
    const bool logSaves = m_options.logSaves;
    CSettingsBase::SetNoticeSink([&host, logSaves](const CSettingsBase::SaveNotice& n) {
        using Kind = CSettingsBase::SaveNotice::Kind;
        switch (n.kind) {
        case Kind::SaveFailed:
            host.Note("save-failed", n.detail);
            break;
        case Kind::SetAside:
            host.Note("store-set-aside", n.path);
            break;
        case Kind::Restored:
            host.Note("restored", n.path);
            break;
        case Kind::Saving:
            if (!logSaves) break;
            std::fprintf(stderr, "pennow: save-log saving %s\n", n.detail.c_str());
            std::fflush(stderr);
            break;
        case Kind::Saved:
        case Kind::Loaded:
            if (!logSaves) break;
            std::string digest = "none";
            if (!n.path.empty()) MyAPI::GetMD5String(n.path, digest);
            std::fprintf(stderr, "pennow: save-log %s %s\n", n.kind == Kind::Saved ? "saved" : "loaded",
                         digest.c_str());
            std::fflush(stderr);
            break;
        }
    });

    // Stays 1 when the platform does not open, as Drive is then skipped.
    int rc = 1;
    bool saveFailed = false;
    {
        // Declared before the platform and so destroyed after it. The block ends before the notice
        // sink is cleared, so a notice sent while the two go down still reaches the host.
        AppMain app;
        engine::SdlPlatform platform(PlatformOptionsOf(m_options));
        if (platform.open()) rc = Drive(platform, app.AsApplication());
        // Asked while the app is still alive and after Drive, whose step into the background gives
        // the game its chance to save.
        if (CSettingsBase* settings = CSettingsBase::Instance()) saveFailed = settings->LastSaveFailed();
    }
    CSettingsBase::SetNoticeSink(nullptr);
    // A failed save changes the exit code only of a run that otherwise succeeded; an earlier
    // failure keeps its own.
    if (rc == 0 && saveFailed) rc = kExitSaveFailed;
    // Requests still in flight are cancelled and the worker joined before the process ends.
    engine::HttpClient::shutdown();
    engine::AudioEngine::shutdown();
    HostBridge::SetCurrent(nullptr);
    return rc;
}

// The demo gets a clock and a platform, but no host, content server or data directory.
int DesktopProgram::RunDemo() {
    StartClock();
    EngineDemo app;
    engine::SdlPlatform platform(PlatformOptionsOf(m_options));
    if (!platform.open()) return 1;
    return Drive(platform, app);
}

int DesktopProgram::Drive(engine::SdlPlatform& platform, engine::Application& app) {
    std::optional<ScriptRunner> runner;
    if (m_script) runner.emplace(*m_script, platform, app);
    std::optional<AutoPlayer> player;
    // The seed is cut to 32 bits, so -1 becomes 4294967295. Without --seed it comes from the
    // game's clock, so a fixed --clock in a headless run also fixes the player.
    if (m_options.autoplay) player.emplace(uint32_t(m_options.seed.value_or(long(GameClock::Now()))));
    using Steady = std::chrono::steady_clock;
    Steady::time_point last = Steady::now();
    auto beforeFrame = [&](uint64_t frame) {
        if (m_options.headless) {
            // Frame 0 sees the start time itself. With the default step, frame 60 is one second
            // later, apart from any sleep in the script.
            if (frame > 0) GameClock::Advance(m_options.dt);
            // Every answer to a request sent in the frame before is delivered in this frame, so a
            // run replays the same with a server as without, whatever the server's timing. The
            // client's own time-outs (30 s at most) bound the wait.
            engine::HttpClient::waitForRequests(std::chrono::seconds(60));
        } else {
            Steady::time_point now = Steady::now();
            // Elapsed time comes from the steady clock, which a change of the system time does not
            // disturb. The first frame counts from just before the run.
            GameClock::Advance(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        // With --frames 3, frames 0 to 2 run and the call for frame 3 ends the run. The test
        // stands before the script, so commands of that frame do not run.
        if (m_options.frames && frame >= uint64_t(*m_options.frames)) {
            if (m_options.logLastFrame) {
                std::fprintf(stderr, "pennow: ran %ld frames\n", *m_options.frames);
                std::fflush(stderr);
            }
            return false;
        }
        // The script goes first, and when it quits the player does not act in that frame.
        if (runner && !runner->RunFrame(frame)) return false;
        if (player) player->Step();
        return true;
    };
    int rc = platform.run(app, beforeFrame);
    // A yes to the quit question ends the director directly; the app still goes to the
    // background on its way out, as a closing activity does, so the game saves either way.
    if (!platform.isInBackground()) platform.enterBackground(app);
    // Saved once the app is in the background. A picture that cannot be written turns even a good
    // run into exit code 1.
    if (!m_options.screenshot.empty() && !engine::Director::shared()->saveFrame(m_options.screenshot)) {
        std::fprintf(stderr, "pennow: cannot write %s\n", m_options.screenshot.c_str());
        return 1;
    }
    if (runner && runner->ScreenshotFailed()) return 1;
    return rc;
}
