/*
 * Checks the shared file helper in a throwaway folder: where saves go by default, how a resource
 * name becomes a path, and what reading, writing, renaming and trying for room do when they fail.
 * The fixture points the one shared FileUtils at its temporary folder before a test and puts the
 * settings back afterwards, so tests that use it don't leak into each other. The last group swaps
 * in an in-memory source for packaged files, on top of the same fixture, and checks which paths go
 * to it and which stay on the disk. Environment variables are changed through a scope guard for
 * the same reason.
 */
#include "engine/services/FileUtils.h"
#include "tests/engine/services/TempDirectory.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

using engine::FileUtils;

namespace {

// Saves an environment variable and puts it back afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable, which differs from setting it to an empty string. The old
    // value is copied before the change because the pointer from getenv may not survive a later
    // setenv.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left as an empty string.
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Kept as a pointer, not a copy, so the name must outlive the guard; string literals do.
    const char* m_name;
    // No value means the variable was unset; an empty string means it was set to nothing.
    std::optional<std::string> m_old;
};

// FileUtils is a single shared object, so whatever a test sets on it would last into the next one.
// A derived fixture that overrides SetUp or TearDown has to call these too.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both settings are read before they are replaced below; the other way round, TearDown
        // would restore the temporary folder.
        m_savedRoot = files()->getResourceRoot();
        m_savedDirectory = files()->getResourceDirectory();
        files()->setResourceRoot(tmp.path());
        files()->setResourceDirectory("");
    }
    void TearDown() override {
        files()->setResourceRoot(m_savedRoot);
        files()->setResourceDirectory(m_savedDirectory);
        // The writable path isn't saved like the other two: setting it empty brings back the
        // default.
        files()->setWritablePath("");
    }
    static FileUtils* files() { return FileUtils::shared(); }

    // The test framework builds a new fixture object for each test, so each starts with its own
    // folder.
    TempDirectory tmp;
    std::string m_savedRoot, m_savedDirectory;
};

struct DefaultPathCase {
    const char* xdg;  // nullptr: unset
    const char* home; // nullptr: unset
    const char* expected;
};
// The test framework finds this by argument type and uses it to describe a case. The null checks
// matter: streaming a null char pointer is undefined behaviour.
void PrintTo(const DefaultPathCase& c, std::ostream* os) {
    *os << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
}

class DefaultWritablePath : public ::testing::TestWithParam<DefaultPathCase> {};

TEST_P(DefaultWritablePath, FollowsXdgThenHome) {
    const DefaultPathCase& c = GetParam();
    // Both variables are set or unset in every case, so the environment of whoever runs the tests
    // can't decide the result.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(FileUtils::defaultWritablePath(), c.expected);
}

// The trailing slash cases must not give a double slash: "/data/xdg/" still ends as
// "/data/xdg/pennow".
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultWritablePath,
    ::testing::Values(DefaultPathCase{"/data/xdg", "/home/u", "/data/xdg/pennow"},
                      DefaultPathCase{"/data/xdg/", "/home/u", "/data/xdg/pennow"},
                      // Relative XDG paths are invalid and ignored; so is an empty one.
                      DefaultPathCase{"relative/xdg", "/home/u", "/home/u/.local/share/pennow"},
                      DefaultPathCase{"", "/home/u", "/home/u/.local/share/pennow"},
                      DefaultPathCase{nullptr, "/home/u/", "/home/u/.local/share/pennow"}));

TEST_F(FileUtilsTest, WritablePathIsCreatedOnFirstUseAndEmptyRestoresTheDefault) {
    std::string nested = tmp / "a/b/data";
    // The trailing slash is expected to be gone from the path that comes back.
    files()->setWritablePath(nested + "/");
    EXPECT_FALSE(std::filesystem::exists(nested)) << "created on use, not when set";
    EXPECT_EQ(files()->getWritablePath(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));

    // Must come before the default is asked for: getWritablePath creates the folder, and without
    // this it would do so in the user's real data directory.
    ScopedEnv xdg("XDG_DATA_HOME", (tmp / "xdg").c_str());
    files()->setWritablePath("");
    EXPECT_EQ(files()->getWritablePath(), tmp / "xdg/pennow");
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "xdg/pennow"));
}

