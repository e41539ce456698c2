/*
 * Takes the page from its address to running frames through a chain of callbacks. Main creates the
 * one program object and mounts the storage; when the mount answers, Start sets up the clock,
 * files, host and platform; WaitForFonts then polls until the fonts are there or time runs out,
 * and Launch gives the platform a function to ask before a frame runs. Another tab can take the
 * game over between these steps, so the handlers set m_stopped, and Start and Launch check it
 * before going on.
 */
#include "host/web/WebProgram.h"

#include "commonlib/AppMainBase.h"
#include "commonlib/CSettingsBase.h"
#include "commonlib/ContentServer.h"
#include "commonlib/GameClock.h"
#include "commonlib/HostBridge.h"
#include "engine/core/Director.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/web/WebFontRasterizer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "game/AppMain.h"
#include "game/autoplay/AutoPlayer.h"
#include "host/common/ScriptRunner.h"
#include "host/web/WebHost.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {
// Null until Main has run, so a caller of Current() has to check it. The callbacks without
// captures below reach the program through it.
WebProgram* s_program = nullptr;
constexpr const char* kFontRules = "fonts.conf";
constexpr int kFontWaitMs = 5000;
} // namespace

WebProgram* WebProgram::Current() {
    return s_program;
}

WebProgram::WebProgram(WebOptions options, std::string origin, std::string browserLanguage)
    : m_options(std::move(options)), m_origin(std::move(origin)),
      m_browserLanguage(std::move(browserLanguage)) {}

WebProgram::~WebProgram() = default;

void WebProgram::Main(const std::string& query, const std::string& origin,
                      const std::string& browserLanguage) {
    WebOptions options = WebOptions::FromQuery(query);
    for (const std::string& problem : options.problems)
        std::fprintf(stderr, "pennow: address: %s\n", problem.c_str());
    // Lives as long as the page: the browser calls its frames after main() returned.
    s_program = new WebProgram(std::move(options), origin, browserLanguage);
    const std::string dataDir = s_program->DataDir();
    if (s_program->m_options.Debug())
        std::printf("pennow: test options given: this run keeps its game in %s, not in the player's save\n",
                    dataDir.c_str());
    engine::WebStorage::keepOnClose(dataDir + "/" + engine::KeyValueStore::kFileName);
    // Both handlers are registered after s_program is set, since they go through it, and before
    // the mount begins. They test m_platform because it exists only once Start has got that far.
    engine::WebStorage::onHandOver([] { s_program->HandOver(); });
    // Stops the frames like HandOver, but does not release the store.
    engine::WebStorage::onTaken([] {
        s_program->m_stopped = true;
        if (s_program->m_platform) s_program->m_platform->stop();
    });
    engine::WebStorage::mount(dataDir, [](bool ok) { s_program->Start(ok); });
}

void WebProgram::SetAutoplay(bool on) {
    if (!on) {
        m_player.reset();
        return;
    }
    // Turning the player on twice keeps the one already playing. A negative seed wraps around in
    // the cast: -1 becomes 4294967295.
    if (!m_player)
        m_player = std::make_unique<AutoPlayer>(uint32_t(m_options.seed.value_or(long(GameClock::Now()))));
}

