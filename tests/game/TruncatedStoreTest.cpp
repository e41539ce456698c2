// A real save's store file cut off: whatever is left, a start never crashes, sets the cut file
// aside, and comes back with the whole record from the host's backup copy. Every 61st byte and the
// first and last 64 in ./test; every byte with PENNOW_EVERY_CUT=1 (about 10,000 starts, minutes).
#include "SaveFixture.h"

#include "commonlib/GameClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

class TruncatedStoreTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // The host's backup copy of the last complete save, which it copies back when asked.
        host.answers["CopySaveDataToSDCard"] = [this](const HostCall&) {
            backup = ReadFile(StorePath());
            return HostResult::Bool(true);
        };
        host.answers["CopySaveDataFromSDCard"] = [this](const HostCall& c) {
            if (backup.empty()) return HostResult::Bool(false);
            WriteFile(*c.args[0].text, backup);
            return HostResult::Bool(true);
        };
    }
    std::string backup;
};

TEST_F(TruncatedStoreTest, EveryCutOfARealSaveComesBackWhole) {
    CSettings& s = Launch();
    s.m_month = 8;
    s.m_money = 41250;
    s.m_point = 160;
    s.m_gameState = 0;
    for (int i = 0; i < 30; ++i)
        s.AddSaveItemInfo(i % 18, {float(20 + i * 9), float(150 + i * 3)});
    s.SetGetItemState(3, 2);
    s.Save();
    const std::string whole = ReadFile(StorePath());
    ASSERT_EQ(backup, whole);
    ASSERT_GT(whole.size(), 1000u);

    const char* every = std::getenv("PENNOW_EVERY_CUT");
    const bool everyCut = every && std::string(every) == "1";
    size_t tried = 0;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        if (!everyCut && cut % 61 != 0 && cut >= 64 && cut + 64 < whole.size()) continue;
        ++tried;
        settings.reset();
        engine::KeyValueStore::purgeShared();
        for (const auto& e : std::filesystem::directory_iterator(dir))
            std::filesystem::remove_all(e.path());
        WriteFile(StorePath(), whole.substr(0, cut));
        CSettings& back = Launch();
        ASSERT_EQ(back.m_month, 8) << "cut at " << cut;
        ASSERT_EQ(back.m_money, 41250) << "cut at " << cut;
        ASSERT_EQ(back.m_point, 160) << "cut at " << cut;
        ASSERT_EQ(back.GetSaveItemInfoCount(), 30) << "cut at " << cut;
        ASSERT_EQ(back.GetItemState(3), 2) << "cut at " << cut;
    }
    std::printf("cuts tried: %zu of a %zu-byte store\n", tried, whole.size());
}

} // namespace
