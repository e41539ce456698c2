// A flush counts as saved only when the file reads back as written. A disk that changes the
// bytes after they land is played here by this program's own rename(): once armed, it puts the
// file in place and then alters its first byte, as a failing medium or another writer would.
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "tests/engine/services/TempDirectory.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::atomic<bool> g_alterAfterRename{false};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

// Found before the C library's: every rename of this program comes here.
extern "C" int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    if (result == 0 && g_alterAfterRename.load()) {
        int fd = ::open(to, O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            const char changed = '#';
            (void)!::pwrite(fd, &changed, 1, 0);
            ::close(fd);
        }
    }
    return result;
}

namespace {

using engine::FileUtils;
using engine::KeyValueStore;

class KeyValueStoreReadBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::shared()->setWritablePath(tmp.path());
        KeyValueStore::purgeShared();
    }
    void TearDown() override {
        g_alterAfterRename = false;
        KeyValueStore::setFlushListener(nullptr);
        KeyValueStore::purgeShared();
        FileUtils::shared()->setWritablePath("");
    }
    TempDirectory tmp;
};

TEST_F(KeyValueStoreReadBackTest, AFileThatReadsBackDifferentIsNotSaved) {
    KeyValueStore* store = KeyValueStore::shared();
    store->setIntegerForKey("m_money", 10000);
    ASSERT_TRUE(store->flush()) << store->lastError();
    const std::string path = tmp / KeyValueStore::kFileName;
    ASSERT_EQ(ReadAll(path).substr(0, 1), "<") << "written as it is";

    int flushed = 0;
    KeyValueStore::setFlushListener([&](const std::string&) { ++flushed; });
    store->setIntegerForKey("m_money", 20000);
    g_alterAfterRename = true;
    EXPECT_FALSE(store->flush()) << "the bytes on disk are not the ones written";
    g_alterAfterRename = false;
    EXPECT_NE(store->lastError().find("read back"), std::string::npos) << store->lastError();
    EXPECT_EQ(flushed, 0) << "nothing downstream hears of a save that did not hold";

    // The disk behaves again: the next flush is a save.
    EXPECT_TRUE(store->flush()) << store->lastError();
    EXPECT_EQ(flushed, 1);
}

} // namespace
