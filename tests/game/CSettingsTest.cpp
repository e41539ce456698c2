// The settings' save and load sequence and the game record: first start, round trips, tampering,
// the backup of an interrupted save, stale item entries and values out of range.
#include "SaveFixture.h"
#include "commonlib/GameClock.h"
#include "commonlib/TimeCountUtil.h"

#include "game/common/CharInfoDefine.h"
#include "game/common/ItemInfoDefine.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <vector>

namespace {

// Names as they go into the store before digesting, without their "Check" partners. The
// first-start test counts the store's entries against these lists, so a newly saved field must be
// added here or that count fails.
const char* const kCommonNames[] = {
    "m_settingSound",
    "m_settingMusic",
    "m_timeAppInfoDownload",
    "m_timeAdRefreshTime",
    "m_enableGameFeat",
    "m_enableIconAd",
    "m_enablePopupAd",
    "m_reserveSendAvatarInfoFirst",
    "m_playCount",
    "m_worldRank",
    "m_worldRankBack",
    "m_waitPopupAdViewCount",
    "m_getRank0",
    "m_getRank1",
    "m_getRank2",
    "m_getRank3",
    "m_getRank4",
    "m_getRank5",
};
// The second part of the list. Item and character states are added in the test from their name
// functions, because their names carry an index.
const char* const kGameNames[] = {
    "m_language",     "m_month", "m_gameState", "m_money",     "m_moneyCountFrom",
    "m_moneyCountTo", "m_point", "m_timePause", "m_bonusType", "m_isNotice",
};

// A record with every field away from its default.
void FillPlayed(CSettings& s) {
    // The values must also lie in the ranges that loading accepts, such as a month up to 12, or a
    // round trip would bring back the default instead.
    s.m_settingSound = false;
    s.m_settingMusic = false;
    s.m_timeAppInfoDownload = 1700000000;
    s.m_timeAdRefreshTime = 45;
    s.m_enableGameFeat = false;
    s.m_enableIconAd = false;
    s.m_enablePopupAd = true;
    s.m_reserveSendAvatarInfoFirst = true;
    s.m_playCount = 3;
    // Six different ranks, 10 to 15, so that entries swapped between indices would show.
    for (int i = 0; i < CSettingsBase::kRankCount; ++i)
        s.m_getRank[i] = 10 + i;
    s.m_worldRank = 120;
    s.m_worldRankBack = 130;
    s.m_waitPopupAdViewCount = 2;
    s.m_language = 0;
    s.m_month = 7;
    s.m_gameState = 1;
    s.m_money = 23450;
    s.m_moneyCountFrom = 13450;
    s.m_moneyCountTo = 23450;
    s.m_point = 88;
    s.m_timePause = 1700000123;
    s.m_bonusType = 2;
    s.m_isNotice = false;
    // Emptied first so that a record which already holds items ends up with exactly these two.
    s.DeleteAllSaveItemInfo();
    // Whole coordinates on purpose: saving cuts fractions, and this record is compared exactly
    // after a load.
    s.AddSaveItemInfo(3, {123, 200});
    s.AddSaveItemInfo(14, {5, 0});
    // The first and last item index, 0 and 19, are among those set, and both nonzero states, 1 and
    // 2, occur.
    s.SetGetItemState(0, 2);
    s.SetGetItemState(14, 1);
    s.SetGetItemState(19, 1);
    s.SetGetCharState(7, 1);
    s.SetGetCharState(8, 2);
}

// Every persisted field, for comparing two records.
std::vector<int64_t> Fields(const CSettings& s) {
    std::vector<int64_t> f = {s.m_settingSound,
                              s.m_settingMusic,
                              s.m_timeAppInfoDownload,
                              s.m_timeAdRefreshTime,
                              s.m_enableGameFeat,
                              s.m_enableIconAd,
                              s.m_enablePopupAd,
                              s.m_reserveSendAvatarInfoFirst,
                              s.m_playCount,
                              s.m_worldRank,
                              s.m_worldRankBack,
                              s.m_waitPopupAdViewCount,
                              s.m_language,
                              s.m_month,
                              s.m_gameState,
                              s.m_money,
                              s.m_moneyCountFrom,
                              s.m_moneyCountTo,
                              s.m_point,
                              s.m_timePause,
                              s.m_bonusType,
                              s.m_isNotice};
    for (int32_t r : s.m_getRank)
        f.push_back(r);
    // The count goes in before the items, so lists of different length cannot compare equal by
    // running into the states that follow.
    f.push_back(int64_t(s.m_saveItemInfo.size()));
    for (const CSettings::SaveItemInfo& item : s.m_saveItemInfo) {
        f.push_back(item.type);
        // Thousandths keep a fraction visible in the integer list: 0.5 becomes 500, where a plain
        // cast would give 0.
        f.push_back(int64_t(item.pos.x * 1000));
        f.push_back(int64_t(item.pos.y * 1000));
    }
    f.insert(f.end(), s.m_getItemState.begin(), s.m_getItemState.end());
    f.insert(f.end(), s.m_getCharState.begin(), s.m_getCharState.end());
    return f;
}

std::vector<int64_t> DefaultFields() {
    // A record that was never loaded, so it holds what the constructor sets. Tests compare with it
    // to show that nothing was taken from the store.
    CSettings fresh;
    return Fields(fresh);
}

using CSettingsTest = SaveFixture;

TEST_F(CSettingsTest, FirstStartSavesEveryKeyWithItsDefault) {
    host.AnswerVoid("CopySaveDataToSDCard");
    ASSERT_FALSE(Exists(StorePath()));
    CSettings& s = Launch();
    // The start itself saves when there is no store file, so defaults such as the language are
    // fixed from then on.
    EXPECT_TRUE(Exists(StorePath()));
    EXPECT_FALSE(Exists(BackupPath()));
    EXPECT_EQ(Fields(s), DefaultFields());
    EXPECT_TRUE(s.m_settingSound && s.m_settingMusic && s.m_enableGameFeat && s.m_enableIconAd);
    EXPECT_FALSE(s.m_enablePopupAd);
    EXPECT_EQ(s.m_timeAdRefreshTime, 30);
    EXPECT_EQ(s.m_waitPopupAdViewCount, 6);
    EXPECT_TRUE(s.m_isNotice);
    EXPECT_EQ(s.m_getItemState, std::vector<int32_t>(20, 0));
    EXPECT_EQ(s.m_getCharState, std::vector<int32_t>(9, 0));

    // The default -1 lies outside the range checked next, so a missing key code fails instead of
    // passing as code 0.
    const int keyCode = Store()->getIntegerForKey(Key("keyCode"), -1);
    EXPECT_GE(keyCode, 0);
    EXPECT_LE(keyCode, 255);
    EXPECT_EQ(keyCode, s.GetKeyCode());
    std::vector<std::string> names(std::begin(kCommonNames), std::end(kCommonNames));
    names.insert(names.end(), std::begin(kGameNames), std::end(kGameNames));
    for (int i = 0; i < 20; ++i)
        names.push_back(CSettings::ItemStateName(i));
    for (int i = 0; i < 9; ++i)
        names.push_back(CSettings::CharStateName(i));
    for (const std::string& name : names) {
        EXPECT_TRUE(Store()->hasKey(Key(name))) << name;
        EXPECT_TRUE(Store()->hasKey(Key(name + "Check"))) << name;
    }
    // The single entry is the key code, which has no check of its own. With 18 common names, 10
    // game names, 20 item states and 9 character states the total is 1 + 2 * 57 = 115. The item
    // list is empty, so it adds none.
    EXPECT_EQ(Store()->size(), 1 + 2 * names.size());

    // The host sees the store file on both sides of the load.
    auto from = host.CallsTo("CopySaveDataFromSDCard");
    auto to = host.CallsTo("CopySaveDataToSDCard");
    ASSERT_EQ(from.size(), 1u);
    ASSERT_EQ(to.size(), 1u);
    EXPECT_EQ(to[0].args[0].text, StorePath());
    EXPECT_EQ(to[0].args[1].text, "UserDefault.xml");
    // Fetched beside the store, to be looked at before it replaces anything.
    EXPECT_EQ(from[0].args[0].text, CSettingsBase::RestoreProbePathFor(StorePath()));

    // The second start finds the file written by the first and takes the loading path, which must
    // give the same empty game.
    CSettings& again = Launch();
    EXPECT_EQ(again.m_month, 0);
    EXPECT_EQ(again.m_money, 0);
    EXPECT_EQ(again.GetSaveItemInfoCount(), 0);
    EXPECT_EQ(again.GetSaveItemInfo(0), nullptr);
}

TEST_F(CSettingsTest, EveryFieldSurvivesASaveAndAStart) {
    CSettings& s = Launch();
    FillPlayed(s);
    // Copied before the next start, so the comparison does not rely on the old record.
    const std::vector<int64_t> saved = Fields(s);
    // Guards the test itself: if the filled record equalled the defaults, a load that read nothing
    // would pass.
    ASSERT_NE(saved, DefaultFields());
    s.Save();
    EXPECT_EQ(Fields(Launch()), saved);
}

// The time of the pause is saved as a 32-bit number: after 2038 it still comes back, and the
// hour away counts.
TEST_F(CSettingsTest, APauseAfter2038SurvivesASaveAndTheTimeAwayCounts) {
    // This is 2147570048, just past the largest signed 32-bit number. Kept as such a number it
    // turns into -2147397248, which loading has to bring back as a positive time.
    const int64_t dayAfter2038 = (int64_t(1) << 31) + 86400;
    GameClock::SetSimulated(dayAfter2038);
    TimeCountUtil before;
    before.Pause(true);
    CSettings& s = Launch();
    s.m_timePause = before.m_timePause;
    s.Save();
    // A second counter stands for the next run of the game: it knows nothing but the time that
    // came through the save.
    TimeCountUtil after;
    after.m_timePause = Launch().m_timePause;
    EXPECT_GT(after.m_timePause, 0);
    GameClock::SetSimulated(dayAfter2038 + 3600);
    after.Pause(false);
    // The simulated clock is shared, so it is given back before the check and later tests see the
    // real time.
    GameClock::UseSystem();
    EXPECT_FLOAT_EQ(after.m_time, 3600.0f);
}

TEST_F(CSettingsTest, ItemCoordinatesComeBackCutTowardZero) {
    CSettings& s = Launch();
    s.AddSaveItemInfo(3, {123.9f, 200.2f});
    s.AddSaveItemInfo(14, {5.7f, 0.99f});
    s.Save();
    CSettings& loaded = Launch();
    ASSERT_EQ(loaded.GetSaveItemInfoCount(), 2);
    // Cut, not rounded: 123.9 comes back as 123, and the 0.99 of the next item as 0.
    EXPECT_EQ(loaded.GetSaveItemInfo(0)->pos, engine::Vec2(123.0f, 200.0f));
    EXPECT_EQ(loaded.GetSaveItemInfo(1)->pos, engine::Vec2(5.0f, 0.0f));
    EXPECT_EQ(loaded.GetSaveItemInfo(1)->type, 14);
    // An index just past the end and one below zero both give null rather than an item.
    EXPECT_EQ(loaded.GetSaveItemInfo(2), nullptr);
    EXPECT_EQ(loaded.GetSaveItemInfo(-1), nullptr);
}

TEST_F(CSettingsTest, EachSaveDrawsANewKeyCodeAndLoadsTheSameValues) {
    CSettings& s = Launch();
    FillPlayed(s);
    const std::vector<int64_t> saved = Fields(s);
    s.Save();
    const int firstCode = s.GetKeyCode();
    // The scrambled entry as raw text. The same money under another key code has to look different
    // here.
    const std::string firstMoney = Store()->getStringForKey(Key("m_money"));
    EXPECT_EQ(Fields(Launch()), saved);
    CSettings& again = Launch();
    again.Save();
    EXPECT_NE(again.GetKeyCode(), firstCode);
    EXPECT_NE(Store()->getStringForKey(Key("m_money")), firstMoney);
    // The check is made from the plain number, so it stays the same while the scrambled entry
    // beside it changes.
    EXPECT_EQ(Store()->getStringForKey(Key("m_moneyCheck")), Key("23450"));
    EXPECT_EQ(Fields(Launch()), saved);
}

TEST_F(CSettingsTest, AHandChangedKeyCodeFailsEveryCheckUntilTheNextSave) {
    CSettings& s = Launch();
    FillPlayed(s);
    s.Save();
    // The remainder keeps the code within the table, 255 going to 0. It is a valid code, just not
    // the one the values were scrambled with.
    Store()->setIntegerForKey(Key("keyCode"), (s.GetKeyCode() + 1) % 256);
    // Written to the file, because the next start has to meet the changed code there.
    ASSERT_TRUE(Store()->flush());
    CSettings& tampered = Launch();
    EXPECT_EQ(Fields(tampered), DefaultFields());
    tampered.m_month = 9;
    tampered.m_playCount = 4;
    // This save draws a new code and writes each value and check to match it, which makes the
    // store readable again.
    tampered.Save();
    CSettings& next = Launch();
    EXPECT_EQ(next.m_month, 9);
    EXPECT_EQ(next.m_playCount, 4);
}

TEST_F(CSettingsTest, ATamperedMoneyKeepsZeroWhileTheRestLoads) {
    CSettings& s = Launch();
    FillPlayed(s);
    s.Save();
    std::vector<int64_t> expected = Fields(s);
    // Adding 1 to the scrambled number changes what it decodes to, so it no longer fits the check
    // of "23450".
    Store()->setIntegerForKey(Key("m_money"), Store()->getIntegerForKey(Key("m_money")) + 1);
    ASSERT_TRUE(Store()->flush());
    CSettings& loaded = Launch();
    EXPECT_EQ(loaded.m_money, 0);
    // With the one lost value put back by hand, a single comparison shows that every other field
    // was loaded.
    loaded.m_money = 23450;
    EXPECT_EQ(Fields(loaded), expected);
}

struct LanguageCase {
    const char* langCode; // nullptr: the host has no texts
    // The expected language: 0 for the text "0", and 1 for the other cases, including a host
    // without texts.
    int32_t language;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages. The null case needs its own words because a null pointer cannot be streamed as text.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << (c.langCode ? c.langCode : "no host");
}

class LanguageDefault : public SaveFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageDefault, ComesFromTheHostsLanguageOnAFirstStart) {
    if (GetParam().langCode) host.Strings({{"langCode", GetParam().langCode}});
    EXPECT_EQ(Launch().m_language, GetParam().language);
    // Once saved it no longer follows the host.
    host.Strings({{"langCode", GetParam().language == 0 ? "1" : "0"}});
    EXPECT_EQ(Launch().m_language, GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageDefault,
                         ::testing::Values(LanguageCase{"0", 0}, LanguageCase{"1", 1}, LanguageCase{"en", 1},
                                           LanguageCase{nullptr, 1}));

TEST_F(CSettingsTest, TheShareTextIsTheHostsTextWithTheStoreUrl) {
    // The texts nest: the id fills the URL format, and the URL fills the %s of the share text.
    host.Strings({{"TweetText", "Playing Pennow %s %d%%"},
                  {"AppURLFormatGoogle", "https://play.example/details?id=%s"},
                  {"AppID", "jp.example.pennow"}});
    CSettings s;
    s.m_language = 0;
    // Drops calls recorded while the record was built, so that the first one found below belongs
    // to the share text.
    host.Clear();
    std::string text;
    s.GetTweetTextFormat(text);
    // The %d%% is left as it is: the result is itself a format, into which the caller still puts a
    // number.
    EXPECT_EQ(text, "Playing Pennow https://play.example/details?id=jp.example.pennow %d%%");
    auto calls = host.CallsTo("LocalizedString");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].args[0].text, "TweetText");
    // The record's language goes to the host as the second argument, so the text follows the
    // setting.
    EXPECT_EQ(calls[0].args[1].intValue, 0);
}

