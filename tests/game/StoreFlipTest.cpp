// One flipped bit in a real store, in every entry the save writes (its value, its check, its
// name): a start either restores the whole copy the host keeps, or, with no whole copy at hand,
// loads exactly what still passes its check; and a save made after a damaged load never replaces
// a whole copy.
#include "SaveFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// The record as plain numbers by saved name; floor items as (type, x, y) in order.
struct Snapshot {
    std::map<std::string, int32_t> values;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> items;
    bool operator==(const Snapshot&) const = default;
};

const char* const kCommon[] = {
    "m_settingSound",   "m_settingMusic", "m_timeAppInfoDownload", "m_timeAdRefreshTime",
    "m_enableGameFeat", "m_enableIconAd", "m_enablePopupAd",       "m_reserveSendAvatarInfoFirst",
    "m_playCount",      "m_worldRank",    "m_worldRankBack",       "m_waitPopupAdViewCount"};

Snapshot Take(const CSettings& s) {
    Snapshot snap;
    const int32_t common[] = {
        s.m_settingSound,   s.m_settingMusic, s.m_timeAppInfoDownload, s.m_timeAdRefreshTime,
        s.m_enableGameFeat, s.m_enableIconAd, s.m_enablePopupAd,       s.m_reserveSendAvatarInfoFirst,
        s.m_playCount,      s.m_worldRank,    s.m_worldRankBack,       s.m_waitPopupAdViewCount};
    for (size_t i = 0; i < std::size(kCommon); ++i)
        snap.values[kCommon[i]] = common[i];
    for (int i = 0; i < CSettingsBase::kRankCount; ++i)
        snap.values["m_getRank" + std::to_string(i)] = s.m_getRank[i];
    snap.values["m_language"] = s.m_language;
    snap.values["m_month"] = s.m_month;
    snap.values["m_gameState"] = s.m_gameState;
    snap.values["m_money"] = s.m_money;
    snap.values["m_moneyCountFrom"] = s.m_moneyCountFrom;
    snap.values["m_moneyCountTo"] = s.m_moneyCountTo;
    snap.values["m_point"] = s.m_point;
    snap.values["m_timePause"] = s.m_timePause;
    snap.values["m_bonusType"] = s.m_bonusType;
    snap.values["m_isNotice"] = s.m_isNotice;
    for (int i = 0; i < 20; ++i)
        snap.values[CSettings::ItemStateName(i)] = s.GetItemState(i);
    for (int i = 0; i < 9; ++i)
        snap.values[CSettings::CharStateName(i)] = s.GetCharState(i);
    for (int i = 0; i < s.GetSaveItemInfoCount(); ++i) {
        const auto* item = s.GetSaveItemInfo(i);
        snap.items.emplace_back(item->type, int32_t(item->pos.x), int32_t(item->pos.y));
    }
    return snap;
}

// What loads when the value `name` fails its check and the rest passes: that value keeps its
// default; an item whose type fails is left out, a coordinate that fails is 0.
Snapshot WithoutValue(Snapshot snap, const Snapshot& defaults, const std::string& name) {
    for (int i = int(snap.items.size()) - 1; i >= 0; --i) {
        if (name == CSettings::SaveItemTypeName(i)) snap.items.erase(snap.items.begin() + i);
        if (name == CSettings::SaveItemPosXName(i)) std::get<1>(snap.items[size_t(i)]) = 0;
        if (name == CSettings::SaveItemPosYName(i)) std::get<2>(snap.items[size_t(i)]) = 0;
    }
    if (snap.values.count(name)) snap.values[name] = defaults.values.at(name);
    return snap;
}

// One entry of the store file: where its key and value texts lie.
struct Entry {
    std::string key;
    size_t keyAt, valueAt, valueSize;
};

