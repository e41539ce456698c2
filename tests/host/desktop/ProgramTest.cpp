// The built pennow program run end to end, headless: the launch sequence on screen, the data
// directory after the way out, scripted input, the quit question, and the exit codes.
#include "engine/render/Image.h"
#include "tests/engine/services/HttpTestServer.h"
#include "tests/host/desktop/TempDir.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

extern char** environ;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs pennow with `args` (no shell), its output kept in files of `dir`; `env` ("NAME=VALUE")
// replaces those variables of the test's environment. A `launcher` (a program and its arguments)
// runs pennow in its turn.
RunResult Pennow(const TempDir& dir, std::vector<std::string> args, std::vector<std::string> env = {},
                 std::vector<std::string> launcher = {}) {
    args.insert(args.begin(), PENNOW_EXE);
    args.insert(args.begin(), launcher.begin(), launcher.end());
    const std::string program = args.front();
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The sanitized program must know about the font library's caches kept until exit.
    setenv("LSAN_OPTIONS", "suppressions=" PENNOW_SOURCE_DIR "/tests/lsan.supp", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        bool replaced = false;
        for (const std::string& mine : env)
            replaced = replaced || entry.substr(0, entry.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
        if (!replaced) envp.push_back(*e);
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    RunResult run;
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    run.out = TempDir::Read(out);
    run.err = TempDir::Read(err);
    return run;
}

// Files the program writes may grow no larger than `bytes`, as on a nearly full disk. Unless
// `keepSignal`, SIGXFSZ is ignored for the child (an ignored signal stays ignored), so that what
// is seen is the failed write alone.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes, bool keepSignal = false) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = ::signal(SIGXFSZ, keepSignal ? SIG_DFL : SIG_IGN);
        struct rlimit tiny = m_old;
        tiny.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

const engine::Image& Splash() {
    static const engine::Image splash =
        engine::Image::load(PENNOW_ASSETS_DIR "/hd/Default.png").value_or(engine::Image());
    return splash;
}

// How a saved frame compares with the splash: the best k for frame = k x splash over a grid of
// points (the cross-fade goes through black, so every stage of it is such a picture) and the
// largest channel difference left over.
struct SplashFit {
    double k = 0;
    int worst = 0;
};

SplashFit FitSplash(const engine::Image& frame) {
    const engine::Image& s = Splash();
    double sf = 0, ss = 0;
    std::vector<std::pair<const uint8_t*, const uint8_t*>> points;
    for (int gy = 1; gy < 16; ++gy)
        for (int gx = 1; gx < 10; ++gx) {
            int x = gx * 64 + 7, y = gy * 60 - 13;
            points.emplace_back(frame.pixel(x, y), s.pixel(x, y));
        }
    for (auto [f, p] : points)
        for (int c = 0; c < 3; ++c) {
            sf += double(f[c]) * p[c];
            ss += double(p[c]) * p[c];
        }
    SplashFit fit;
    fit.k = ss > 0 ? sf / ss : 0;
    for (auto [f, p] : points)
        for (int c = 0; c < 3; ++c)
            fit.worst = std::max(fit.worst, int(std::lround(std::fabs(f[c] - fit.k * p[c]))));
    return fit;
}

engine::Image LoadFrame(const std::string& path) {
    std::optional<engine::Image> image = engine::Image::load(path);
    EXPECT_TRUE(image.has_value()) << path;
    return image.value_or(engine::Image());
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Splash().width, 640) << "the hd splash is built"; }
    TempDir dir;
};

// A window drawn by the GL ES 2 backend on an SDL GL ES context. SDL's offscreen video driver
// gives that context through Mesa's EGL without a display; the splash shows as the software
// renderer draws it. SDL unloads Mesa's driver at exit, so its allocations cannot be told from
// leaks: leak checking is off for this run.
TEST_F(ProgramTest, TheGles2RendererDrawsTheWindow) {
    const std::string script = dir / "shot.txt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "3 screenshot %s\n", (dir / "gl.png").c_str());
        std::fclose(f);
    }
    RunResult run =
        Pennow(dir, {"--renderer", "gles2", "--frames", "4", "--script", script, "--data-dir", dir / "data"},
               {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("pennow: drawing with OpenGL ES "), std::string::npos) << run.err;
    engine::Image frame = LoadFrame(dir / "gl.png");
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 960);
    SplashFit fit = FitSplash(frame);
    EXPECT_NEAR(fit.k, 1.0, 0.01);
    EXPECT_LE(fit.worst, 3);
}

