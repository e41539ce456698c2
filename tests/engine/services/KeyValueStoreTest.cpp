/*
 * Exercises a store of text keys and values kept in one file, mostly by setting entries, flushing,
 * dropping the shared instance and checking what the next one reads back. The instance and the
 * writable path are global to the process, so the fixture points the path at its own temporary
 * directory and purges on both sides of each test. A file changed behind the store's back is
 * noticed only after a purge, because that is when the next instance loads it. Other tests plant
 * damaged files, make a flush fail through a file size limit, and kill a child process while it
 * flushes.
 */
#include "engine/services/KeyValueStore.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "tests/engine/services/TempDirectory.h"

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::FileUtils;
using engine::KeyValueStore;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path has to be set before the purge and the first store() call, so that the instance
        // built next loads from this test's directory.
        FileUtils::shared()->setWritablePath(tmp.path());
        KeyValueStore::purgeShared();
    }
    void TearDown() override {
        // Purged while the path is still this test's, so no instance holding its values carries
        // over into the next test.
        KeyValueStore::purgeShared();
        FileUtils::shared()->setWritablePath("");
    }
    // Asks for the instance on every call instead of keeping a pointer, since a pointer taken
    // before purgeShared() refers to the dropped store.
    static KeyValueStore* store() { return KeyValueStore::shared(); }
    // Drops the in-memory store; the next store() reads the file.
    static KeyValueStore* reopen() {
        KeyValueStore::purgeShared();
        return KeyValueStore::shared();
    }
    std::string filePath() const { return tmp / KeyValueStore::kFileName; }
    std::vector<std::string> filesInDirectory() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order; sorting lets a test compare the result with
        // a fixed list or an earlier listing.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDirectory tmp;
};

// The label appears only in failure messages. Keys must differ between cases, because the test
// compares the store's size with the length of the table.
struct TextCase {
    const char* label;
    std::string key;
    std::string value;
};

// These become std::string from plain literals, which end at the first NUL, so a case with an
// embedded NUL cannot be put here; it needs an explicit length, as in the NUL test below.
const TextCase kAwkwardTexts[] = {
    {"plain", "name", "value"},
    {"quotes", "say \"hi\" and 'bye'", "\"'\"'"},
    {"markup", "<entry key=\"x\"/>", "</userDefault><b>&amp;</b>"},
    {"ampersands", "a&b;&lt;", "&#10;&bogus;"},
    {"cdata end", "]]>", "<![CDATA[x]]>"},
    {"non-ASCII", "ペン 🖊 café", "日本語のテキスト"},
    {"empty key", "", "value of the empty key"},
    {"empty value", "empty", ""},
    {"surrounding spaces", "  padded  ", "   "},
    {"line breaks and tabs", "line\nbreak", "a\r\nb\tc\n"},
    {"control characters", "ctl\x01", "\x1f\x02"},
    {"bytes that are not UTF-8", "\xff\xfe", "\xc3\x28\x80"},
    {"digested key", "_0123456789ABCDEF0123456789ABCDEF_", "00FF7A"},
};

// All cases go into one file together, so a text that is escaped wrongly would also show up as a
// damaged neighbour or a changed entry count.
TEST_F(KeyValueStoreTest, AwkwardTextsSurviveAFlushAndReload) {
    for (const TextCase& c : kAwkwardTexts)
        store()->setStringForKey(c.key, c.value);
    ASSERT_TRUE(store()->flush()) << store()->lastError();
    KeyValueStore* again = reopen();
    EXPECT_FALSE(again->loadedFromCorruptFile());
    for (const TextCase& c : kAwkwardTexts) {
        EXPECT_TRUE(again->hasKey(c.key)) << c.label;
        // The default differs from every value in the table, which keeps a lost key apart from the
        // stored empty value.
        EXPECT_EQ(again->getStringForKey(c.key, "<missing>"), c.value) << c.label;
    }
    EXPECT_EQ(again->size(), std::size(kAwkwardTexts)) << "no entry split or merged";
    // The parse of the text alone (what the fuzzer runs) reads what the file gave.
    KeyValueStore::Values parsed;
    std::string error;
    ASSERT_TRUE(KeyValueStore::readDocument(again->document(), parsed, error)) << error;
    EXPECT_EQ(parsed.size(), std::size(kAwkwardTexts));
    for (const TextCase& c : kAwkwardTexts)
        EXPECT_EQ(parsed.count(c.key) ? parsed.at(c.key) : "<missing>", c.value) << c.label;
}