std::vector<Entry> Entries(const std::string& text) {
    std::vector<Entry> out;
    const std::string keyMark = "key=\"", valueMark = "value=\"";
    for (size_t at = text.find(keyMark); at != std::string::npos; at = text.find(keyMark, at + 1)) {
        const size_t keyAt = at + keyMark.size();
        const size_t keyEnd = text.find('"', keyAt);
        const size_t valueAt = text.find(valueMark, keyEnd) + valueMark.size();
        out.push_back(
            {text.substr(keyAt, keyEnd - keyAt), keyAt, valueAt, text.find('"', valueAt) - valueAt});
    }
    return out;
}

class StoreFlipTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        host.answers["CopySaveDataToSDCard"] = [this](const HostCall& c) {
            std::filesystem::create_directories(dir + "/backup");
            std::filesystem::copy_file(*c.args[0].text, HostCopyPath(),
                                       std::filesystem::copy_options::overwrite_existing);
            return HostResult::Void();
        };
        host.answers["CopySaveDataFromSDCard"] = [this](const HostCall& c) {
            if (Exists(*c.args[0].text) || !Exists(HostCopyPath())) return HostResult::Bool(false);
            std::filesystem::copy_file(HostCopyPath(), *c.args[0].text);
            return HostResult::Bool(true);
        };
    }

public:
    std::string HostCopyPath() const { return dir + "/backup/" + engine::KeyValueStore::kFileName; }

    // A game in month 7 as play leaves it: money, points, a floor of items, things collected.
    void SaveMonthSeven() {
        CSettings& s = Launch();
        s.m_month = 7;
        s.m_money = 12345;
        s.m_point = 77;
        s.m_timePause = 1767225600;
        s.m_bonusType = 2;
        s.m_isNotice = false;
        s.m_playCount = 3;
        s.m_timeAppInfoDownload = 1767220000;
        s.m_getRank[4] = 9;
        for (int i = 0; i < 12; ++i)
            s.AddSaveItemInfo(i % 17, {float(20 + 23 * i), float(100 + 7 * i)});
        for (int i = 0; i < 20; ++i)
            s.SetGetItemState(i, i % 3);
        for (int i = 0; i < 9; ++i)
            s.SetGetCharState(i, i < 5 ? 2 : 0);
        s.Save();
        settings.reset();
        engine::KeyValueStore::purgeShared();
    }

    // Every saved name by the key it is stored under (its check's key included).
    static std::map<std::string, std::string> NamesByKey() {
        std::map<std::string, std::string> names;
        std::vector<std::string> all(std::begin(kCommon), std::end(kCommon));
        for (int i = 0; i < CSettingsBase::kRankCount; ++i)
            all.push_back("m_getRank" + std::to_string(i));
        for (const char* n : {"m_language", "m_month", "m_gameState", "m_money", "m_moneyCountFrom",
                              "m_moneyCountTo", "m_point", "m_timePause", "m_bonusType", "m_isNotice"})
            all.push_back(n);
        for (int i = 0; i < 20; ++i)
            all.push_back(CSettings::ItemStateName(i));
        for (int i = 0; i < 9; ++i)
            all.push_back(CSettings::CharStateName(i));
        for (int i = 0; i < 12; ++i)
            for (const std::string& n : {CSettings::SaveItemTypeName(i), CSettings::SaveItemPosXName(i),
                                         CSettings::SaveItemPosYName(i)})
                all.push_back(n);
        for (const std::string& n : all) {
            names[Key(n)] = n;
            names[Key(n + "Check")] = n;
        }
        names[Key("keyCode")] = "keyCode";
        return names;
    }

    // Each start from the saved game with one bit flipped, `flipInKey` in the entry's name, else
    // in its value; `copies` says whether the host keeps its whole copy.
    void RunEveryFlip(bool flipInKey, bool copies) {
        SaveMonthSeven();
        const std::string original = ReadFile(StorePath());
        const std::string hostCopy = ReadFile(HostCopyPath());
        ASSERT_EQ(original, hostCopy);
        const Snapshot saved = Take(Launch());
        const Snapshot defaults = Take(CSettings());
        const auto names = NamesByKey();
        const std::vector<Entry> entries = Entries(original);
        ASSERT_EQ(entries.size(), names.size());
        size_t restored = 0, partial = 0;
        for (const Entry& e : entries) {
            const std::string& name = names.at(e.key);
            SCOPED_TRACE((flipInKey ? "key of " : "value of ") + name + (e.key == Key(name) ? "" : "Check"));
            std::string damaged = original;
            damaged[flipInKey ? e.keyAt + e.key.size() / 2 : e.valueAt + e.valueSize / 2] ^= 0x01;
            settings.reset();
            engine::KeyValueStore::purgeShared();
            for (const auto& f : std::filesystem::directory_iterator(dir))
                if (f.is_regular_file()) std::filesystem::remove(f.path());
            WriteFile(StorePath(), damaged);
            if (copies)
                WriteFile(HostCopyPath(), hostCopy);
            else
                std::filesystem::remove(HostCopyPath());

            CSettings& s = Launch();
            if (copies) {
                EXPECT_FALSE(s.LoadedDamagedSave());
                EXPECT_TRUE(Take(s) == saved) << "the whole copy comes back";
                EXPECT_EQ(ReadFile(StorePath()), hostCopy);
                ++restored;
            } else {
                // Nothing whole to come back to: every value that passes loads, no more, no less.
                const Snapshot expected = name == "keyCode" ? defaults : WithoutValue(saved, defaults, name);
                EXPECT_TRUE(Take(s) == expected);
                // Without its key code nothing reads: that is a new game, not a damaged load.
                const bool keyCodeGone = flipInKey && name == "keyCode";
                EXPECT_EQ(s.LoadedDamagedSave(), !keyCodeGone);
                partial += s.LoadedDamagedSave() || keyCodeGone;
            }
            bool keptAside = false;
            for (const auto& f : std::filesystem::directory_iterator(dir))
                keptAside |= f.is_regular_file() && f.path().string() != StorePath() &&
                             ReadFile(f.path().string()) == damaged;
            EXPECT_TRUE(keptAside) << "the damaged store is kept aside";
            s.Save();
            if (copies) {
                EXPECT_TRUE(Take(Launch()) == saved);
            } else {
                EXPECT_FALSE(Launch().LoadedDamagedSave()) << "the next save is whole again";
            }
        }
        EXPECT_EQ(restored + partial, entries.size());
    }
};