struct LookupCase {
    const char* name;
    const char* resourceDirectory;
    bool hdExists;
    bool normalExists;
    const char* expected; // relative to the root; "<abs>" for the name itself
};
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name << " in '" << c.resourceDirectory << "' hd:" << c.hdExists << " normal:" << c.normalExists;
}

class FullPathLookup : public FileUtilsTest, public ::testing::WithParamInterface<LookupCase> {};

// The hd file is written whenever the case asks for it, even with no resource directory set. That
// is how the fourth case shows that an existing "hd/main.png" is passed over when the directory is
// empty.
TEST_P(FullPathLookup, PrefersTheResourceDirectoryOnlyWhenItHasTheFile) {
    const LookupCase& c = GetParam();
    if (c.hdExists) tmp.write(std::string("hd/") + c.name, "hd");
    if (c.normalExists) tmp.write(c.name, "normal");
    files()->setResourceDirectory(c.resourceDirectory);
    // An absolute name is expected back unchanged, with neither the root nor the resource
    // directory put before it.
    std::string expected = std::string(c.expected) == "<abs>" ? c.name : tmp / c.expected;
    EXPECT_EQ(files()->fullPathForFilename(c.name), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullPathLookup,
    ::testing::Values(LookupCase{"main.png", "hd", true, true, "hd/main.png"},
                      LookupCase{"main.png", "hd", false, true, "main.png"},
                      LookupCase{"main.png", "hd/", true, true, "hd/main.png"},
                      LookupCase{"main.png", "", true, true, "main.png"},
                      LookupCase{"sub/x.png", "hd", true, false, "hd/sub/x.png"},
                      // Neither exists: the normal path, so that the caller's open fails plainly.
                      LookupCase{"none.png", "hd", false, false, "none.png"},
                      LookupCase{"/abs/main.png", "hd", false, false, "<abs>"}));

TEST_F(FileUtilsTest, ExistenceMeansARegularReadableFile) {
    tmp.write("there.txt", "x");
    std::filesystem::create_directories(tmp / "folder");
    // Relative names are resolved under the root, which is the temporary folder here, so
    // "there.txt" is tried both ways and must give the same answer.
    struct {
        std::string path;
        bool exists;
    } cases[] = {{"there.txt", true}, {tmp / "there.txt", true}, {"missing.txt", false},
                 {"folder", false},   {tmp / "folder", false},   {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(files()->isFileExist(c.path), c.exists) << c.path;
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByte) {
    // The length is given because the text starts with a zero byte; without it the string would
    // end there and be empty.
    std::string bytes("\0\x01\xff text\n", 9);
    bytes += std::string(200000, 'z'); // several read chunks
    tmp.write("blob.bin", bytes);
    std::optional<std::vector<uint8_t>> data = files()->getFileData("blob.bin");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), bytes);

    tmp.write("empty.bin", "");
    // An empty file gives a value with no bytes, while a missing one gives no value: callers can
    // tell them apart.
    ASSERT_TRUE(files()->getFileData(tmp / "empty.bin").has_value());
    EXPECT_TRUE(files()->getFileData(tmp / "empty.bin")->empty());
    EXPECT_FALSE(files()->getFileData("missing.bin").has_value());
    std::filesystem::create_directories(tmp / "folder");
    EXPECT_FALSE(files()->getFileData("folder").has_value());
}

TEST_F(FileUtilsTest, WriteFileReplacesTheOldContentAndLeavesNoTemporary) {
    // The old content is longer than the new, so a write that failed to drop the old tail would
    // show here.
    std::string path = tmp.write("state.txt", "old content that is longer");
    std::string error;
    ASSERT_TRUE(FileUtils::writeFile(path, "new", &error)) << error;
    EXPECT_EQ(TempDirectory::read(path), "new");
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
        EXPECT_EQ(entry.path().filename(), "state.txt");
}

TEST_F(FileUtilsTest, FailedWritesSayWhyAndLeaveTheTargetAlone) {
    tmp.write("plain", "a file where a directory is expected");
    std::filesystem::create_directories(tmp / "occupied");
    tmp.write("occupied/inner", "keep");
    // In order: a missing parent folder, a parent that is a file, a target that is a folder with
    // something in it, and an empty path.
    const std::string targets[] = {tmp / "no/such/dir/file", tmp / "plain/file", tmp / "occupied", ""};
    for (const std::string& target : targets) {
        std::string error;
        EXPECT_FALSE(FileUtils::writeFile(target, "data", &error)) << target;
        EXPECT_FALSE(error.empty()) << target;
    }
    EXPECT_EQ(TempDirectory::read(tmp / "occupied/inner"), "keep");
    // Only the top folder is searched, which is where a temporary made beside "occupied" would
    // lie.
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// The rename would swap a regular file in for whatever is at the path; a FIFO or a device is
// refused before a temporary is written beside it.
void ExpectRefusedAndKept(const TempDirectory& tmp, const std::string& target, mode_t type) {
    std::string error;
    EXPECT_FALSE(FileUtils::writeFile(target, "data", &error)) << target;
    // The reason is checked too, so that a write failing for some other cause doesn't pass as a
    // refusal.
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    struct stat st {};
    // lstat looks at the path itself and doesn't follow a link, so a replaced node can't hide
    // behind one. The mask below keeps the type bits and drops the permissions.
    ASSERT_EQ(::lstat(target.c_str(), &st), 0) << target;
    EXPECT_EQ(st.st_mode & S_IFMT, type) << target;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(FileUtilsTest, WriteFileRefusesAFifo) {
    const std::string fifo = tmp / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ExpectRefusedAndKept(tmp, fifo, S_IFIFO);
}

TEST_F(FileUtilsTest, WriteFileRefusesADeviceNode) {
    // The null device's numbers, made in the test's own folder.
    const std::string device = tmp / "null";
    // Making a device node usually needs privileges, so an ordinary user's run skips this case
    // instead of failing it.
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (" << std::strerror(errno) << ")";
    ExpectRefusedAndKept(tmp, device, S_IFCHR);
}

TEST_F(FileUtilsTest, CreatesNestedDirectoriesRemovesAndRenamesFiles) {
    EXPECT_TRUE(FileUtils::createDirectory(tmp / "x/y/z"));
    EXPECT_TRUE(FileUtils::createDirectory(tmp / "x/y/z")) << "an existing directory is fine";
    tmp.write("file", "f");
    EXPECT_FALSE(FileUtils::createDirectory(tmp / "file")) << "a file is not a directory";
    EXPECT_FALSE(FileUtils::createDirectory(tmp / "file/sub"));

    EXPECT_TRUE(FileUtils::renameFile(tmp / "file", tmp / "x/moved"));
    EXPECT_EQ(TempDirectory::read(tmp / "x/moved"), "f");
    EXPECT_FALSE(std::filesystem::exists(tmp / "file"));
    // The first rename took the source away, so the second has nothing to move.
    EXPECT_FALSE(FileUtils::renameFile(tmp / "file", tmp / "again"));
    EXPECT_TRUE(FileUtils::removeFile(tmp / "x/moved"));
    EXPECT_FALSE(FileUtils::removeFile(tmp / "x/moved"));
}

// Room for a file is found by writing one: yes on a disk with room, no under a file size limit
// below it, and the trial file never stays.
TEST_F(FileUtilsTest, RoomForAFileIsTriedAndLeavesNothing) {
    const std::string trial = tmp / "trial";
    EXPECT_TRUE(FileUtils::hasRoomFor(trial, 200000));
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without privileges.
    struct rlimit tiny = old;
    tiny.rlim_cur = 100000;
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // Results are kept and checked only after the limit and the handler are back, so a failed
    // check can't leave them in force. With the limit at 100000 bytes, 200000 must be refused and
    // 50000 must fit.
    const bool limited = FileUtils::hasRoomFor(trial, 200000);
    const bool small = FileUtils::hasRoomFor(trial, 50000);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(limited);
    EXPECT_TRUE(small);
    EXPECT_FALSE(std::filesystem::exists(trial));
    EXPECT_FALSE(FileUtils::hasRoomFor(tmp / "no/such/folder/trial", 10));
}

} // namespace

// A packaged-files reader as a phone's host gives one: names relative to the resource root.
class MapSource : public FileUtils::ResourceSource {
public:
    explicit MapSource(std::map<std::string, std::string> files) : m_files(std::move(files)) {}
    bool exists(const std::string& name) override { return m_files.count(name) != 0; }
    std::optional<std::vector<uint8_t>> read(const std::string& name, size_t maxBytes) override {
        auto it = m_files.find(name);
        // A file over the limit looks the same to the caller as a missing one: "normal" is 6
        // bytes, so a limit of 3 gives nothing.
        if (it == m_files.end() || it->second.size() > maxBytes) return std::nullopt;
        return std::vector<uint8_t>(it->second.begin(), it->second.end());
    }

private:
    // Keys carry the folder as part of the name, as in "hd/main.png"; there are no directories as
    // such.
    std::map<std::string, std::string> m_files;
};

class ResourceSourceTest : public FileUtilsTest {
protected:
    void SetUp() override {
        // The base goes first: it saves the real root and sets the temporary one, which the next
        // line then replaces.
        FileUtilsTest::SetUp();
        files()->setResourceRoot("/android_asset");
        files()->setResourceSource(std::make_unique<MapSource>(std::map<std::string, std::string>{
            {"main.png", "normal"}, {"hd/main.png", "double"}, {"se02.ogg", "cue"}}));
    }
    void TearDown() override {
        // The shared object would otherwise keep this source for the tests that follow.
        files()->setResourceSource(nullptr);
        FileUtilsTest::TearDown();
    }
};

TEST_F(ResourceSourceTest, LooksUpAndReadsEveryResourceThroughTheSource) {
    EXPECT_EQ(files()->fullPathForFilename("main.png"), "/android_asset/main.png");
    EXPECT_TRUE(files()->isFileExist("se02.ogg"));
    EXPECT_FALSE(files()->isFileExist("se03.ogg"));
    auto data = files()->getFileData("main.png");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "normal");
    // The size limit is the source's to keep.
    EXPECT_FALSE(files()->getFileData("main.png", 3));
    // The hd folder wins where the source has the file, and only there.
    files()->setResourceDirectory("hd");
    EXPECT_EQ(files()->fullPathForFilename("main.png"), "/android_asset/hd/main.png");
    EXPECT_EQ(files()->fullPathForFilename("se02.ogg"), "/android_asset/se02.ogg");
    // readFile takes a full path, yet its bytes are expected from the source: the path lies under
    // the root, and what follows the root, "hd/main.png", is the name looked up.
    data = FileUtils::readFile(files()->fullPathForFilename("main.png"));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "double");
}

TEST_F(ResourceSourceTest, PathsOutsideTheRootStayOnTheFileSystem) {
    // A writable file (the save store) is never looked up among the packaged files.
    const std::string store = tmp.path() + "/UserDefault.xml";
    ASSERT_TRUE(FileUtils::writeFile(store, "<store/>"));
    auto data = FileUtils::readFile(store);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "<store/>");
    // A sibling whose name starts like the root is not under it; the root itself names no file.
    EXPECT_EQ(files()->resourceNameOf("/android_assets/main.png"), std::nullopt);
    EXPECT_EQ(files()->resourceNameOf("/android_asset"), std::nullopt);
    EXPECT_EQ(files()->resourceNameOf("/android_asset/hd/main.png"),
              std::optional<std::string>("hd/main.png"));
    // The source does hold a "main.png", so getting nothing here shows that the sibling path
    // wasn't mistaken for a packaged one.
    EXPECT_FALSE(FileUtils::readFile("/android_assets/main.png"));
}