struct RankCase {
    // The record before the update, followed by the rank that arrives.
    int32_t rank, back, update;
    // The record after it. The difference is the rank minus the previous one, so going from 120 to
    // 90 gives -30. It is 0 while the previous rank is zero or negative.
    int32_t newRank, newBack, diff;
};

TEST(WorldRank, KeepsThePreviousRankOnAChange) {
    const RankCase cases[] = {
        {120, 130, 120, 120, 130, -10},                       // same rank: nothing changes
        {120, 130, 90, 90, 120, -30},                         // rank number fell
        {90, 120, 150, 150, 90, 60},    {0, 0, 50, 50, 0, 0}, // no previous rank yet
        {50, -3, 50, 50, -3, 0},
    };
    for (const RankCase& c : cases) {
        CSettings s;
        s.m_worldRank = c.rank;
        s.m_worldRankBack = c.back;
        // On a change the old rank moves to the back field before the new one takes its place. An
        // unchanged rank must not do this, or the last difference would turn to 0.
        s.UpdateWorldRank(c.update);
        EXPECT_EQ(s.m_worldRank, c.newRank) << c.rank << " -> " << c.update;
        EXPECT_EQ(s.m_worldRankBack, c.newBack) << c.rank << " -> " << c.update;
        EXPECT_EQ(s.GetWorldRankDiff(), c.diff) << c.rank << " -> " << c.update;
    }
}