TEST_F(StoreFlipTest, AFlippedValueOrCheckBringsBackTheWholeCopy) {
    RunEveryFlip(false, true);
}

TEST_F(StoreFlipTest, AFlippedNameBringsBackTheWholeCopy) {
    RunEveryFlip(true, true);
}

TEST_F(StoreFlipTest, WithoutACopyAFlippedValueLoadsExactlyWhatPasses) {
    RunEveryFlip(false, false);
}

TEST_F(StoreFlipTest, WithoutACopyAFlippedNameLoadsExactlyWhatPasses) {
    RunEveryFlip(true, false);
}

// A whole copy that cannot come back for want of room is never replaced by the saves of a game
// that loaded what passed, in this run or the next, until it came back.
TEST_F(StoreFlipTest, ASaveAfterADamagedLoadNeverReplacesAWholeCopy) {
    SaveMonthSeven();
    const Snapshot saved = Take(Launch());
    settings.reset();
    engine::KeyValueStore::purgeShared();
    const std::string hostCopy = ReadFile(HostCopyPath());
    std::string damaged = ReadFile(StorePath());
    for (const Entry& e : Entries(damaged))
        if (e.key == Key("m_money")) damaged[e.valueAt] ^= 0x01;
    WriteFile(StorePath(), damaged);
    auto copyBack = host.answers["CopySaveDataFromSDCard"];
    host.answers["CopySaveDataFromSDCard"] = [](const HostCall&) { return HostResult::Bool(false); };

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the start that found the damage" : "the next start");
        WithFileSizeLimit(64 << 10, [&] {
            CSettings& s = Launch();
            EXPECT_TRUE(s.KeepsHostCopy());
            EXPECT_EQ(s.m_month, 7);
            if (run == 0) {
                EXPECT_TRUE(s.LoadedDamagedSave());
                EXPECT_EQ(s.m_money, 0) << "the value that failed keeps its default";
            }
            s.m_money = 5;
            s.Save();
            EXPECT_FALSE(s.LastSaveFailed());
        });
        EXPECT_EQ(ReadFile(HostCopyPath()), hostCopy);
        EXPECT_TRUE(Exists(CSettingsBase::RestorePendingPathFor(StorePath())));
    }

    // Once it can come back, it does, and the game it replaces is kept aside.
    host.answers["CopySaveDataFromSDCard"] = copyBack;
    CSettings& back = Launch();
    EXPECT_FALSE(back.KeepsHostCopy());
    EXPECT_TRUE(Take(back) == saved);
    EXPECT_FALSE(Exists(CSettingsBase::RestorePendingPathFor(StorePath())));
    back.Save();
    EXPECT_EQ(ReadFile(HostCopyPath()), ReadFile(StorePath()));
}