// The last key shows why unsigned comparison matters: its first byte is 0xC3, 195 unsigned and
// after 'z' (122), but -61 as a signed char, which would put it ahead of the letters.
TEST_F(KeyValueStoreTest, TheFileListsTheKeysInByteOrder) {
    // Byte order, worked out by hand: shorter prefixes first, bytes compared as unsigned.
    const std::vector<std::string> ordered = {
        "",
        "Zzzzzzzzzz",
        "_0123456",
        "_01234567",
        "_0123456789ABCDEE0123456789ABCDEF_",
        "_0123456789ABCDEF0123456789ABCDEE_",
        "_0123456789ABCDEF0123456789ABCDEF_",
        "a",
        "b",
        "zzzzzzzzzz",
        "\xc3\xa9t\xc3\xa9 longer key",
    };
    // Inserted last to first, so the expected order cannot come from insertion order. The
    // condition tests i before lowering it: with 11 keys the body sees 10 down to 0, and the
    // unsigned index never wraps inside it.
    for (size_t i = ordered.size(); i-- > 0;)
        store()->setStringForKey(ordered[i], "v");
    const std::string text = store()->document();
    size_t last = 0;
    for (const std::string& key : ordered) {
        // The closing quote is part of the search, otherwise "_0123456" would also match inside
        // "_01234567".
        const size_t at = text.find("key=\"" + key + "\"");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key << " is out of order in\n" << text;
        last = at;
    }
}

TEST_F(KeyValueStoreTest, IntegersSurviveAFlushAndReload) {
    // None of the values is 99, the default used on reading, so a fallback cannot pass for a
    // stored number. The last key needs escaping in the file.
    const std::pair<std::string, int> cases[] = {
        {"zero", 0}, {"minus one", -1}, {"min", INT_MIN}, {"max", INT_MAX}, {"<odd \"key\">", 1234567}};
    for (const auto& [key, value] : cases)
        store()->setIntegerForKey(key, value);
    ASSERT_TRUE(store()->flush()) << store()->lastError();
    KeyValueStore* again = reopen();
    for (const auto& [key, value] : cases)
        EXPECT_EQ(again->getIntegerForKey(key, 99), value) << key;
}

TEST_F(KeyValueStoreTest, IntegerReadsOnlyWholeNumbersInRange) {
    // A 99 here means the text was refused and the caller's default came back. 2147483648 and
    // -2147483649 lie one step outside the range of a 32-bit int.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},         {"-7", -7},          {"", 99},     {"12abc", 99}, {" 5", 99}, {"5 ", 99},
        {"2147483648", 99}, {"-2147483649", 99}, {"0x10", 99}, {"1.5", 99}};
    for (const auto& [text, expected] : cases) {
        store()->setStringForKey("k", text);
        EXPECT_EQ(store()->getIntegerForKey("k", 99), expected) << '"' << text << '"';
    }
    EXPECT_EQ(store()->getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(store()->getStringForKey("absent", "fallback"), "fallback");
    store()->setIntegerForKey("n", -12);
    EXPECT_EQ(store()->getStringForKey("n"), "-12") << "every value is text";
}

TEST_F(KeyValueStoreTest, TextAfterANulIsDroppedBeforeItCouldDifferFromTheFile) {
    // The explicit lengths 4 and 6 carry the NUL and the bytes after it into the strings; without
    // them the literals would already end at "ke" and "va" and the store would have nothing to
    // cut.
    store()->setStringForKey(std::string("ke\0y", 4), std::string("va\0lue", 6));
    EXPECT_EQ(store()->getStringForKey("ke"), "va");
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(reopen()->getStringForKey("ke"), "va");
}

