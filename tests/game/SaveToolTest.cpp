// pennow-save dump on stores written by the game: what it prints, its exit codes, and that it
// leaves the save and its directory as they were.
#include "SaveFixture.h"

#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <vector>

namespace {

// Each test saves a game in this process through SaveFixture, then starts the command-line tool as
// a child process and judges it by its exit code and standard output. The two sides share only
// files, so an edit made through Store() has to be flushed before the tool runs. RunTool collects
// the output, Dump parses it as JSON, and Snapshot records a directory's files for comparison
// before and after a run. SaveFixtureGame comes first in each test because it creates the store
// and sets the key code that later checks use.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs the tool with `args`; `env` entries are added to the environment.
ToolRun RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    // The pipe carries the child's standard output back to this process. If it can't be made, the
    // result keeps exit code -1 and empty text, which no test expects.
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::freopen("/dev/null", "w", stderr);
        // putenv keeps the pointer instead of copying the string. That holds here because the
        // child has its own copy of `env`, which lives until execv, and the test process's
        // environment stays unchanged.
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv = {const_cast<char*>(PENNOW_SAVE_TOOL)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        ::execv(PENNOW_SAVE_TOOL, argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    ToolRun run;
    char buffer[4096];
    ssize_t n;
    // Read to the end before waiting: a child with more output than the pipe holds would block on
    // writing while the parent blocked in waitpid. The end is seen only once no write end is open,
    // which is why the parent closed its own above.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        run.out.append(buffer, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A tool killed by a signal gives -1, so a crash can't pass for one of the expected codes 0, 1
    // or 2. A failed execv shows up as 127.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    // Keyed by name, so the order in which the directory is listed doesn't affect a comparison.
    // Subdirectories are not descended into.
    std::map<std::string, std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(dir))
        files[item.path().filename().string()] = SaveFixture::ReadFile(item.path().string());
    return files;
}

class SaveToolTest : public SaveFixture {
protected:
    // A played game, saved by the game itself.
    void SaveFixtureGame() {
        CSettings& s = Launch();
        s.m_timeAdRefreshTime = 45;
        s.m_getRank[5] = 17;
        s.m_month = 5;
        s.m_money = 1234;
        s.m_isNotice = false;
        s.AddSaveItemInfo(3, {123.9f, 45});
        s.AddSaveItemInfo(15, {10, 300});
        s.SetGetItemState(2, 1);
        s.SetGetCharState(8, 2);
        s.Save();
        // Taken after Save, since a save can change the key code.
        keyCode = s.GetKeyCode();
    }
    nlohmann::json Dump(const std::vector<std::string>& args) {
        ToolRun run = RunTool(args);
        EXPECT_EQ(run.exitCode, 0);
        // With exceptions off, text that isn't JSON comes back as a discarded value, which callers
        // can test with is_discarded().
        return nlohmann::json::parse(run.out, nullptr, false);
    }
    int keyCode = -1;
};

TEST_F(SaveToolTest, DumpsEveryFieldOfASave) {
    SaveFixtureGame();
    nlohmann::json j = Dump({"dump", "--data-dir", dir});
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["file"], StorePath());
    EXPECT_EQ(j["keyCode"], keyCode);
    EXPECT_EQ(j["common"]["m_settingSound"], 1);
    EXPECT_EQ(j["common"]["m_timeAdRefreshTime"], 45);
    EXPECT_EQ(j["common"]["m_waitPopupAdViewCount"], 6);
    EXPECT_EQ(j["common"]["m_getRank5"], 17);
    // The counts here and for "game" catch a field that is added or dropped without being named in
    // this test.
    EXPECT_EQ(j["common"].size(), 18u);
    EXPECT_EQ(j["game"]["m_month"], 5);
    EXPECT_EQ(j["game"]["m_money"], 1234);
    // A JSON false would not equal 0, so this also pins that the flag is printed as a number.
    EXPECT_EQ(j["game"]["m_isNotice"], 0);
    EXPECT_EQ(j["game"].size(), 10u);
    // Positions are saved as whole numbers with the fraction cut off, not rounded: 123.9 gives
    // 123.
    EXPECT_EQ(j["m_saveItemInfo"], nlohmann::json::parse(R"([{"type": 3, "pos.x": 123, "pos.y": 45},
                                                             {"type": 15, "pos.x": 10, "pos.y": 300}])"));
    std::vector<int> items(20, 0), chars(9, 0);
    items[2] = 1;
    chars[8] = 2;
    EXPECT_EQ(j["m_getItemState"], nlohmann::json(items));
    EXPECT_EQ(j["m_getCharState"], nlohmann::json(chars));
    // Every key the game wrote is accounted for.
    EXPECT_EQ(j["unknownKeys"], nlohmann::json::object());
    // A file named directly reads the same.
    nlohmann::json byFile = Dump({"dump", StorePath()});
    byFile.erase("file");
    j.erase("file");
    EXPECT_EQ(byFile, j);
}

