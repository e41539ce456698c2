// Frames of the room while both downloads hang on a loopback server that trickles every answer
// one byte at a time (tests/support/fault_http_server.py), against the same frames with no server.
// The main thread must never wait on the network: the two cases should cost the same, and the
// counter max_frame_us shows the slowest frame of the run.
#include "BaselineReporter.h"
#include "BenchRoom.h"

#include "commonlib/AdMediationManager.h"
#include "commonlib/CAppInfoDownloadManager.h"
#include "commonlib/ContentServer.h"
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderBackend.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "game/CSettings.h"
#include "game/main/GameMainLayer.h"
#include "tests/support/FaultServerProcess.h"
#include "tests/support/RecordingHost.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The trickling server over a folder whose every download path answers one byte a second.
class TrickleServer {
public:
    TrickleServer()
        : m_root(MakeRoot()), m_process(PENNOW_SOURCE_DIR "/tests/support/fault_http_server.py", m_root) {}
    ~TrickleServer() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    std::string base() const { return m_process.base(); }

private:
    static std::string MakeRoot() {
        fs::path root = fs::temp_directory_path() / ("pennow-network-bench-" + std::to_string(::getpid()));
        fs::create_directories(root);
        std::ofstream(root / "_faults.json")
            << R"({"/wendlow/ad_info/bench_ad_info.plist": {"trickle": 1, "bytes": 4000},)"
            << R"( "/wendlow/app_info/app_info_list_old.txt": {"trickle": 1, "bytes": 4000},)"
            << R"( "/wendlow/app_info/app_info_list.txt": {"trickle": 1, "bytes": 4000}})";
        return root.string();
    }
    std::string m_root;
    FaultServerProcess m_process;
};

RecordingHost& Host() {
    static RecordingHost host;
    static bool set = [] {
        host.answers["IsInternetConnection"] = [](const HostCall&) { return HostResult::Bool(true); };
        host.answers["GetCachesPath"] = [](const HostCall&) {
            return HostResult::Text(engine::FileUtils::shared()->getWritablePath() + "/caches");
        };
        host.Strings({{"AdMediationFileName", "bench_ad_info.plist"}});
        host.AnswerVoid("PlayEffectAsync");
        host.AnswerVoid("SelectViewAd");
        host.Answer("IsInstalledApp", HostResult::Bool(false));
        return true;
    }();
    (void)set;
    return host;
}

void Boot() {
    static bool booted = false;
    if (booted) return;
    booted = true;
    Host();
    bench::BootHeadlessGame(1, fs::temp_directory_path() /
                                   ("pennow-network-bench-data-" + std::to_string(::getpid())));
    bench::RunFullRoom();
}

// Both managers start a cycle against `base` (none: nothing is requested), then frames are timed.
void Frames(benchmark::State& state, const std::string& base) {
    Boot();
    ContentServer::SetBaseURL(base);
    AdMediationManager::sharedAdMediationManager()->Init();
    CAppInfoDownloadManager::sharedAppInfoDownloadManager()->Init();
    engine::Director* d = engine::Director::shared();
    double slowest = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        d->mainLoop(1.0f / 60);
        double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, us);
        state.SetIterationTime(us / 1e6);
    }
    state.counters["max_frame_us"] = slowest;
}

void BM_FramesOffline(benchmark::State& state) {
    Frames(state, "");
}
BENCHMARK(BM_FramesOffline)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FramesTrickleServer(benchmark::State& state) {
    static TrickleServer server;
    if (server.base().empty()) {
        state.SkipWithError("the loopback server did not start");
        return;
    }
    Frames(state, server.base());
    state.counters["requests_in_flight"] = double(engine::HttpClient::shared()->pendingCount());
}
BENCHMARK(BM_FramesTrickleServer)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BaselineReporter reporter("BM_FramesOffline");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    engine::HttpClient::shutdown();
    benchmark::Shutdown();
    return 0;
}
