// The web page's program: reads the address's options, waits for the saved game to come out of
// the browser's storage, sets up the clock, the seed, the files and the web host, and starts the
// game's frames on the page. Lives until the page is closed.
#pragma once

#include "host/common/InputScript.h"
#include "host/web/WebOptions.h"

#include <memory>
#include <optional>
#include <string>

class AppMain;
class AutoPlayer;
class ScriptRunner;
class WebHost;
namespace engine {
class WebPlatform;
}

class WebProgram {
public:
    // The page's lasting folder (IndexedDB), the one of runs with test options (a store of their
    // own, so they never touch the player's save), and the packed assets.
    static constexpr const char* kDataDir = "/pennow";
    static constexpr const char* kDebugDataDir = "/pennow-debug";
    static constexpr const char* kAssetsDir = "/assets";
    // Where the page puts a fetched script before the program starts.
    static constexpr const char* kScriptsDir = "/scripts";

    // Called by main(): parses `query` and `origin`, mounts the storage, and starts the game
    // once the saved game is read.
    static void Main(const std::string& query, const std::string& origin, const std::string& browserLanguage);
    static WebProgram* Current();

    engine::WebPlatform* Platform() const { return m_platform.get(); }
    WebHost* Host() const { return m_host.get(); }
    const WebOptions& Options() const { return m_options; }
    // Holding before a frame (fixed steps only); none runs on.
    void SetHold(std::optional<uint64_t> frame) { m_options.hold = frame; }
    void SetAutoplay(bool on);
    bool StoreExistedAtStart() const { return m_storeExisted; }

    ~WebProgram();

private:
    WebProgram(WebOptions options, std::string origin, std::string browserLanguage);
    void Start(bool storageReady);
    // Polls until the browser loaded the font files (or gave up), then launches.
    void WaitForFonts(int waitedMs);
    void Launch();
    // Another tab takes the game over: save, stop the frames, let it have the store.
    void HandOver();
    const char* DataDir() const { return m_options.Debug() ? kDebugDataDir : kDataDir; }

    WebOptions m_options;
    std::string m_origin;
    std::string m_browserLanguage;
    std::optional<InputScript> m_script;
    std::unique_ptr<WebHost> m_host;
    std::unique_ptr<AppMain> m_app;
    std::unique_ptr<engine::WebPlatform> m_platform;
    std::unique_ptr<ScriptRunner> m_runner;
    std::unique_ptr<AutoPlayer> m_player;
    double m_lastMs = -1;
    bool m_storeExisted = false;
    bool m_stopped = false; // handed over to another tab: the game does not start or run here
};
