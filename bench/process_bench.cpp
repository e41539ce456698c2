// Whole runs of the pennow program, each against its floor in the same run:
// - start-up to the first main-game frame (hd), timed to the end of that frame rather than to the
//   program's end, against SDL's start and the same pictures decoded by SDL_image (startup_floor);
// - a headless autoplayed year, logic only (nothing drawn, the data folder in memory so that the
//   disk's flush waits do not count): game time over real time; and the same year with the data
//   folder on disk, for comparison;
// - the peak memory of a headless year with all three atlases loaded, against the atlases' decoded
//   bytes (counters, in MB): the sampled peak of the process's own (anonymous) memory, which the
//   goal counts, and the resident peak with the shared libraries' pages (their share is sampled too:
//   mapped from files, the same for any program linking those libraries, and no change here moves it).
#include <benchmark/benchmark.h>

#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The frame by which the launch has cross-faded into the room: 0.5 s of splash, the preload, and
// the 0.5 s fade at 60 frames a second.
constexpr int kFirstRoomFrames = 70;
// 50,000 s of game time: about a year of the built-in player, talks, letters and free play.
constexpr int kYearFrames = 3000000;
const char* kRoomPictures[] = {"Default.png", "loading.png", "main.png", "main_char.png"};
const char* kAtlases[] = {"main.png", "main_char.png", "main_event_char.png"};

struct RunResult {
    double seconds = 0;
    long maxRssKb = 0;
    long maxAnonKb = 0; // sampled: the process's own memory, without the shared libraries' pages
    long maxFileKb = 0; // sampled: resident pages mapped from files (the libraries' code and data)
    int status = -1;
};

struct Resident {
    long rssKb = 0, anonKb = 0;
};

Resident ResidentKb(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/smaps_rollup").c_str(), "r");
    Resident r;
    if (!f) return r;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) r.rssKb = kb;
        if (std::sscanf(line, "Anonymous: %ld kB", &kb) == 1) r.anonKb = kb;
    }
    std::fclose(f);
    return r;
}