void WebProgram::Start(bool storageReady) {
    if (!storageReady)
        std::fprintf(
            stderr,
            "pennow: this browser keeps nothing for the page; the game plays without lasting saves\n");
    // The takeover may have come while the storage was mounting. No host or platform has been made
    // yet, so there is nothing to undo.
    if (m_stopped) return;
    const std::string dataDir = DataDir();
    engine::FileUtils* files = engine::FileUtils::shared();
    files->setResourceRoot(kAssetsDir);
    files->setWritablePath(dataDir);
    // Has to be read before the game runs, because a save made by this run would create the same
    // file.
    m_storeExisted = engine::FileUtils::isRegularFile(dataDir + "/" + engine::KeyValueStore::kFileName);

    // Fixed and scripted runs keep their own time, so that they replay exactly and a script's
    // sleep can move it; a plain page follows the system clock.
    if (m_options.fixed || m_options.clock || !m_options.script.empty())
        GameClock::SetSimulated(m_options.clock ? *m_options.clock : int64_t(std::time(nullptr)));
    else
        GameClock::UseSystem();
    // The content folder is served beside the page, from the same origin.
    ContentServer::SetBaseURL(m_origin + "/content");
    AppMainBase::SetLaunchSeed(m_options.seed);
    // The page loaded one picture set, the one this screen draws (pennow-page.js chooses).
    AppMainBase::SetHdPictures(engine::FileUtils::isRegularFile(std::string(kAssetsDir) + "/hd/main.png"));

    WebHost::Config config;
    config.assetsDir = kAssetsDir;
    config.dataDir = dataDir;
    // A lang option wins over the browser's language tag, which is consulted only without one.
    config.language = m_options.language ? (*m_options.language == WebOptions::Language::Japanese
                                                ? WebHost::Language::Japanese
                                                : WebHost::Language::English)
                                         : WebHost::LanguageOfTag(m_browserLanguage);
    config.offline = m_options.offline;
    m_host = std::make_unique<WebHost>(config);
    if (!m_host->LoadProblems().empty())
        std::fprintf(stderr, "pennow: texts: %s", m_host->LoadProblems().c_str());
    // The bridge gets a bare pointer, and the notice sink below captures the same one. Both rely
    // on m_host staying in place as long as they may be used.
    HostBridge::SetCurrent(m_host.get());
    WebHost* host = m_host.get();
    CSettingsBase::SetNoticeSink([host](const CSettingsBase::SaveNotice& n) {
        using Kind = CSettingsBase::SaveNotice::Kind;
        switch (n.kind) {
        case Kind::SaveFailed:
            host->Note("save-failed", n.detail);
            break;
        case Kind::SetAside:
            host->Note("store-set-aside", n.path);
            break;
        case Kind::Restored:
            host->Note("restored", n.path);
            break;
        default:
            break;
        }
    });
    // Every completed save goes to the browser's storage at once, so a closed tab keeps it.
    engine::KeyValueStore::setFlushListener([](const std::string&) { engine::WebStorage::persist(); });

    if (!m_options.script.empty()) {
        const std::string path = std::string(kScriptsDir) + "/" + m_options.script;
        // A script that fails to parse leaves m_script empty, so no runner is made. The clock
        // stays simulated and the save folder stays the test one, because both follow the option
        // and not the parsed script.
        InputScript::Parse s = InputScript::FromFile(path);
        if (s.script)
            m_script = std::move(s.script);
        else
            std::fprintf(stderr, "pennow: script %s: %s; playing without it\n", m_options.script.c_str(),
                         s.error.c_str());
    }

    engine::WebPlatformOptions p;
    p.fixedStep = m_options.fixed;
    p.fast = m_options.fast;
    p.width = m_options.width;
    p.height = m_options.height;
    m_app = std::make_unique<AppMain>();
    m_platform = std::make_unique<engine::WebPlatform>(p);
    // If the platform does not open, the chain ends here: no runner, no player and no frames.
    if (!m_platform->open()) return;
    if (m_script) m_runner = std::make_unique<ScriptRunner>(*m_script, *m_platform, m_app->AsApplication());
    // Must follow the clock's setup above, since without a seed option the player is seeded from
    // GameClock.
    SetAutoplay(m_options.autoplay);

    // The browser loads the texts' faces on its own time; the first text waits for them.
    engine::FontRasterizer::shared()->addFontConfigFile(files->fullPathForFilename(kFontRules));
    WaitForFonts(0);
}

void WebProgram::WaitForFonts(int waitedMs) {
    // The count grows by 50 a round whatever time really passed, so the limit is 100 delays: 0,
    // 50, 100 and so on, until 5000 launches with or without the fonts.
    if (!engine::WebFontRasterizer::fontsReady() && waitedMs < kFontWaitMs) {
        // The call takes a plain function pointer, so the lambda cannot capture `this`. The new
        // count travels as an integer inside the pointer argument; it is not an address, and
        // nothing has to be freed.
        emscripten_async_call([](void* ms) { s_program->WaitForFonts(int(intptr_t(ms))); },
                              reinterpret_cast<void*>(intptr_t(waitedMs + 50)), 50);
        return;
    }
    if (!engine::WebFontRasterizer::fontsReady())
        std::fprintf(stderr, "pennow: the texts' fonts did not load in %d s; the browser's own are used\n",
                     kFontWaitMs / 1000);
    Launch();
}

void WebProgram::HandOver() {
    // Set first, so that a Start or Launch still waiting for its callback finds it and does
    // nothing.
    m_stopped = true;
    // The background saves the game, as a hidden page does; the store's last copy follows.
    if (m_platform) m_platform->stop();
    // Comes after stop(), so that the store is still held while the game is being saved.
    engine::WebStorage::release();
}

void WebProgram::Launch() {
    // The takeover may also come during the wait for the fonts.
    if (m_stopped) return;
    auto beforeFrame = [this](uint64_t frame) {
        using Go = engine::WebPlatform::FrameGo;
        if (m_options.fixed) {
            // Read anew each time, so SetHold can move or lift the hold while the game runs. With
            // >=, a hold set behind the current frame stops at once. Both waits come before the
            // clock advances, so a held frame adds no time.
            if (m_options.hold && frame >= *m_options.hold) return Go::Wait;
            // As a headless desktop run does: every answer to a request sent in the frame before
            // is delivered before this frame, whatever the server's timing (the client's time-outs
            // bound the wait).
            if (!engine::HttpClient::waitForRequests(std::chrono::milliseconds(0))) return Go::Wait;
            // Frame 0 runs at the clock's starting time; with steps of 1/60 s, frame 60 begins one
            // second later.
            if (frame > 0) GameClock::Advance(m_platform->options().dt);
        } else {
            const double now = emscripten_get_now();
            // m_lastMs starts at -1, so the first frame only notes the time. If the next comes 16
            // ms later, the clock advances by 0.016 s.
            if (m_lastMs >= 0) GameClock::Advance((now - m_lastMs) / 1000.0);
            m_lastMs = now;
        }
        // The script acts after the clock has moved and before the built-in player; when it ends
        // the run, the player takes no step.
        if (m_runner && !m_runner->RunFrame(frame)) return Go::End;
        if (m_player) m_player->Step();
        return Go::Run;
    };
    m_platform->start(m_app->AsApplication(), beforeFrame, [] {
        engine::WebStorage::persist();
        std::printf("pennow: the game has ended; reload the page to play again\n");
    });
}