TEST_F(KeyValueStoreTest, PurgeDropsUnflushedChangesAndReadsTheFileAgain) {
    EXPECT_EQ(store()->filePath(), filePath());
    store()->setIntegerForKey("saved", 1);
    store()->setStringForKey("gone later", "x");
    ASSERT_TRUE(store()->flush());
    // Three kinds of unflushed change follow: an overwrite, a new key and a removal. Each must be
    // undone by the reload.
    store()->setIntegerForKey("saved", 2);
    store()->setIntegerForKey("never flushed", 3);
    store()->removeKey("gone later");

    KeyValueStore* again = reopen();
    EXPECT_EQ(again->getIntegerForKey("saved"), 1);
    EXPECT_FALSE(again->hasKey("never flushed"));
    EXPECT_TRUE(again->hasKey("gone later"));

    // The same removal as before, this time flushed, so it must outlast the reload.
    again->removeKey("gone later");
    ASSERT_TRUE(again->flush());
    EXPECT_FALSE(reopen()->hasKey("gone later"));
}

TEST_F(KeyValueStoreTest, AMissingFileIsAnEmptyStoreAndFlushCreatesIt) {
    EXPECT_EQ(store()->size(), 0u);
    EXPECT_FALSE(store()->loadedFromCorruptFile());
    EXPECT_FALSE(std::filesystem::exists(filePath()));
    store()->setIntegerForKey("first", 1);
    ASSERT_TRUE(store()->flush());
    EXPECT_TRUE(std::filesystem::exists(filePath()));
    // The save sequence renames the file away before flushing; the flush recreates it.
    ASSERT_TRUE(FileUtils::renameFile(filePath(), filePath() + ".bak"));
    // Nothing was set since the previous flush, so this holds only if flush() writes the file even
    // without a pending change.
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("first"), 1);
}

// Some of these contain a complete entry before the damage, such as the unclosed root with a="1".
// The test still expects no values from them: a document is taken whole or not at all.
const std::pair<const char*, std::string> kCorruptFiles[] = {
    {"garbage", "this is not XML at all"},
    {"empty", ""},
    {"truncated mid-entry", "<?xml version=\"1.0\"?>\n<userDefault>\n  <entry key=\"a\" val"},
    {"unclosed root", "<userDefault>\n  <entry key=\"a\" value=\"1\"/>\n"},
    {"mismatched tags", "<userDefault></entry>"},
    {"another root", "<settings><entry key=\"a\" value=\"1\"/></settings>"},
    {"two roots", "<userDefault/><userDefault/>"},
    {"text after the root", "<userDefault/>trailing"},
    {"a key twice",
     "<userDefault><entry key=\"a\" value=\"1\"/><entry key=\"a\" value=\"2\"/></userDefault>"},
};

TEST_F(KeyValueStoreTest, UnreadableFilesAreMovedAsideAndTheStoreStartsEmpty) {
    for (const auto& [label, content] : kCorruptFiles) {
        SCOPED_TRACE(label);
        // The instance of the previous round is dropped before its directory is wiped and
        // refilled, so the store() call further down loads this round's content.
        KeyValueStore::purgeShared();
        std::filesystem::remove_all(tmp.path());
        std::filesystem::create_directories(tmp.path());
        tmp.write(KeyValueStore::kFileName, content);
        // Filled beforehand to show that a failed parse empties the output rather than leaving old
        // values in it.
        KeyValueStore::Values parsed{{"left", "over"}};
        std::string error;
        EXPECT_FALSE(KeyValueStore::readDocument(content, parsed, error));
        EXPECT_TRUE(parsed.empty());
        EXPECT_FALSE(error.empty());

        KeyValueStore* s = store();
        EXPECT_TRUE(s->loadedFromCorruptFile());
        EXPECT_EQ(s->size(), 0u);
        EXPECT_FALSE(std::filesystem::exists(filePath()));
        std::string aside = s->corruptFilePath();
        EXPECT_EQ(std::filesystem::path(aside).parent_path(), tmp.path());
        // rfind with position 0 can match only at the start, so a result of 0 means the name
        // begins with this prefix; the rest of the name is left open.
        EXPECT_EQ(std::filesystem::path(aside).filename().string().rfind("UserDefault.xml.corrupt-", 0), 0u)
            << aside;
        EXPECT_EQ(TempDirectory::read(aside), content) << "kept byte for byte";

        s->setIntegerForKey("fresh", 5);
        ASSERT_TRUE(s->flush());
        KeyValueStore* again = reopen();
        EXPECT_FALSE(again->loadedFromCorruptFile());
        EXPECT_EQ(again->getIntegerForKey("fresh"), 5);
    }
}