// `untilLine`: the time is taken when the program writes a line starting so on stderr (the end of
// its last frame), not when it ends, so its way out (a save, closing the audio device, which waits
// for SDL to drain it) is not counted as start-up.
RunResult Run(std::vector<std::string> args, bool sampleMemory = false, const char* untilLine = nullptr) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    int pipeFds[2] = {-1, -1};
    if (untilLine && ::pipe(pipeFds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    RunResult result;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    if (!spawned && pipeFds[0] >= 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
    }
    if (spawned) {
        std::optional<std::chrono::steady_clock::time_point> marked;
        if (untilLine && pipeFds[0] >= 0) {
            ::close(pipeFds[1]);
            std::FILE* err = ::fdopen(pipeFds[0], "r");
            char line[512];
            while (err && std::fgets(line, sizeof line, err))
                if (!marked && std::strncmp(line, untilLine, std::strlen(untilLine)) == 0)
                    marked = std::chrono::steady_clock::now();
            if (err) std::fclose(err);
        }
        struct rusage usage {};
        int status = 0;
        if (sampleMemory) {
            while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
                Resident now = ResidentKb(pid);
                result.maxAnonKb = std::max(result.maxAnonKb, now.anonKb);
                result.maxFileKb = std::max(result.maxFileKb, now.rssKb - now.anonKb);
                ::usleep(20000);
            }
        } else {
            ::wait4(pid, &status, 0, &usage);
        }
        result.seconds =
            std::chrono::duration<double>(marked.value_or(std::chrono::steady_clock::now()) - start).count();
        if (untilLine && !marked) status = -1;
        result.maxRssKb = usage.ru_maxrss;
        result.status = status;
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

std::string DataDir(const char* name,
                    const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    auto dir = parent / (std::string("pennow-process-bench-") + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A folder whose files live in memory (tmpfs), or the temporary folder when there is none.
std::filesystem::path MemoryFolder(bool& inMemory) {
    constexpr long kTmpfsMagic = 0x01021994;
    struct statfs fs {};
    inMemory =
        ::statfs("/dev/shm", &fs) == 0 && long(fs.f_type) == kTmpfsMagic && ::access("/dev/shm", W_OK) == 0;
    return inMemory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
}

std::vector<std::string> Game(const std::string& dataDir, int frames, const std::string& size) {
    return {PENNOW_BINARY, "--headless", "--frames",  std::to_string(frames),
            "--seed",      "3",          "--clock",   "1800000000",
            "--size",      size,         "--offline", "--data-dir",
            dataDir};
}

void StartupFloor(benchmark::State& state) {
    std::vector<std::string> args = {STARTUP_FLOOR_BINARY};
    for (const char* p : kRoomPictures)
        args.push_back(std::string(PENNOW_ASSETS_DIR) + "/hd/" + p);
    for (auto _ : state) {
        RunResult r = Run(args);
        if (r.status != 0) state.SkipWithError("startup_floor failed");
        state.SetIterationTime(r.seconds);
    }
}
BENCHMARK(StartupFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void StartupToRoom(benchmark::State& state) {
    for (auto _ : state) {
        // A first start each time, as after installing.
        auto args = Game(DataDir("startup"), kFirstRoomFrames, "640x960");
        args.push_back("--log-last-frame");
        RunResult r = Run(args, false, "pennow: ran ");
        if (r.status != 0) state.SkipWithError("pennow failed");
        state.SetIterationTime(r.seconds);
    }
}
BENCHMARK(StartupToRoom)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The median of the runs' speeds: one run slowed by the shared machine does not decide it.
void PlayYear(benchmark::State& state, bool dataInMemory) {
    bool inMemory = false;
    const std::filesystem::path parent =
        dataInMemory ? MemoryFolder(inMemory) : std::filesystem::temp_directory_path();
    std::vector<double> speeds;
    for (auto _ : state) {
        auto args = Game(DataDir(dataInMemory ? "play-memory" : "play-disk", parent), kYearFrames, "320x480");
        args.push_back("--autoplay");
        RunResult r = Run(args);
        if (r.status != 0) state.SkipWithError("pennow failed");
        state.SetIterationTime(r.seconds);
        speeds.push_back((kYearFrames / 60.0) / r.seconds);
    }
    std::sort(speeds.begin(), speeds.end());
    state.counters["game_over_real"] = speeds.empty() ? 0 : speeds[speeds.size() / 2];
    state.counters["data_in_memory"] = inMemory ? 1 : 0;
    std::filesystem::remove_all(
        parent / (std::string("pennow-process-bench-") + (dataInMemory ? "play-memory" : "play-disk")));
}

void PlayLogicOnly(benchmark::State& state) {
    PlayYear(state, true);
}
BENCHMARK(PlayLogicOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void PlayDataOnDisk(benchmark::State& state) {
    PlayYear(state, false);
}
BENCHMARK(PlayDataOnDisk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

double AtlasMegabytes(const std::string& dir) {
    double bytes = 0;
    for (const char* name : kAtlases)
        if (SDL_Surface* s = IMG_Load((dir + "/" + name).c_str())) {
            bytes += double(s->w) * s->h * 4;
            SDL_FreeSurface(s);
        }
    return bytes / 1e6;
}

void PeakMemoryYear(benchmark::State& state) {
    const bool hd = state.range(0) != 0;
    RunResult r;
    for (auto _ : state) {
        auto args = Game(DataDir("memory"), kYearFrames, hd ? "640x960" : "320x480");
        args.push_back("--autoplay");
        r = Run(args, true);
        if (r.status != 0) state.SkipWithError("pennow failed");
        state.SetIterationTime(r.seconds);
    }
    const double atlases = AtlasMegabytes(std::string(PENNOW_ASSETS_DIR) + (hd ? "/hd" : ""));
    state.counters["peak_MB"] = double(r.maxRssKb) / 1000.0;
    state.counters["peak_anon_MB"] = double(r.maxAnonKb) / 1000.0;
    state.counters["libraries_MB"] = double(r.maxFileKb) / 1000.0;
    state.counters["atlases_MB"] = atlases;
    state.counters["goal_MB"] = 1.2 * atlases + 10;
}
BENCHMARK(PeakMemoryYear)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