enum class Stage { Splash, CrossFade, Room };

struct LaunchCase {
    const char* frames;
    Stage stage;
};

TEST_F(ProgramTest, TheLaunchShowsTheSplashThenCrossFadesThroughBlackIntoTheRoom) {
    // 0.5 s of splash, a frame each for the loading picture, the preload and the change, then a
    // 0.5 s cross-fade: at 60 frames a second the splash darkens from about frame 35 to 49, and
    // the room comes up out of black until frame 64.
    const LaunchCase cases[] = {{"10", Stage::Splash},
                                {"28", Stage::Splash},
                                {"40", Stage::CrossFade},
                                {"44", Stage::CrossFade},
                                {"120", Stage::Room}};
    for (const LaunchCase& c : cases) {
        RunResult run = Pennow(dir, {"--headless", "--frames", c.frames, "--screenshot", dir / "out.png",
                                     "--data-dir", dir / "data"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        engine::Image frame = LoadFrame(dir / "out.png");
        ASSERT_EQ(frame.width, 640);
        ASSERT_EQ(frame.height, 960);
        SplashFit fit = FitSplash(frame);
        switch (c.stage) {
        case Stage::Splash:
            EXPECT_NEAR(fit.k, 1.0, 0.01) << c.frames;
            EXPECT_LE(fit.worst, 3) << c.frames;
            break;
        case Stage::CrossFade:
            EXPECT_GT(fit.k, 0.05) << c.frames;
            EXPECT_LT(fit.k, 0.95) << c.frames;
            EXPECT_LE(fit.worst, 6) << c.frames << " is a darkened splash";
            break;
        case Stage::Room:
            // No longer the splash at any brightness: black, or the room's own picture.
            EXPECT_TRUE(fit.k < 0.05 || fit.worst > 40) << "k " << fit.k << " worst " << fit.worst;
            break;
        }
    }
}

TEST_F(ProgramTest, TheLoadingPictureSitsAtTheBottomRightBeforeTheFade) {
    RunResult run = Pennow(
        dir, {"--headless", "--frames", "33", "--screenshot", dir / "out.png", "--data-dir", dir / "d"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    engine::Image frame = LoadFrame(dir / "out.png");
    engine::Image loading =
        engine::Image::load(PENNOW_ASSETS_DIR "/hd/loading.png").value_or(engine::Image());
    ASSERT_EQ(loading.width, 80);
    // Its top-left corner at (width - 82, 20) points, drawn twice as large with each texel a
    // 2 x 2 pixel block: pixels (476, 920) to (636, 960).
    int opaque = 0;
    for (int ty = 0; ty < loading.height; ++ty)
        for (int tx = 0; tx < loading.width; ++tx) {
            const uint8_t* t = loading.pixel(tx, ty);
            if (t[3] != 255) continue;
            ++opaque;
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(frame.pixel(476 + 2 * tx + 1, 920 + 2 * ty + 1)[c], t[c], 3) << tx << "," << ty;
        }
    ASSERT_GT(opaque, 0);
    EXPECT_LE(FitSplash(frame).worst, 3) << "elsewhere still the splash";
}

TEST_F(ProgramTest, TheWayOutSavesAndBacksTheStoreUp) {
    RunResult run = Pennow(dir, {"--headless", "--frames", "120", "--data-dir", dir / "data", "--seed", "7"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Init Random = "), std::string::npos);
    const std::string store = TempDir::Read(dir / "data/UserDefault.xml");
    EXPECT_FALSE(store.empty());
    EXPECT_EQ(TempDir::Read(dir / "data/backup/UserDefault.xml"), store);
    // The same seed and clock give the same launch.
    RunResult again =
        Pennow(dir, {"--headless", "--frames", "1", "--data-dir", dir / "other", "--seed", "7"});
    EXPECT_EQ(again.out.substr(0, again.out.find('\n')), run.out.substr(0, run.out.find('\n')));
}

// The start-up benchmark times a run up to this line, so it must come after the last frame and
// before the way out's save.
TEST_F(ProgramTest, TheLastFrameIsLoggedOnceBeforeTheWayOutSaves) {
    RunResult run = Pennow(dir, {"--headless", "--frames", "120", "--data-dir", dir / "data",
                                 "--log-last-frame", "--log-saves"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.err, "pennow: ran 120 frames\n"), 1u) << run.err;
    const size_t mark = run.err.find("pennow: ran 120 frames");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_NE(run.err.find("pennow: save-log saved ", mark), std::string::npos) << run.err;
    RunResult quiet = Pennow(dir, {"--headless", "--frames", "5", "--data-dir", dir / "data"});
    EXPECT_EQ(quiet.err.find("pennow: ran "), std::string::npos) << quiet.err;
}

TEST_F(ProgramTest, ASaveThatCannotBeWrittenIsHeardAndTheExitCodeSaysSo) {
    // The data directory is a file: nothing can be saved, and the game plays on to its last frame.
    TempDir::Write(dir / "data", "a file");
    RunResult run = Pennow(dir, {"--headless", "--frames", "240", "--data-dir", dir / "data", "--log-host",
                                 "--screenshot", dir / "last.png"});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    const size_t lines = Count(run.err, "pennow: the game could not be saved (");
    EXPECT_GE(lines, 1u) << run.err;
    EXPECT_EQ(Count(run.err, R"({"event":"save-failed","note":)"), lines) << run.err;
    EXPECT_EQ(LoadFrame(dir / "last.png").width, 640) << "the run went on";
    EXPECT_EQ(TempDir::Read(dir / "data"), "a file");
}

TEST_F(ProgramTest, ALostStoreComesBackFromTheBackupCopyAndSaysSo) {
    RunResult first =
        Pennow(dir, {"--headless", "--frames", "120", "--data-dir", dir / "data", "--seed", "3"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::filesystem::remove(dir / "data/UserDefault.xml");
    RunResult second =
        Pennow(dir, {"--headless", "--frames", "1", "--data-dir", dir / "data", "--log-host", "--log-saves"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Count(second.err, "pennow: the game was restored from "), 1u) << second.err;
    EXPECT_NE(second.err.find(R"({"event":"restored",)"), std::string::npos) << second.err;
    ASSERT_NE(second.err.find("pennow: save-log loaded "), std::string::npos) << second.err;
    EXPECT_EQ(second.err.find("pennow: save-log loaded none"), std::string::npos) << second.err;

    // An unreadable store is moved aside, said once, and the backup copy stands in for it.
    TempDir::Write(dir / "data/UserDefault.xml", "<userDefault><entry key=");
    RunResult third = Pennow(dir, {"--headless", "--frames", "1", "--data-dir", dir / "data"});
    ASSERT_EQ(third.exitCode, 0) << third.err;
    EXPECT_EQ(Count(third.err, "pennow: the save store could not be read; it was moved to "), 1u)
        << third.err;
    EXPECT_EQ(Count(third.err, "pennow: the game was restored from "), 1u) << third.err;
}

TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenWholeExitsOneAndLeavesNoHalfPicture) {
    TempDir::Write(dir / "s.txt", "5 screenshot " + (dir / "scripted.png") + "\n10 quit\n");
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--frames", "20", "--data-dir", dir / "d1", "--screenshot", dir / "last.png"},
        {"--headless", "--script", dir / "s.txt", "--data-dir", dir / "d2"},
    };
    for (const auto& args : runs) {
        RunResult run;
        {
            FileSizeLimit limit(2000);
            run = Pennow(dir, args);
        }
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "last.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "scripted.png"));
}

// A picture's target that exists and is not a regular file (a FIFO, a device node, made in the
// test's folder) is refused with exit 1 before anything runs: it stays what it was, nothing is
// written beside it and the game does not start.
TEST_F(ProgramTest, AScreenshotOntoAFifoOrADeviceIsRefusedBeforeAnythingIsWritten) {
    const std::string fifo = dir / "fifo", device = dir / "null";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (!haveDevice)
        std::printf("no device node case: mknod is not permitted here (%s)\n", std::strerror(errno));
    struct Target {
        std::string path;
        mode_t type;
    };
    std::vector<Target> targets = {{fifo, S_IFIFO}};
    if (haveDevice) targets.push_back({device, S_IFCHR});
    for (const Target& t : targets) {
        TempDir::Write(dir / "s.txt", "5 screenshot " + t.path + "\n10 quit\n");
        const std::vector<std::vector<std::string>> runs = {
            {"--headless", "--frames", "20", "--data-dir", dir / "data", "--screenshot", t.path},
            {"--headless", "--script", dir / "s.txt", "--data-dir", dir / "data"},
        };
        for (const auto& args : runs) {
            RunResult run = Pennow(dir, args);
            EXPECT_EQ(run.exitCode, 1) << t.path << ": " << run.err;
            EXPECT_NE(run.err.find("cannot write " + t.path + ": it exists and is not a regular file"),
                      std::string::npos)
                << run.err;
            struct stat st {};
            ASSERT_EQ(::lstat(t.path.c_str(), &st), 0) << t.path;
            EXPECT_EQ(st.st_mode & S_IFMT, t.type) << t.path;
            EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "the game never started";
        }
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"fifo", "s.txt", "stderr.txt", "stdout.txt"};
    if (haveDevice) expected.insert(expected.begin() + 1, "null");
    EXPECT_EQ(names, expected);
}

// As `prlimit --fsize` runs it: the limit's SIGXFSZ does not end the game; the save fails, is
// said as a full disk is, and the exit code says the last save was not written.
TEST_F(ProgramTest, AFileSizeLimitFailsTheSaveInsteadOfKillingTheGame) {
    RunResult run;
    {
        FileSizeLimit limit(2000, true);
        run = Pennow(dir, {"--headless", "--frames", "120", "--offline", "--data-dir", dir / "data"});
    }
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("pennow: the game could not be saved ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("File too large); playing on"), std::string::npos) << run.err;
}

TEST_F(ProgramTest, AFullDiskAndAStoreThatIsAFolderKeepTheLastGoodSave) {
    RunResult first = Pennow(dir, {"--headless", "--autoplay", "--frames", "600", "--seed", "2", "--offline",
                                   "--data-dir", dir / "data"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string good = TempDir::Read(dir / "data/UserDefault.xml");
    ASSERT_FALSE(good.empty());

    // A full disk: every save of the next run fails; it says so, plays on, and the store stays.
    RunResult full;
    {
        FileSizeLimit limit(4096);
        full = Pennow(dir, {"--headless", "--autoplay", "--frames", "600", "--seed", "3", "--offline",
                            "--data-dir", dir / "data"});
    }
    EXPECT_EQ(full.exitCode, 3) << full.err;
    EXPECT_GE(Count(full.err, "pennow: the game could not be saved ("), 1u) << full.err;
    EXPECT_EQ(TempDir::Read(dir / "data/UserDefault.xml"), good);
    EXPECT_EQ(TempDir::Read(dir / "data/backup/UserDefault.xml"), good);

    // The store replaced by a folder: it is set aside, never read, and the backup copy comes back.
    std::filesystem::remove(dir / "data/UserDefault.xml");
    std::filesystem::create_directories(dir / "data/UserDefault.xml/inside");
    RunResult folder = Pennow(dir, {"--headless", "--frames", "60", "--offline", "--data-dir", dir / "data"});
    EXPECT_EQ(folder.exitCode, 0) << folder.err;
    EXPECT_EQ(Count(folder.err, "pennow: the save store could not be read; it was moved to "), 1u)
        << folder.err;
    EXPECT_EQ(Count(folder.err, "pennow: the game was restored from "), 1u) << folder.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "data/UserDefault.xml"));
    bool setAside = false;
    for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
        setAside = setAside || (e.is_directory() &&
                                e.path().filename().string().rfind("UserDefault.xml.corrupt-", 0) == 0);
    EXPECT_TRUE(setAside) << "the folder is kept, under another name";
}

// The digest of each "pennow: save-log KIND DIGEST" line, in order.
std::vector<std::string> SaveLog(const std::string& err, const std::string& kind) {
    std::vector<std::string> digests;
    const std::string mark = "pennow: save-log " + kind + " ";
    for (size_t at = err.find(mark); at != std::string::npos; at = err.find(mark, at + 1))
        digests.push_back(err.substr(at + mark.size(), err.find('\n', at) - at - mark.size()));
    return digests;
}

// A nearly full disk when the store is found unreadable: the player's big game cannot come back
// from backup/ and the small new game begun instead fits. That new game never replaces the copy,
// and the next start with room brings the player's game back.
TEST_F(ProgramTest, ABackupThatCannotComeBackOnAFullDiskComesBackAtTheNextStartWithRoom) {
    const std::string data = dir / "data";
    ASSERT_EQ(Pennow(dir, {"--headless", "--autoplay", "--frames", "2000", "--seed", "2", "--offline",
                           "--data-dir", data, "--clock", "1800000000"})
                  .exitCode,
              0);
    // An hour away fills the floor: a store of some 25 KB.
    TempDir::Write(dir / "away.txt", "100 background\n101 sleep 3600\n102 foreground\n");
    RunResult played = Pennow(dir, {"--headless", "--frames", "200", "--script", dir / "away.txt",
                                    "--offline", "--data-dir", data, "--clock", "1800100000", "--log-saves"});
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string good = TempDir::Read(data + "/UserDefault.xml");
    ASSERT_EQ(TempDir::Read(data + "/backup/UserDefault.xml"), good);
    const rlim_t limit = 16 << 10;
    ASSERT_GT(good.size(), limit);
    ASSERT_FALSE(SaveLog(played.err, "saved").empty());
    const std::string goodDigest = SaveLog(played.err, "saved").back();

    std::string damaged = good;
    damaged[damaged.find("<userDefault>") + 3] ^= 0x01;
    TempDir::Write(data + "/UserDefault.xml", damaged);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the start that found the damage" : "the next start, still full");
        RunResult full;
        {
            FileSizeLimit fsize(limit);
            full = Pennow(dir,
                          {"--headless", "--frames", "120", "--offline", "--data-dir", data, "--log-saves"});
        }
        // The new game's first save fits; its later ones, with a floor of items, may not.
        EXPECT_TRUE(full.exitCode == 0 || full.exitCode == 3) << full.err;
        EXPECT_EQ(Count(full.err, "pennow: the backup copy could not be restored ("), 1u) << full.err;
        if (run == 0) {
            EXPECT_GE(SaveLog(full.err, "saved").size(), 1u) << "the new game fits: " << full.err;
        }
        EXPECT_EQ(TempDir::Read(data + "/backup/UserDefault.xml"), good);
        EXPECT_TRUE(std::filesystem::exists(data + "/UserDefault.xml.restore-pending"));
    }
    RunResult room =
        Pennow(dir, {"--headless", "--frames", "120", "--offline", "--data-dir", data, "--log-saves"});
    EXPECT_EQ(room.exitCode, 0) << room.err;
    EXPECT_EQ(Count(room.err, "pennow: the game was restored from the backup copy"), 1u) << room.err;
    EXPECT_EQ(Count(room.err, "pennow: the game begun without the saved one was moved to "), 1u) << room.err;
    EXPECT_EQ(SaveLog(room.err, "loaded"), std::vector<std::string>{goodDigest}) << room.err;
    EXPECT_FALSE(std::filesystem::exists(data + "/UserDefault.xml.restore-pending"));
    EXPECT_EQ(TempDir::Read(data + "/backup/UserDefault.xml"), TempDir::Read(data + "/UserDefault.xml"));
}

// backup/ as a file, or its copy as a folder: every save says in one line that the copy was not
// made, and the game itself is saved.
TEST_F(ProgramTest, ABackupThatCannotBeWrittenSaysSoOnEverySave) {
    for (const bool asFile : {true, false}) {
        SCOPED_TRACE(asFile ? "backup/ is a file" : "backup/UserDefault.xml is a folder");
        const std::string data = dir / (asFile ? "file" : "folder");
        if (asFile)
            TempDir::Write(data + "/backup", "not a folder");
        else
            std::filesystem::create_directories(data + "/backup/UserDefault.xml/inside");
        RunResult run =
            Pennow(dir, {"--headless", "--frames", "120", "--offline", "--data-dir", data, "--log-saves"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const size_t saves = SaveLog(run.err, "saved").size();
        EXPECT_GE(saves, 2u) << run.err;
        EXPECT_EQ(Count(run.err, "pennow: the backup copy could not be saved ("), saves) << run.err;
        // On the first start the copy is also looked for, and a folder in its place is reported.
        const size_t lookedFor = asFile ? 0 : 1;
        EXPECT_EQ(Count(run.err, "pennow: the backup copy could not be read ("), lookedFor) << run.err;
        EXPECT_EQ(Count(run.err, "\n"), 1 + saves * 3 + lookedFor) << "nothing else said: " << run.err;
        EXPECT_TRUE(std::filesystem::is_regular_file(data + "/UserDefault.xml"));
        if (asFile) {
            EXPECT_EQ(TempDir::Read(data + "/backup"), "not a folder");
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(data + "/backup/UserDefault.xml/inside"));
        }
    }
}

TEST_F(ProgramTest, AReadOnlyDataDirectoryKeepsTheLastGoodSave) {
    // Root passes every permission check: as root the program runs without the capabilities that
    // let it (util-linux's setpriv), as the directory's owner without them would.
    std::vector<std::string> launcher;
    if (::geteuid() == 0) {
        if (!std::filesystem::exists("/usr/bin/setpriv"))
            GTEST_SKIP() << "as root, this needs /usr/bin/setpriv";
        launcher = {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner"};
    }
    const std::filesystem::path data = dir / "data";
    RunResult first = Pennow(
        dir, {"--headless", "--autoplay", "--frames", "600", "--seed", "2", "--offline", "--data-dir", data});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string good = TempDir::Read(data / "UserDefault.xml");
    ASSERT_FALSE(good.empty());

    using std::filesystem::perms;
    auto setWritable = [&](bool writable) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(data))
            std::filesystem::permissions(e.path(), perms::owner_write,
                                         writable ? std::filesystem::perm_options::add
                                                  : std::filesystem::perm_options::remove);
        std::filesystem::permissions(data, perms::owner_write,
                                     writable ? std::filesystem::perm_options::add
                                              : std::filesystem::perm_options::remove);
    };
    setWritable(false);
    RunResult locked = Pennow(dir,
                              {"--headless", "--autoplay", "--frames", "600", "--seed", "3", "--offline",
                               "--log-saves", "--data-dir", data},
                              {}, launcher);
    setWritable(true);
    // It loads the save, says that every save fails and why, plays on, and leaves every file alone.
    EXPECT_EQ(locked.exitCode, 3) << locked.err;
    EXPECT_EQ(Count(locked.err, "pennow: save-log loaded "), 1u) << locked.err;
    EXPECT_GE(Count(locked.err, "pennow: the game could not be saved (cannot create "), 1u) << locked.err;
    EXPECT_EQ(Count(locked.err, "Permission denied); playing on\n"),
              Count(locked.err, "pennow: the game could not be saved ("))
        << locked.err;
    EXPECT_EQ(Count(locked.err, "could not be read"), 0u) << locked.err;
    EXPECT_EQ(TempDir::Read(data / "UserDefault.xml"), good);
    EXPECT_EQ(TempDir::Read(data / "backup/UserDefault.xml"), good);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"UserDefault.xml", "backup", "caches"}));
}

// Starts pennow with `args` (no shell); stdout goes nowhere, stderr to `err` or, when `err` is
// empty, to `errFd`.
pid_t Spawn(std::vector<std::string> args, const std::string& err, int errFd = -1) {
    args.insert(args.begin(), PENNOW_EXE);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (err.empty())
        posix_spawn_file_actions_adddup2(&files, errFd, 2);
    else
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, PENNOW_EXE, &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// The child's wait status, or nullopt (and the child killed) when it has not ended in 30 s.
std::optional<int> WaitFor(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 600; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        ::usleep(50000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
}

// Every signal that ends a run ends it as closing the window does, headless and in a window: the
// game saves on its way out and the exit code is 0. The runs go side by side to keep this quick.
TEST_F(ProgramTest, EachStopSignalSavesAndEndsTheRunHeadlessAndInAWindow) {
    struct Run {
        int signal;
        bool headless;
        std::string name, ready, err;
        pid_t pid = -1;
    };
    const std::pair<int, const char*> signals[] = {{SIGTERM, "TERM"}, {SIGINT, "INT"},   {SIGHUP, "HUP"},
                                                   {SIGPIPE, "PIPE"}, {SIGQUIT, "QUIT"}, {SIGUSR1, "USR1"}};
    std::vector<Run> runs;
    for (bool headless : {true, false})
        for (auto [signal, name] : signals) {
            Run r{signal, headless, std::string(name) + (headless ? "-headless" : "-window"), {}, {}};
            r.ready = dir / (r.name + ".png");
            r.err = dir / (r.name + ".txt");
            // Past the launch (a loaded machine may take seconds to get there): the picture of
            // frame 60 is written once that frame has run.
            TempDir::Write(dir / (r.name + ".script"), "60 screenshot " + r.ready + "\n");
            std::vector<std::string> args = {"--frames",   "100000000",   "--data-dir",
                                             dir / r.name, "--log-saves", "--size",
                                             "160x240",    "--script",    dir / (r.name + ".script")};
            if (headless) args.insert(args.begin(), "--headless");
            r.pid = Spawn(args, r.err);
            ASSERT_GT(r.pid, 0);
            runs.push_back(r);
        }
    for (Run& r : runs) {
        for (int i = 0; i < 1200 && !std::filesystem::exists(r.ready); ++i)
            ::usleep(50000);
        EXPECT_TRUE(std::filesystem::exists(r.ready)) << r.name << ": " << TempDir::Read(r.err);
        ::kill(r.pid, r.signal);
    }
    for (Run& r : runs) {
        std::optional<int> status = WaitFor(r.pid);
        ASSERT_TRUE(status.has_value()) << r.name << " did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << r.name << ": status " << *status << (WIFSIGNALED(*status) ? " (killed)" : "");
        const std::string log = TempDir::Read(r.err);
        EXPECT_GE(Count(log, "save-log saved"), 2u) << r.name << ", saved on the way out: " << log;
    }
}

// `pennow --log-host ... 2>&1 | head -2`: the reader goes away and the run saves and ends as on
// SIGTERM (exit 0), instead of dying of the broken pipe before its first save.
TEST_F(ProgramTest, AClosedLogPipeSavesAndEndsTheRun) {
    int fds[2];
    // Close-on-exec, so that the reading end is the test's alone.
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    pid_t pid = Spawn({"--headless", "--autoplay", "--seed", "5", "--frames", "100000000", "--offline",
                       "--log-host", "--data-dir", dir / "data"},
                      "", fds[1]);
    ::close(fds[1]);
    ASSERT_GT(pid, 0);
    // Two lines, as head -2 reads them, then the reader is gone.
    std::string read;
    char c = 0;
    while (Count(read, "\n") < 2 && ::read(fds[0], &c, 1) == 1)
        read += c;
    ::close(fds[0]);
    std::optional<int> status = WaitFor(pid);
    ASSERT_TRUE(status.has_value()) << "the run did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "status " << *status << (WIFSIGNALED(*status) ? " (killed)" : "");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "data/UserDefault.xml")) << "saved on the way out";
}

struct ScriptCase {
    const char* script;
    const char* complaint; // expected on stderr; nullptr: none
};

TEST_F(ProgramTest, AScriptTapsGoesAwaySleepsAndQuits) {
    const ScriptCase cases[] = {
        {"# splash, a tap, time away, back again, out\n"
         "10 screenshot SHOT\n"
         "90 tap 160 240\n"
         "120 background\n"
         "121 sleep 3600\n"
         "122 foreground\n"
         "130 quit\n",
         nullptr},
        {"10 screenshot SHOT\n20 sleep 5\n30 quit\n",
         "line 2 (frame 20): sleep only while in the background"},
    };
    for (const ScriptCase& c : cases) {
        std::string text = c.script;
        const std::string shot = dir / "shot.png";
        text.replace(text.find("SHOT"), 4, shot);
        TempDir::Write(dir / "s.txt", text);
        RunResult run = Pennow(dir, {"--headless", "--script", dir / "s.txt", "--data-dir", dir / "data",
                                     "--screenshot", dir / "last.png"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        if (c.complaint)
            EXPECT_NE(run.err.find(c.complaint), std::string::npos) << run.err;
        else
            EXPECT_EQ(run.err.find("pennow:"), std::string::npos) << run.err;
        EXPECT_LE(FitSplash(LoadFrame(shot)).worst, 3) << "frame 10 shows the splash";
        EXPECT_EQ(LoadFrame(dir / "last.png").width, 640);
    }
}

TEST_F(ProgramTest, TheBackKeyAsksToQuitAndAHeadlessYesEndsTheRunAtOnce) {
    TempDir::Write(dir / "s.txt", "20 back\n");
    RunResult run = Pennow(dir, {"--headless", "--frames", "600", "--script", dir / "s.txt", "--log-host",
                                 "--data-dir", dir / "data", "--screenshot", dir / "last.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(
                  R"("method":"ShowQuitMessageBox","signature":"()V","args":[],"result":null,"note":"yes")"),
              std::string::npos)
        << run.err;
    // Had the run gone on to frame 600 the splash would be long gone.
    EXPECT_LE(FitSplash(LoadFrame(dir / "last.png")).worst, 3);
    EXPECT_TRUE(std::filesystem::exists(dir / "data/UserDefault.xml"));
}

TEST_F(ProgramTest, AScriptedTapLandsAtItsDesignPointAndLiftsTheNextFrame) {
    // The demo's follower disc jumps to a touch; lifting the touch cross-fades to its second scene.
    TempDir::Write(dir / "s.txt", "30 tap 160 60\n"
                                  "31 screenshot " +
                                      (dir / "down.png") +
                                      "\n"
                                      "41 screenshot " +
                                      (dir / "lifted.png") + "\n42 quit\n");
    RunResult run = Pennow(dir, {"--demo", "--headless", "--script", dir / "s.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    engine::Image down = LoadFrame(dir / "down.png"), lifted = LoadFrame(dir / "lifted.png");
    ASSERT_EQ(down.width, 640);
    // Design (160, 60) from the bottom left is pixel (320, 840) from the top left at twice the size.
    const uint8_t* disc = down.pixel(320, 840);
    const uint8_t* mirrored = down.pixel(320, 120);
    EXPECT_LT(disc[2], 170) << "the yellow disc, not the cream background";
    EXPECT_GT(mirrored[2], 200) << "nothing at the point mirrored top to bottom";
    // Ten frames after the lift the cross-fade through black has begun.
    EXPECT_LT(lifted.pixel(320, 120)[2] + 20, mirrored[2]);
}

struct ExitCase {
    std::vector<std::string> args;
    int exitCode;
    const char* says; // on stdout for 0, stderr otherwise
};

TEST_F(ProgramTest, HelpAndBadCommandLinesExitBeforeTheGameStarts) {
    TempDir::Write(dir / "bad.txt", "10 tap 1 2\n11 teleport 5 5\n");
    TempDir::Write(dir / "endless.txt", "10 tap 1 2\n");
    TempDir::Write(dir / "nul.txt", std::string("10 back\n20 screenshot a\0b.png\n30 quit\n", 38));
    const ExitCase cases[] = {
        {{"--help"}, 0, "--script FILE"},
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--headless", "--frames", "ten"}, 2, "--frames takes a whole number"},
        {{"--lang", "fr", "--headless", "--frames", "1"}, 2, "--lang takes en or ja"},
        {{"--headless", "--script", dir / "bad.txt"}, 2, "bad.txt: line 2: unknown command 'teleport'"},
        {{"--headless", "--script", dir / "endless.txt"}, 2, "needs a 'quit' line"},
        {{"--headless", "--script", dir / "missing.txt"}, 2, "cannot read the script"},
        {{"--headless", "--script", dir / "nul.txt"}, 2, "nul.txt: line 2: holds a NUL byte"},
        {{"--headless", "--frames", "5", "--dt", "0x1p-3"}, 2, "--dt takes seconds"},
        {{"--headless", "--frames", "5", "--server", "http://a b"}, 2, "--server takes"},
    };
    for (const ExitCase& c : cases) {
        RunResult run = Pennow(dir, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.says;
        EXPECT_NE((c.exitCode == 0 ? run.out : run.err).find(c.says), std::string::npos)
            << run.out << run.err;
        EXPECT_EQ(run.out.find("Init Random"), std::string::npos) << "the game never launched";
    }
}

// The built content served by a real loopback server: the requests reach it, the icons land in
// the caches directory, the banner is selected and rotated at the refresh, and the same seed and
// clock replay the same run whatever the server's timing.
TEST_F(ProgramTest, AHeadlessRunWithTheContentServerReplaysExactly) {
    HttpTestServer web;
    std::filesystem::copy(PENNOW_BINARY_DIR "/content", web.root().path(),
                          std::filesystem::copy_options::recursive);
    const std::vector<std::string> args = {"--headless", "--autoplay", "--seed",     "5",        "--clock",
                                           "1800000000", "--dt",       "0.1",        "--frames", "400",
                                           "--log-host", "--data-dir", dir / "data", "--server", web.url("")};
    std::vector<std::string> logs, stores;
    for (int run = 0; run < 2; ++run) {
        std::filesystem::remove_all(dir / "data");
        RunResult r = Pennow(dir, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Whether the silent audio device still had a channel free depends on real time.
        std::string log = r.err;
        const std::string busy = ",\"note\":\"not played (no such file, or every channel busy)\"";
        for (size_t at; (at = log.find(busy)) != std::string::npos;)
            log.erase(at, busy.size());
        logs.push_back(log);
        stores.push_back(TempDir::Read(dir / "data/UserDefault.xml"));
        for (const char* icon : {"app_icon_101.png", "app_icon_201.png", "app_icon_202.png"})
            EXPECT_EQ(TempDir::Read(dir / ("data/caches/app_info/" + std::string(icon))),
                      TempDir::Read(PENNOW_BINARY_DIR "/content/wendlow/app_info/" + std::string(icon)))
                << icon;
    }
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_EQ(stores[0], stores[1]);
    // The first selection, then the rotation 30 s on, as the served settings list them.
    const std::string& log = logs[0];
    size_t first =
        log.find("\"SelectViewAd\",\"signature\":\"(Ljava/lang/String;)V\",\"args\":[\"performEventAdMob\"]");
    ASSERT_NE(first, std::string::npos) << log.substr(0, 4000);
    EXPECT_NE(log.find("\"args\":[\"performEventHouseAd\"]", first), std::string::npos);
}

} // namespace