TEST_F(KeyValueStoreTest, AFifoAtTheStorePathIsSetAsideNotWaitedOn) {
    // With no writer, reading a FIFO would block the start for ever.
    KeyValueStore::purgeShared();
    ASSERT_EQ(::mkfifo(filePath().c_str(), 0600), 0);
    KeyValueStore* s = store();
    EXPECT_TRUE(s->loadedFromCorruptFile());
    EXPECT_EQ(s->size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(filePath()));
    s->setIntegerForKey("fresh", 5);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("fresh"), 5);
}

TEST_F(KeyValueStoreTest, RepeatedCorruptionKeepsEveryCopy) {
    tmp.write(KeyValueStore::kFileName, "first bad file");
    // Copied into a string because the store it comes from is purged on the next line.
    std::string firstAside = store()->corruptFilePath();
    KeyValueStore::purgeShared();
    tmp.write(KeyValueStore::kFileName, "second bad file");
    std::string secondAside = store()->corruptFilePath();
    ASSERT_NE(firstAside, secondAside);
    EXPECT_EQ(TempDirectory::read(firstAside), "first bad file");
    EXPECT_EQ(TempDirectory::read(secondAside), "second bad file");
}

// Lets a flush fail on a write in the middle of the file, as a full disk does.
class FileSizeLimit {
public:
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored first, the write fails with an error instead, which is what the flush has to cope
    // with. Only the soft limit is lowered, so the destructor can raise it again without
    // privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the handler, so the default action is not restored while the low
    // limit still applies. Both settings cover the whole process, so an instance should live only
    // as long as the flush under test.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

TEST_F(KeyValueStoreTest, AFailedFlushReportsItAndKeepsTheOldFile) {
    store()->setStringForKey("state", "old");
    ASSERT_TRUE(store()->flush());
    std::string before = TempDirectory::read(filePath());

    store()->setStringForKey("state", "new");
    // 65536 bytes in one value cannot fit under the 4096-byte limit below, so the flush is sure to
    // hit it.
    store()->setStringForKey("bulk", std::string(64 * 1024, 'b'));
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(store()->flush());
    }
    EXPECT_FALSE(store()->lastError().empty());
    EXPECT_EQ(TempDirectory::read(filePath()), before);
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{KeyValueStore::kFileName}) << "no temporary left";
    EXPECT_EQ(reopen()->getStringForKey("state"), "old");
}