TEST_F(SaveToolTest, NamesFailedChecksMissingEntriesAndUnknownKeys) {
    SaveFixtureGame();
    // Flipping the lowest bit of the stored number while leaving its separate check entry alone
    // makes the two disagree.
    Store()->setIntegerForKey(Key("m_money"), Store()->getIntegerForKey(Key("m_money")) ^ 1);
    // Only the value goes; its check entry stays behind, and must not be listed among the unknown
    // keys below.
    Store()->removeKey(Key("m_point"));
    Store()->removeKey(Key("m_getCharState_3"));
    Store()->setStringForKey("stray", "value");
    ASSERT_TRUE(Store()->flush());
    nlohmann::json j = Dump({"dump", "--data-dir", dir});
    EXPECT_EQ(j["game"]["m_money"], "failed check");
    EXPECT_EQ(j["game"]["m_point"], "missing");
    EXPECT_EQ(j["game"]["m_month"], 5);
    EXPECT_EQ(j["m_getCharState"][3], "missing");
    EXPECT_EQ(j["unknownKeys"], nlohmann::json({{"stray", "value"}}));

    // The modulo keeps the code within 0 to 255, so 255 becomes 0. Entries are still found under
    // their names but no longer pass their checks, hence "failed check" and not "missing". The key
    // code has no check of its own and is printed as stored.
    Store()->setIntegerForKey(Key("keyCode"), (keyCode + 1) % 256);
    ASSERT_TRUE(Store()->flush());
    j = Dump({"dump", "--data-dir", dir});
    EXPECT_EQ(j["keyCode"], (keyCode + 1) % 256);
    EXPECT_EQ(j["game"]["m_month"], "failed check");
    EXPECT_EQ(j["common"]["m_settingSound"], "failed check");
}

TEST_F(SaveToolTest, ShowsBytesThatAreNotUtf8Escaped) {
    SaveFixtureGame();
    // Each expected text holds a literal backslash, x and two hex digits per bad byte. In the
    // second case only C3 is escaped: the parenthesis is plain ASCII, not a continuation byte, and
    // stays.
    struct Case {
        std::string stored, shown;
    } cases[] = {
        {"a\xff", "a\\xFF"},                                      // never a UTF-8 byte
        {"\xc3(", "\\xC3("},                                      // a lead byte without its tail
        {"\xe0\x80\xaf", "\\xE0\\x80\\xAF"},                      // an overlong form
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                      // a surrogate
        {"caf\xc3\xa9 \xe6\x97\xa5", "caf\xc3\xa9 \xe6\x97\xa5"}, // well-formed: kept
    };
    // The same bytes go into both key and value, so escaping is tested in both places.
    for (const Case& c : cases)
        Store()->setStringForKey(c.stored, c.stored + "v");
    ASSERT_TRUE(Store()->flush());
    nlohmann::json j = Dump({"dump", "--data-dir", dir});
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["game"]["m_money"], 1234);
    nlohmann::json shown = nlohmann::json::object();
    for (const Case& c : cases)
        shown[c.shown] = c.shown + "v";
    EXPECT_EQ(j["unknownKeys"], shown);
}

TEST_F(SaveToolTest, WithoutATargetReadsTheGamesDataDirectory) {
    const std::string home = dir + "/xdg";
    std::filesystem::create_directories(home + "/pennow");
    SaveFixtureGame();
    std::filesystem::copy_file(StorePath(), home + "/pennow/UserDefault.xml");
    ToolRun run = RunTool({"dump"}, {"XDG_DATA_HOME=" + home});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(run.out)["game"]["m_money"], 1234);
}

TEST_F(SaveToolTest, ExitCodesSayWhatWentWrong) {
    SaveFixtureGame();
    const std::string empty = dir + "/empty";
    std::filesystem::create_directory(empty);
    const std::string corrupt = dir + "/corrupt.xml";
    WriteFile(corrupt, "<userDefault><entry key=");
    const std::string notStore = dir + "/other.xml";
    WriteFile(notStore, "<plist/>");
    // What the game refuses: text after the store, a key twice.
    const std::string trailing = dir + "/trailing.xml";
    WriteFile(trailing, ReadFile(StorePath()) + "trailing");
    const std::string twice = dir + "/twice.xml";
    WriteFile(twice,
              "<userDefault><entry key=\"a\" value=\"1\"/><entry key=\"a\" value=\"2\"/></userDefault>");
    // Code 2 is for a command line the tool can't accept, 1 for a target it can't read as a store,
    // and 0 for a completed dump.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{}, 2},
        {{"list"}, 2},
        {{"dump", "--data-dir"}, 2},
        {{"dump", "--data-dir", dir, "extra"}, 2},
        {{"dump", "--verbose"}, 2},
        {{"dump", StorePath(), "extra"}, 2},
        {{"dump", dir + "/absent.xml"}, 1},
        {{"dump", "--data-dir", empty}, 1},
        {{"dump", corrupt}, 1},
        {{"dump", notStore}, 1},
        {{"dump", empty}, 1}, // a directory
        {{"dump", trailing}, 1},
        {{"dump", twice}, 1},
        {{"dump", "--data-dir", dir}, 0},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_EQ(RunTool(c.args).exitCode, c.exitCode) << line;
    }
}

TEST_F(SaveToolTest, NeverChangesTheSaveOrItsDirectory) {
    SaveFixtureGame();
    // What the store itself would tidy when it loads: a temporary left by a dead writer, and an
    // unreadable store file it would move aside.
    WriteFile(dir + "/" + engine::FileUtils::temporaryPrefixFor(engine::KeyValueStore::kFileName) + "99-0",
              "half");
    // Taken after the leftover temporary is written, so its removal by the tool would show as a
    // difference.
    const auto before = Snapshot(dir);
    ASSERT_EQ(RunTool({"dump", "--data-dir", dir}).exitCode, 0);
    EXPECT_EQ(Snapshot(dir), before);

    WriteFile(StorePath(), "<userDefault><entry key=");
    const auto broken = Snapshot(dir);
    ASSERT_EQ(RunTool({"dump", "--data-dir", dir}).exitCode, 1);
    EXPECT_EQ(Snapshot(dir), broken);
}

} // namespace
