// Which save a start comes back to when files are missing or damaged: always the newest complete
// one (the store, then its ".bak", then the host's copy), and the host's copy is never replaced
// by a save that failed or by a new game begun because the store could not be read.
#include "SaveFixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <vector>

namespace {

using Kind = CSettingsBase::SaveNotice::Kind;

// The host's copy in "backup/" beside the store, as the desktop host keeps it: copied after each
// save, copied back only when the store file is missing.
class SaveRecoveryTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        host.answers["CopySaveDataToSDCard"] = [this](const HostCall& c) {
            if (copyToHost) {
                std::filesystem::create_directories(dir + "/backup");
                std::filesystem::copy_file(*c.args[0].text, HostCopyPath(),
                                           std::filesystem::copy_options::overwrite_existing);
            }
            return HostResult::Void();
        };
        host.answers["CopySaveDataFromSDCard"] = [this](const HostCall& c) {
            if (Exists(*c.args[0].text) || !Exists(HostCopyPath()) || !copyFromHost)
                return HostResult::Bool(false);
            std::error_code ec; // a full disk cuts the copy short
            if (!std::filesystem::copy_file(HostCopyPath(), *c.args[0].text, ec)) {
                std::filesystem::remove(*c.args[0].text, ec);
                return HostResult::Bool(false);
            }
            return HostResult::Bool(true);
        };
        CSettingsBase::SetNoticeSink(
            [this](const CSettingsBase::SaveNotice& n) { notices.push_back(n.kind); });
    }
    void TearDown() override {
        CSettingsBase::SetNoticeSink(nullptr);
        SaveFixture::TearDown();
    }

public:
    std::string HostCopyPath() const { return dir + "/backup/" + engine::KeyValueStore::kFileName; }

    // Saves a game whose money is `money` (and so is its item count, to tell the saves apart).
    void SaveGame(int32_t money) {
        CSettings& s = Launch();
        s.m_money = money;
        s.m_month = 5;
        s.DeleteAllSaveItemInfo();
        s.AddSaveItemInfo(money % 18, {100, 200});
        s.Save();
        settings.reset();
        engine::KeyValueStore::purgeShared();
    }
    bool Noticed(Kind kind) const { return std::find(notices.begin(), notices.end(), kind) != notices.end(); }

    bool copyToHost = true;
    bool copyFromHost = true;
    std::vector<Kind> notices;
};

// Each case starts from three saves: money 100 in the host's copy, 200 in ".bak" and 300 in the
// store (the host's copy and ".bak" one and two saves behind); then it damages some of them.
struct RecoveryCase {
    const char* name;
    std::function<void(SaveRecoveryTest&)> damage;
    int32_t money; // the save that must come back
    bool setAside, restored;
};
void PrintTo(const RecoveryCase& c, std::ostream* os) {
    *os << c.name;
}

class Recovery : public SaveRecoveryTest, public ::testing::WithParamInterface<RecoveryCase> {};

void EditKeyCode(SaveRecoveryTest& t, const std::string& replacement) {
    std::string text = SaveFixture::ReadFile(t.StorePath());
    const std::string key = "key=\"" + SaveFixture::Key("keyCode") + "\" value=\"";
    size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    size_t valueStart = at + key.size(), valueEnd = text.find('"', valueStart);
    size_t entryStart = text.rfind('<', at), entryEnd = text.find("/>", at) + 2;
    if (replacement == "missing")
        text.erase(entryStart, entryEnd - entryStart);
    else if (replacement == "twice")
        text.insert(entryEnd, text.substr(entryStart, entryEnd - entryStart));
    else if (replacement == "another")
        text.replace(valueStart, valueEnd - valueStart,
                     std::to_string((std::stoi(text.substr(valueStart, valueEnd - valueStart)) + 1) % 256));
    else
        text.replace(valueStart, valueEnd - valueStart, replacement);
    SaveFixture::WriteFile(t.StorePath(), text);
}