// A store damaged with no copy anywhere, on a disk with room: the host has none, so nothing is
// held back and the next save makes one.
TEST_F(StoreFlipTest, WithNoCopyAnywhereTheNextSaveMakesOne) {
    SaveMonthSeven();
    std::filesystem::remove(HostCopyPath());
    std::string damaged = ReadFile(StorePath());
    for (const Entry& e : Entries(damaged))
        if (e.key == Key("m_point")) damaged[e.valueAt] ^= 0x01;
    WriteFile(StorePath(), damaged);
    CSettings& s = Launch();
    EXPECT_TRUE(s.LoadedDamagedSave());
    EXPECT_FALSE(s.KeepsHostCopy());
    s.Save();
    EXPECT_EQ(ReadFile(HostCopyPath()), ReadFile(StorePath()));
    EXPECT_FALSE(Launch().LoadedDamagedSave());
}

} // namespace

namespace {

// A store written before saves dropped the entries of a longer earlier list still holds them,
// under an earlier key code: such a store is whole, and the start plays from it as it is.
TEST_F(StoreFlipTest, EntriesAnEarlierSaveLeftBehindAreNoDamage) {
    CSettings& s = Launch();
    for (int i = 0; i < 5; ++i)
        s.AddSaveItemInfo(i, {float(10 + i), 50});
    s.Save();
    std::vector<std::pair<std::string, std::string>> left;
    for (int i = 3; i < 5; ++i)
        for (const std::string& name :
             {CSettings::SaveItemTypeName(i), CSettings::SaveItemPosXName(i), CSettings::SaveItemPosYName(i)})
            for (const std::string& key : {Key(name), Key(name + "Check")})
                left.emplace_back(key, Store()->getStringForKey(key));
    const int firstKeyCode = s.GetKeyCode();
    s.DeleteAllSaveItemInfo();
    for (int i = 0; i < 3; ++i)
        s.AddSaveItemInfo(i, {float(10 + i), 50});
    do {
        s.Save(); // until the key byte differs, as it does 255 times in 256
    } while (s.GetKeyByte() == CSettings().GetEncryptDataArray()[size_t(firstKeyCode)]);
    for (const auto& [key, value] : left)
        Store()->setStringForKey(key, value);
    ASSERT_TRUE(Store()->flush());
    const std::string store = ReadFile(StorePath());
    std::filesystem::remove(HostCopyPath());
    host.Clear();

    CSettings& back = Launch();
    EXPECT_FALSE(back.LoadedDamagedSave());
    EXPECT_EQ(back.GetSaveItemInfoCount(), 3);
    EXPECT_EQ(ReadFile(StorePath()), store) << "nothing was restored or set aside";
    EXPECT_TRUE(host.CallsTo("CopySaveDataFromSDCard").empty());
}

} // namespace