// A child process flushes generation after generation until it is killed at a random moment.
// Whatever the moment, the file holds one whole generation.
TEST_F(KeyValueStoreTest, KillingTheProcessMidFlushLeavesAWholeOldOrNewFile) {
    // fork() copies only this thread: no other service may hold a lock at that moment.
    engine::HttpClient::shutdown();
    // Shut down for the same reason as the HTTP client: a lock held by another thread at fork()
    // would stay locked in the child for good.
    engine::AudioEngine::shutdown();
    // 150 values of 300 bytes make 45,000 bytes per generation, which gives the kill a wider span
    // of writing to land in.
    constexpr int kKeys = 150;
    constexpr size_t kValueBytes = 300;
    // The fixed seed repeats the same delays on each run, though scheduling still decides where in
    // a flush the kill falls.
    std::mt19937 rng(20240601);
    int newestSeen = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child sends one byte through this pipe after its first completed flush, so the
        // parent never kills it before there is a new generation to find.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The child inherits the parent's instance through fork(); purging it makes the child
            // continue from the generation in the file.
            KeyValueStore::purgeShared();
            KeyValueStore* s = KeyValueStore::shared();
            int first = s->getIntegerForKey("generation", 0) + 1;
            for (int generation = first;; ++generation) {
                // All keys of a generation share one letter, and neighbouring generations differ:
                // 26 gives 'a', 27 gives 'b'. A file mixing two generations would therefore fail
                // the value check.
                std::string value(kValueBytes, char('a' + generation % 26));
                for (int k = 0; k < kKeys; ++k)
                    s->setStringForKey("key " + std::to_string(k), value);
                s->setIntegerForKey("generation", generation);
                // _exit leaves without running the exit handlers and destructors copied from the
                // parent, which belong to the test process.
                if (!s->flush()) ::_exit(3);
                if (generation == first && ::write(ready[1], "!", 1) != 1) ::_exit(4);
            }
        }
        ::close(ready[1]);
        char signal = 0;
        // The parent has closed its own write end, so if the child exits early this read returns 0
        // at end of file instead of blocking.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the child's first flush failed";
        ::close(ready[0]);
        ::usleep(rng() % 4000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // True only if a signal ended the child; an _exit(3) or _exit(4) from a failed flush or
        // write fails here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        KeyValueStore* s = reopen();
        ASSERT_FALSE(s->loadedFromCorruptFile())
            << TempDirectory::read(s->corruptFilePath()).size() << " bytes";
        int generation = s->getIntegerForKey("generation", -1);
        // The child starts one past the generation on disk and signals only after flushing it. If
        // the last round saw 5, generation 6 was complete before the kill, so the file must hold
        // at least 6.
        ASSERT_GT(generation, newestSeen) << "a flush that completed was lost";
        newestSeen = generation;
        std::string value(kValueBytes, char('a' + generation % 26));
        // The 150 text keys plus "generation" itself.
        ASSERT_EQ(s->size(), size_t(kKeys + 1));
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(s->getStringForKey("key " + std::to_string(k)), value) << k;
        EXPECT_EQ(filesInDirectory(), std::vector<std::string>{KeyValueStore::kFileName})
            << "a temporary from the killed flush is cleared at load";
    }
}

} // namespace

namespace {

// A copy of the store is looked at where it lies: nothing moves, and an unreadable one is none.
TEST_F(KeyValueStoreTest, ACopyIsReadWhereItLies) {
    store()->setIntegerForKey("a", 7);
    ASSERT_TRUE(store()->flush());
    const std::string copy = tmp / "copy.xml";
    std::filesystem::copy_file(filePath(), copy);
    std::unique_ptr<KeyValueStore> read = KeyValueStore::readCopy(copy);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getIntegerForKey("a"), 7);
    // Listed while the copy is still good, so the later comparison shows that neither failed read
    // renamed, removed or added a file.
    const std::vector<std::string> before = filesInDirectory();
    { std::ofstream(copy, std::ios::trunc) << "<userDefault><entry"; }
    EXPECT_FALSE(KeyValueStore::readCopy(copy));
    EXPECT_FALSE(KeyValueStore::readCopy(tmp / "missing.xml"));
    EXPECT_EQ(filesInDirectory(), before) << "an unreadable copy stays where it is";
}

// A damaged store kept while it is read: an identical copy goes aside under its tag, the file and
// its values stay; moved aside under a tag, the file goes and so do its values.
TEST_F(KeyValueStoreTest, AFileIsKeptOrMovedAsideUnderItsTag) {
    store()->setIntegerForKey("a", 7);
    ASSERT_TRUE(store()->flush());
    // Keeps the bytes as flushed, to compare with the copy made next.
    const std::string text = [&] {
        std::ifstream in(filePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_TRUE(store()->copyFileAside());
    const std::string kept = store()->corruptFilePath();
    EXPECT_EQ(kept.rfind(filePath() + ".corrupt-", 0), 0u) << kept;
    EXPECT_EQ(store()->getIntegerForKey("a"), 7);
    EXPECT_TRUE(std::filesystem::is_regular_file(filePath()));
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);

    ASSERT_TRUE(store()->moveFileAside("new-game"));
    // The tag passed in takes the place of "corrupt" in the name, and corruptFilePath() now
    // reports this newest file instead of the earlier copy.
    EXPECT_EQ(store()->corruptFilePath().rfind(filePath() + ".new-game-", 0), 0u)
        << store()->corruptFilePath();
    EXPECT_FALSE(std::filesystem::exists(filePath()));
    EXPECT_FALSE(store()->hasKey("a"));
    EXPECT_TRUE(std::filesystem::exists(kept)) << "an earlier copy is never replaced";
}

} // namespace