// A save that dies after moving the store file to its backup, or a store file that is damaged,
// must not cost the last complete save.
struct InterruptedCase {
    const char* name;
    // Runs between a complete save and the next start, and leaves the files as the named accident
    // would.
    std::function<void(SaveFixture&)> damage;
};
void PrintTo(const InterruptedCase& c, std::ostream* os) {
    *os << c.name;
}

class InterruptedSave : public SaveFixture, public ::testing::WithParamInterface<InterruptedCase> {};

TEST_P(InterruptedSave, TheNextStartLoadsTheLastCompleteSave) {
    CSettings& s = Launch();
    FillPlayed(s);
    s.Save();
    // Taken from a loaded record, so the later comparison is between two loads and covers just the
    // damage.
    const std::vector<int64_t> saved = Fields(Launch());
    GetParam().damage(*this);
    CSettings& loaded = Launch();
    EXPECT_EQ(Fields(loaded), saved);
    EXPECT_TRUE(Exists(StorePath()));
    // And the game goes on saving normally.
    loaded.m_money = 5;
    loaded.Save();
    // A save that completes also clears away the backup, whichever accident came before it.
    EXPECT_FALSE(Exists(BackupPath()));
    EXPECT_EQ(Launch().m_money, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptedSave,
    ::testing::Values(InterruptedCase{"DiedBeforeTheFlush",
                                      [](SaveFixture& f) {
                                          // The shared store is let go before its file is touched,
                                          // so the next start has to work from the files rather
                                          // than from entries in memory.
                                          engine::KeyValueStore::purgeShared();
                                          // Leaves the backup as the sole copy, the state between
                                          // the rename and the writing of the new file.
                                          std::filesystem::rename(f.StorePath(), f.BackupPath());
                                      }},
                      InterruptedCase{"StoreFileDamaged",
                                      [](SaveFixture& f) {
                                          engine::KeyValueStore::purgeShared();
                                          // The good save is copied to the backup first, since the
                                          // next line ruins the store file.
                                          std::filesystem::copy_file(f.StorePath(), f.BackupPath());
                                          // The text breaks off inside a tag, so it cannot be
                                          // parsed as XML and the start has to turn to the backup.
                                          f.WriteFile(f.StorePath(), "<userDefault><entry key=");
                                      }},
                      InterruptedCase{"DiedBeforeDroppingTheBackup",
                                      [](SaveFixture& f) {
                                          engine::KeyValueStore::purgeShared();
                                          // Here the store file is complete and the backup is left
                                          // over. The store file has to win, or the player would
                                          // be put back to an older save.
                                          f.WriteFile(f.BackupPath(), "an older save");
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CSettingsTest, AFlushThatFailsBringsBackThePreviousFile) {
    CSettings& s = Launch();
    FillPlayed(s);
    s.Save();
    const std::string before = ReadFile(StorePath());
    // Files may grow no larger than a few bytes: the flush fails on its first write.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The hard limit is copied unchanged and just the soft one lowered, because a process may
    // raise its soft limit again up to the hard one.
    struct rlimit tiny = old;
    tiny.rlim_cur = 16;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write returns an error and the save can handle it.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // A value that must not be found later: the file on disk still holds 23450.
    s.m_money = 1;
    s.Save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    // The comparison is byte for byte, so the old file has to be put back as it was, not written
    // anew under another key code.
    EXPECT_EQ(ReadFile(StorePath()), before);
    EXPECT_FALSE(Exists(BackupPath()));
    // The failed save's 1 must not linger in memory either: the next start reads the money of the
    // restored file.
    EXPECT_EQ(Launch().m_money, 23450);
}

TEST_F(CSettingsTest, ASaveDropsTheItemEntriesOfALongerEarlierList) {
    CSettings& s = Launch();
    for (int i = 0; i < 5; ++i)
        s.AddSaveItemInfo(i, {float(10 * i), 100});
    // The same seed draws the same key code, under which stale entries would pass their check.
    GameRandom::Seed(7);
    s.Save();
    // The list shrinks from five items to two, which leaves the entries with index 2 to 4 without
    // an owner.
    s.DeleteAllSaveItemInfo();
    s.AddSaveItemInfo(8, {1, 2});
    s.AddSaveItemInfo(9, {3, 4});
    GameRandom::Seed(7);
    s.Save();
    // Both the value and its check have to go, for type, x and y alike.
    for (int i = 2; i < 5; ++i)
        for (const std::string& name : {CSettings::SaveItemTypeName(i), CSettings::SaveItemPosXName(i),
                                        CSettings::SaveItemPosYName(i)}) {
            EXPECT_FALSE(Store()->hasKey(Key(name))) << name;
            EXPECT_FALSE(Store()->hasKey(Key(name + "Check"))) << name;
        }
    CSettings& loaded = Launch();
    // Left-over entries scrambled with the same code would have loaded as items 2 to 4 and given a
    // count of five.
    ASSERT_EQ(loaded.GetSaveItemInfoCount(), 2);
    EXPECT_EQ(loaded.GetSaveItemInfo(1)->type, 9);
}

// Values that pass their check but that the game cannot use, as a hand-made save could hold.
struct RangeCase {
    const char* name;
    // Puts the unusable value into the record, which is then saved as it stands. The range is
    // enforced on loading.
    std::function<void(CSettings&)> set;
    // Tells whether the loaded record looks as it should, which for most single values means the
    // default.
    std::function<bool(const CSettings&)> kept;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class OutOfRange : public SaveFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(OutOfRange, KeepsTheDefaultAndLoadsTheRest) {
    CSettings& s = Launch();
    s.m_point = 12;
    // Valid neighbours set before the case runs. This item takes index 0, so items added by a case
    // start at index 1.
    s.AddSaveItemInfo(2, {40, 50});
    s.SetGetItemState(5, 1);
    GetParam().set(s);
    s.Save();
    const CSettings& loaded = Launch();
    EXPECT_TRUE(GetParam().kept(loaded));
    EXPECT_EQ(loaded.m_point, 12);
    // Stops the test here when the list is empty, since the next line goes through a pointer that
    // would be null.
    ASSERT_GE(loaded.GetSaveItemInfoCount(), 1);
    EXPECT_EQ(loaded.GetSaveItemInfo(0)->type, 2);
    EXPECT_EQ(loaded.GetItemState(5), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRange,
    ::testing::Values(
        RangeCase{"Month13", [](CSettings& s) { s.m_month = 13; },
                  [](const CSettings& s) { return s.m_month == 0; }},
        RangeCase{"MonthNegative", [](CSettings& s) { s.m_month = -1; },
                  [](const CSettings& s) { return s.m_month == 0; }},
        RangeCase{"GameState5", [](CSettings& s) { s.m_gameState = 5; },
                  [](const CSettings& s) { return s.m_gameState == 0; }},
        RangeCase{"GameStateNegative", [](CSettings& s) { s.m_gameState = -2; },
                  [](const CSettings& s) { return s.m_gameState == 0; }},
        RangeCase{"NegativeMoney", [](CSettings& s) { s.m_money = -100; },
                  [](const CSettings& s) { return s.m_money == 0; }},
        // Twelve letters and twelve bonuses of 10000 are the most a play-through earns.
        RangeCase{"MoneyAboveWhatAGameEarns", [](CSettings& s) { s.m_money = 1000000; },
                  [](const CSettings& s) { return s.m_money == 0; }},
        RangeCase{"MoneyAtTheMost", [](CSettings& s) { s.m_money = 999999; },
                  [](const CSettings& s) { return s.m_money == 999999; }},
        RangeCase{"MoneyCountToHuge", [](CSettings& s) { s.m_moneyCountTo = 2147483647; },
                  [](const CSettings& s) { return s.m_moneyCountTo == 0; }},
        // Items lie on the 320 x 480 screen; the others are skipped.
        RangeCase{"ItemPositions",
                  [](CSettings& s) {
                      // The first four lie one step outside each edge and (320, 480) lies on the
                      // corner. 2147483520 is the largest float below 2 to the power 31, so both
                      // huge values still fit a 32-bit integer and reach the range test on
                      // loading.
                      const engine::Vec2 at[] = {
                          {-1, 10},           {321, 10},           {10, -1}, {10, 481}, {320, 480},
                          {2147483520.0f, 5}, {-2147483648.0f, 5}, {0, 0}};
                      for (engine::Vec2 p : at)
                          s.AddSaveItemInfo(4, p);
                  },
                  [](const CSettings& s) {
                      // Three remain: the item set before the case, (320, 480) and (0, 0), so the
                      // edges count as inside. The indices show that skipped entries leave no
                      // gaps.
                      return s.GetSaveItemInfoCount() == 3 &&
                             s.GetSaveItemInfo(1)->pos == engine::Vec2(320, 480) &&
                             s.GetSaveItemInfo(2)->pos == engine::Vec2(0, 0);
                  }},
        // No more than the 30 items a floor holds come back.
        RangeCase{"ThousandsOfItems",
                  [](CSettings& s) {
                      // Each item is valid by itself, with types 0 to 17 and x below 300. It is
                      // their number alone that has to be limited.
                      for (int i = 0; i < 3000; ++i)
                          s.AddSaveItemInfo(i % 18, {float(i % 300), 100});
                  },
                  [](const CSettings& s) {
                      // Index 0 is the item set before the case, so index 29 holds the one added
                      // with i = 28, whose type is 28 % 18 = 10.
                      return s.GetSaveItemInfoCount() == 30 && s.GetSaveItemInfo(29)->type == 28 % 18;
                  }},
        RangeCase{"BonusType5", [](CSettings& s) { s.m_bonusType = 5; },
                  [](const CSettings& s) { return s.m_bonusType == 0; }},
        RangeCase{"ItemState3", [](CSettings& s) { s.SetGetItemState(3, 3); },
                  [](const CSettings& s) { return s.GetItemState(3) == 0; }},
        RangeCase{"CharStateNegative",
                  [](CSettings& s) {
                      s.SetGetCharState(1, -1);
                      // A valid state right after the refused one shows that loading goes on to
                      // the next entry.
                      s.SetGetCharState(2, 2);
                  },
                  [](const CSettings& s) { return s.GetCharState(1) == 0 && s.GetCharState(2) == 2; }},
        // Album-only and unknown types are skipped; the entries after them still load.
        RangeCase{"ItemTypes",
                  [](CSettings& s) {
                      // 18 and 19 have a state entry but cannot lie on a floor. The usable 7 comes
                      // last, so a loader that stopped at the first bad type would lose it.
                      for (int type : {18, 19, 20, -1, 7})
                          s.AddSaveItemInfo(type, {float(type), 1});
                  },
                  [](const CSettings& s) {
                      return s.GetSaveItemInfoCount() == 2 && s.GetSaveItemInfo(1)->type == 7 &&
                             s.GetSaveItemInfo(1)->pos.x == 7;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A relative data directory (here a relative HOME, as a new user might have) is made absolute at
// start: the store, its backup and their checks never go through the resource lookup, so saves
// survive restarts and nothing is moved aside as unreadable.
TEST_F(CSettingsTest, ARelativeDataDirectoryKeepsEverySave) {
    // Undoes the changes to the process in its destructor, so they are put back however the test
    // ends. The members take their values when the object is made, which must come before the
    // first change.
    struct Restore {
        std::filesystem::path cwd = std::filesystem::current_path();
        std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null.
        std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        // Tells an unset variable from an empty one, so that the destructor does not create one
        // that was never there.
        bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
        std::string root = engine::FileUtils::shared()->getResourceRoot();
        ~Restore() {
            engine::FileUtils::shared()->setResourceRoot(root);
            std::filesystem::current_path(cwd);
            ::setenv("HOME", home.c_str(), 1);
            if (hadXdg) ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
            // The store opened in this test is dropped, so that a later test does not go on using
            // it.
            engine::KeyValueStore::purgeShared();
        }
    } restore;
    // Relative paths resolve against the current directory, so "h" and "./d/" end up inside the
    // fixture's own directory.
    std::filesystem::current_path(dir);
    ::setenv("HOME", "h", 1);
    ::unsetenv("XDG_DATA_HOME");
    engine::FileUtils::shared()->setResourceRoot(dir + "/assets"); // where no store ever is
    struct Case {
        const char* label;
        // An empty path asks for the default directory, which is built from HOME here because
        // XDG_DATA_HOME is unset.
        std::string writable, expected;
    } cases[] = {{"RelativeHome", "", dir + "/h/.local/share/pennow"},
                 {"RelativeDataDir", "./d/", dir + "/d"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The record and the shared store belong to the previous directory, so both go before the
        // path changes.
        settings.reset();
        engine::KeyValueStore::purgeShared();
        engine::FileUtils::shared()->setWritablePath(c.writable);
        // The path comes back absolute and without "./" or the closing slash: "./d/" turns into
        // the d directory under the fixture's.
        EXPECT_EQ(engine::FileUtils::shared()->getWritablePath(), c.expected);
        CSettings& s = Launch();
        FillPlayed(s);
        const std::vector<int64_t> saved = Fields(s);
        s.Save();
        s.Save(); // the second save renames the first to its backup
        // Drops the entries in memory, so the next start has to find the file through the path.
        engine::KeyValueStore::purgeShared();
        EXPECT_EQ(Fields(Launch()), saved);
        EXPECT_EQ(Fields(Launch()), saved) << "a second start";
        // A store file taken for unreadable would be kept under a name with this mark. Finding
        // none shows that both starts accepted the file.
        for (const auto& entry : std::filesystem::directory_iterator(c.expected))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
    // Points the file utilities back at the fixture's directory before its own clean-up runs.
    engine::FileUtils::shared()->setWritablePath(dir);
    // Made now, while it is the fixture's: a later use would make it again after the fixture went.
    engine::FileUtils::shared()->getWritablePath();
}

TEST(Money, AdditionsStayWithinWhatTheGameCanShow) {
    const struct {
        // 989999 + 10000 reaches the limit exactly, while 995000 + 10000 would be 1005000 and is
        // held at 999999. Adding to 2147483647 would overflow 32 bits, so the sum must not wrap to
        // a negative number. A negative amount stops at 0.
        int32_t money, add, expected;
    } cases[] = {{0, 10000, 10000},       {989999, 10000, 999999},     {995000, 10000, 999999},
                 {999999, 10000, 999999}, {2147483647, 10000, 999999}, {500, -1000, 0}};
    for (const auto& c : cases) {
        CSettings s;
        s.m_money = c.money;
        s.AddMoney(c.add);
        // The limit is also the most that loading accepts, so a sum made here is not refused after
        // a save.
        EXPECT_EQ(s.m_money, c.expected) << c.money << " + " << c.add;
    }
}

} // namespace
