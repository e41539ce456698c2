// The save store's format pinned by files made outside the game (tests/game/golden/): a store
// written from the format's rules alone (make-store.py: digested keys, scrambled values, checks,
// the key code in the clear) must load into exactly these values, and the key table must be the one
// every saved game was written with. A change of the table, the digests or the scrambling fails here.
#include "tests/game/SaveFixture.h"

#include <sstream>

namespace {

const std::string kGolden = std::string(PENNOW_SOURCE_DIR) + "/tests/game/golden/";

using GoldenStoreTest = SaveFixture;

TEST_F(GoldenStoreTest, AStoreWrittenFromTheRulesLoadsItsValues) {
    WriteFile(StorePath(), ReadFile(kGolden + "UserDefault.xml"));
    CSettings& s = Launch();
    EXPECT_EQ(s.GetKeyCode(), 200);
    EXPECT_FALSE(s.m_settingSound);
    EXPECT_EQ(s.m_month, 7);
    EXPECT_EQ(s.m_money, 23456);
    EXPECT_EQ(s.m_point, 123);
    EXPECT_EQ(s.m_bonusType, 2);
    EXPECT_FALSE(s.m_isNotice);
    EXPECT_EQ(s.m_timePause, 0) << "out of range: the default";
    EXPECT_EQ(s.m_timeAdRefreshTime, 45);
    EXPECT_EQ(s.m_gameState, 0) << "an entry whose check does not match keeps the default";
    EXPECT_EQ(s.GetItemState(1), 2);
    EXPECT_EQ(s.GetItemState(3), 1);
    EXPECT_EQ(s.GetItemState(6), 0) << "a missing entry keeps its default";
    // Values fail their checks and no whole copy is at hand: every entry that passes loads.
    EXPECT_TRUE(s.LoadedDamagedSave());
    EXPECT_EQ(s.GetItemState(19), 1) << "past the gap too";
    EXPECT_EQ(s.GetCharState(2), 1);
    ASSERT_EQ(s.GetSaveItemInfoCount(), 1);
    EXPECT_EQ(s.GetSaveItemInfo(0)->type, 9);
    EXPECT_EQ(s.GetSaveItemInfo(0)->pos, engine::Vec2(100, 200));
}

TEST_F(GoldenStoreTest, TheKeyTableIsTheOneSavedGamesWereWrittenWith) {
    std::istringstream in(ReadFile(kGolden + "key-table.hex"));
    std::string line;
    std::getline(in, line); // the comment
    std::vector<int> pinned;
    for (std::string byte; in >> byte;)
        pinned.push_back(std::stoi(byte, nullptr, 16));
    ASSERT_EQ(pinned.size(), 256u);
    CSettings settings;
    const CSaveDataBase::EncryptTable& table = settings.GetEncryptDataArray();
    for (size_t i = 0; i < 256; ++i)
        EXPECT_EQ(int(table[i]), pinned[i]) << "key code " << i;
}

} // namespace