TEST_P(Recovery, TheNewestCompleteSaveComesBack) {
    SaveGame(100);
    copyToHost = false; // later saves die before the host's copy
    SaveGame(200);
    const std::string second = ReadFile(StorePath());
    SaveGame(300);
    WriteFile(BackupPath(), second);
    ASSERT_TRUE(Exists(BackupPath()) && Exists(HostCopyPath()));
    GetParam().damage(*this);
    notices.clear();
    copyToHost = true;

    CSettings& loaded = Launch();
    EXPECT_EQ(loaded.m_money, GetParam().money);
    ASSERT_EQ(loaded.GetSaveItemInfoCount(), 1);
    EXPECT_EQ(loaded.GetSaveItemInfo(0)->type, GetParam().money % 18);
    EXPECT_EQ(Noticed(Kind::SetAside), GetParam().setAside);
    EXPECT_EQ(Noticed(Kind::Restored), GetParam().restored);
    // Nothing unreadable is thrown away.
    if (GetParam().setAside) {
        bool kept = false;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            kept |= e.path().filename().string().find(".corrupt-") != std::string::npos;
        EXPECT_TRUE(kept);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Recovery,
    ::testing::Values(
        RecoveryCase{"AllThere", [](SaveRecoveryTest&) {}, 300, false, false},
        // A save that died between moving the store to ".bak" and its flush.
        RecoveryCase{"StoreMissing", [](SaveRecoveryTest& t) { std::filesystem::remove(t.StorePath()); }, 200,
                     false, true},
        RecoveryCase{"StoreTruncated",
                     [](SaveRecoveryTest& t) {
                         std::string text = SaveFixture::ReadFile(t.StorePath());
                         SaveFixture::WriteFile(t.StorePath(), text.substr(0, text.size() / 2));
                     },
                     200, true, true},
        RecoveryCase{"StoreAndBakMissing",
                     [](SaveRecoveryTest& t) {
                         std::filesystem::remove(t.StorePath());
                         std::filesystem::remove(t.BackupPath());
                     },
                     100, false, true},
        RecoveryCase{"StoreMissingBakDamaged",
                     [](SaveRecoveryTest& t) {
                         std::filesystem::remove(t.StorePath());
                         SaveFixture::WriteFile(t.BackupPath(), "<userDefault><entry");
                     },
                     100, true, true},
        RecoveryCase{"KeyCodeMissing", [](SaveRecoveryTest& t) { EditKeyCode(t, "missing"); }, 200, true,
                     true},
        RecoveryCase{"KeyCode300", [](SaveRecoveryTest& t) { EditKeyCode(t, "300"); }, 200, true, true},
        RecoveryCase{"KeyCodeNegative", [](SaveRecoveryTest& t) { EditKeyCode(t, "-5"); }, 200, true, true},
        RecoveryCase{"KeyCodeText", [](SaveRecoveryTest& t) { EditKeyCode(t, "seven"); }, 200, true, true},
        RecoveryCase{"KeyCodeTwice", [](SaveRecoveryTest& t) { EditKeyCode(t, "twice"); }, 200, true, true},
        RecoveryCase{"KeyCodeChanged", [](SaveRecoveryTest& t) { EditKeyCode(t, "another"); }, 200, true,
                     true},
        RecoveryCase{"KeyCodeEditedNoBak",
                     [](SaveRecoveryTest& t) {
                         EditKeyCode(t, "300");
                         std::filesystem::remove(t.BackupPath());
                     },
                     100, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A nearly full disk: the host's copy of a big game cannot come back, and the small new game
// begun instead can be saved. Across runs its saves never replace the copy, and the first start
// with room again brings the player's game back.
TEST_F(SaveRecoveryTest, ANewGameAfterAnUnreadableStoreLeavesTheHostsCopyAloneUntilItComesBack) {
    {
        CSettings& s = Launch();
        s.m_money = 100;
        s.m_month = 9;
        for (int i = 0; i < 30; ++i)
            s.AddSaveItemInfo(i % 18, {float(10 * i), float(200 + i)});
        s.Save();
        settings.reset();
        engine::KeyValueStore::purgeShared();
    }
    const std::string good = ReadFile(HostCopyPath());
    WriteFile(StorePath(), "not a store");
    const rlim_t limit = 16 << 10;
    ASSERT_GT(good.size(), limit) << "the player's game must not fit";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the start that found the damage" : "the next start, still full");
        notices.clear();
        bool failed = true;
        int32_t money = 0;
        WithFileSizeLimit(limit, [&] {
            CSettings& fresh = Launch();
            fresh.m_money += 5;
            fresh.Save();
            failed = fresh.LastSaveFailed();
            money = fresh.m_money;
            EXPECT_TRUE(fresh.KeepsHostCopy());
        });
        EXPECT_EQ(money, 5 * (run + 1)) << "a new game, then that new game";
        EXPECT_FALSE(failed) << "the small new game fits";
        EXPECT_EQ(Noticed(Kind::SetAside), run == 0);
        EXPECT_TRUE(ReadFile(HostCopyPath()) == good);
    }
    // Room again: the player's game comes back, the new game goes aside, and saves copy again.
    notices.clear();
    CSettings& back = Launch();
    EXPECT_EQ(back.m_money, 100);
    EXPECT_EQ(back.GetSaveItemInfoCount(), 30);
    EXPECT_TRUE(Noticed(Kind::Restored));
    EXPECT_TRUE(Noticed(Kind::SetAside)) << "the new game goes aside";
    EXPECT_FALSE(back.KeepsHostCopy());
    back.Save();
    EXPECT_TRUE(ReadFile(HostCopyPath()) == ReadFile(StorePath()));
    EXPECT_EQ(Launch().m_money, 100);
}

TEST_F(SaveRecoveryTest, ASaveThatCannotBeWrittenIsHeardAndNotCopied) {
    SaveGame(100);
    const std::string good = ReadFile(HostCopyPath());
    CSettings& s = Launch();
    EXPECT_FALSE(s.LastSaveFailed());
    host.Clear();
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit tiny = old;
    tiny.rlim_cur = 16;
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    s.m_money = 1;
    s.Save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(s.LastSaveFailed());
    EXPECT_TRUE(Noticed(Kind::SaveFailed));
    EXPECT_TRUE(host.CallsTo("CopySaveDataToSDCard").empty());
    EXPECT_TRUE(ReadFile(HostCopyPath()) == good);
    // The next save that works says so.
    s.Save();
    EXPECT_FALSE(s.LastSaveFailed());
    EXPECT_EQ(Launch().m_money, 1);
}

TEST_F(SaveRecoveryTest, ADataDirectoryThatIsAFileFailsEverySaveAndKeepsPlaying) {
    WriteFile(dir + "/data", "a file, not a directory");
    engine::KeyValueStore::purgeShared();
    engine::FileUtils::shared()->setWritablePath(dir + "/data");
    CSettings& s = Launch();
    EXPECT_TRUE(s.LastSaveFailed());
    EXPECT_TRUE(Noticed(Kind::SaveFailed));
    EXPECT_TRUE(host.CallsTo("CopySaveDataToSDCard").empty());
    s.m_money = 7;
    s.Save();
    EXPECT_TRUE(s.LastSaveFailed());
    EXPECT_EQ(s.m_money, 7);
    EXPECT_EQ(ReadFile(dir + "/data"), "a file, not a directory");
}

} // namespace
