// The ad mediation: the settings file's load (entries, weights, pop-up types, the common ad
// switches), the download through the caches directory, the banner selection and its rotation.
#include "DownloadFixture.h"

#include "commonlib/AdMediationManager.h"
#include "commonlib/GameRandom.h"
#include "commonlib/MyAPI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Feeds settings documents built as text to an AdMediationManager and checks the names, weights,
// switches and states it ends with, and the SelectViewAd calls the host records. Entry, Root and
// Plist nest to make a document. LoadCached puts one in the caches directory and ticks the manager
// offline up to its selection, while the download tests serve it and tick until the manager is
// idle. The online flag, the caches path and the settings record are shared between fixture and
// manager, so a test sets them before the ticks that depend on them. Many tests count ticks, since
// one tick takes one step between states.
std::string Plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

// A banner entry; empty fields are left out.
std::string Entry(const std::string& index, const std::string& func, const std::string& rate,
                  const std::string& enable = "") {
    std::string e = "<dict>";
    // The flag is the element's own name: "false" gives <false/>. An empty one leaves the key out,
    // so the entry counts as enabled.
    if (!enable.empty()) e += "<key>enable</key><" + enable + "/>";
    if (!index.empty()) e += "<key>index</key><integer>" + index + "</integer>";
    if (!func.empty()) e += "<key>func</key><string>" + func + "</string>";
    if (!rate.empty()) e += "<key>rate</key><integer>" + rate + "</integer>";
    return e + "</dict>";
}

// Entries go in as raw text, so a test can pass a hand-written dictionary that Entry cannot make.
// With no entries the empty array is still written, which is a different document from one without
// the key.
std::string Root(const std::vector<std::string>& entries) {
    std::string r = "<key>root</key><array>";
    for (const std::string& e : entries)
        r += e;
    return r + "</array>";
}

// Most tests use the fixture's own manager; those that run several cases make a new one for each,
// so that names, tables and state do not carry over.
class AdMediationTest : public DownloadFixture {
protected:
    // Loads `plist` as the cached settings, offline, and runs the manager to its selection.
    void LoadCached(const std::string& plist) {
        WriteAt(caches + "/test_ad_info.plist", plist);
        // Must be set before the first tick: online, that tick would send a request and the second
        // would not be the load.
        online = false;
        ads.Init();
        ads.tick(0); // download: offline, so straight to the load
        ads.tick(0); // load
        // A failed ASSERT here returns from this helper only; the calling test goes on and may
        // report further failures.
        ASSERT_EQ(ads.GetState(), AdMediationManager::kStateSelectAd);
    }
    // The names the host was told to show, in call order. A null name becomes "(null)", so it
    // shows up in a comparison as a wrong entry.
    std::vector<std::string> Selected() const {
        std::vector<std::string> names;
        for (const HostCall& c : host.CallsTo("SelectViewAd"))
            names.push_back(c.args[0].text.value_or("(null)"));
        return names;
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with a manager
    // that has loaded nothing.
    AdMediationManager ads;
};

// Nothing is served and nothing is cached, so neither the download nor the load can supply a name,
// and the one selection has to come from the built-in default.
TEST_F(AdMediationTest, StartsWithTheDefaultBannerAndDownloadsWhenOnline) {
    ads.Init();
    EXPECT_EQ(ads.GetAdFunctionNames(), std::vector<std::string>{"performEventAdMob"});
    EXPECT_EQ(ads.GetState(), AdMediationManager::kStateInitSettingDownload);
    ads.tick(0);
    EXPECT_EQ(ads.GetState(), AdMediationManager::kStateWaitSettingDownload);
    // No file on the server: the selection still follows with the default.
    Run(ads, [&] { return ads.GetState() == AdMediationManager::kStateIdle; });
    EXPECT_EQ(Selected(), std::vector<std::string>{"performEventAdMob"});
}

TEST_F(AdMediationTest, RatesBuildTheRotationTableByPosition) {
    LoadCached(
        Plist("<key>enableRotateAdRandom</key><true/>" +
              Root({Entry("0", "bannerA", "1"), Entry("1", "bannerB", "0"), Entry("2", "bannerC", "3")})));
    EXPECT_EQ(ads.GetAdFunctionNames(), (std::vector<std::string>{"bannerA", "bannerB", "bannerC"}));
    // Each position stands in the table as often as its rate: 1, 0 and 3 give one 0, no 1 and
    // three 2s. The banner with rate 0 keeps its name and its place, or bannerC would not be at 2.
    EXPECT_EQ(ads.GetRandomRotationTable(), (std::vector<int32_t>{0, 2, 2, 2}));
    EXPECT_TRUE(ads.IsRotateAdRandom());
    EXPECT_TRUE(ads.IsEnableRotateAd());
}

TEST_F(AdMediationTest, ADisabledEntryTakesNoPlace) {
    LoadCached(Plist(
        Root({Entry("0", "bannerA", "1"), Entry("1", "bannerB", "5", "false"), Entry("2", "bannerC", "2")})));
    EXPECT_EQ(ads.GetAdFunctionNames(), (std::vector<std::string>{"bannerA", "bannerC"}));
    // The position is the index less the entries skipped before it: bannerC has index 2 with one
    // skipped, so 1, and its rate of 2 puts that in twice.
    EXPECT_EQ(ads.GetRandomRotationTable(), (std::vector<int32_t>{0, 1, 1}));
}

TEST_F(AdMediationTest, PopupTypesByRate) {
    LoadCached(Plist("<key>popupAd</key><array>"
                     "<dict><key>type</key><integer>3</integer><key>rate</key><integer>2</integer></dict>"
                     "<dict><key>type</key><integer>7</integer><key>rate</key><integer>1</integer></dict>"
                     "<dict><key>type</key><integer>9</integer></dict>"
                     "</array>"));
    // Rate 2 puts type 3 in twice and rate 1 puts type 7 in once. Type 9 has no rate, which counts
    // as zero, so it cannot be drawn.
    EXPECT_EQ(ads.GetPopupTypeTable(), (std::vector<int32_t>{3, 3, 7}));
    // The draws are random, so this checks only that they come from the table, not their
    // proportions.
    for (int i = 0; i < 50; ++i) {
        int type = ads.GetRandomPopupAdType();
        EXPECT_TRUE(type == 3 || type == 7) << type;
    }
}

// With an empty table there is nothing to draw from, and the answer must be -1 rather than a read
// outside the table.
TEST_F(AdMediationTest, NoPopupTypesAnswersMinusOne) {
    ads.Init();
    EXPECT_EQ(ads.GetRandomPopupAdType(), -1);
}

// Names from the server become what the host is told to show: only plain names are taken, and a
// rejected entry counts as skipped so that the weights behind it still point at their names.
TEST_F(AdMediationTest, EntriesWithUnsafeNamesOrIndicesAreSkipped) {
    // Three entries are refused: two for their names and one for an index that is no number. Index
    // 4 less 3 skipped puts bannerC at position 1, and its rate of 2 gives two 1s.
    LoadCached(
        Plist(Root({Entry("0", "bannerA", "1"), Entry("1", "../../evil", "4"), Entry("2", "bad/name", "4"),
                    "<dict><key>index</key><string>x</string><key>func</key><string>bannerX</string></dict>",
                    Entry("4", "bannerC", "2")})));
    EXPECT_EQ(ads.GetAdFunctionNames(), (std::vector<std::string>{"bannerA", "bannerC"}));
    EXPECT_EQ(ads.GetRandomRotationTable(), (std::vector<int32_t>{0, 1, 1}));
}

// One table slot for each unit of rate would need three billion slots for the fifth case, so the
// table may be scaled down. The test therefore checks proportions and not lengths.
TEST_F(AdMediationTest, LargeRatesKeepTheirRatioAndNonsenseCountsAsZero) {
    // Two banners and two pop-up types with these rates; the first one's share of the draws.
    struct Case {
        // Rates are text so that a case can hold a number too long for 64 bits. That one counts as
        // zero, which leaves the table to the second banner alone.
        const char* first;
        const char* second;
        // The first rate over the sum of both: 7 and 1 give 7/8, 30000 and 10000 give 0.75.
        double share;
    } cases[] = {
        {"-5", "1", 0.0},
        {"0", "1", 0.0},
        {"7", "1", 7.0 / 8},
        {"30000", "10000", 0.75},
        {"2000000000", "1000000000", 2.0 / 3},
        {"99999999999999999999999", "1", 0.0},
    };
    // An empty table would give 0/0, which is not a number and fails the comparison. Every case
    // has a second rate above zero, so its table must hold something.
    auto share = [](const std::vector<int32_t>& table, int32_t first) {
        return double(std::count(table.begin(), table.end(), first)) / double(table.size());
    };
    for (const Case& c : cases) {
        AdMediationManager fresh;
        // The same two rates feed the banners and the pop-ups. Banners are counted by position, 0
        // and 1, pop-ups by their type, 4 and 5.
        WriteAt(caches + "/test_ad_info.plist",
                Plist(Root({Entry("0", "bannerA", c.first), Entry("1", "bannerB", c.second)}) +
                      "<key>popupAd</key><array><dict><key>type</key><integer>4</integer><key>rate</key>"
                      "<integer>" +
                      c.first +
                      "</integer></dict><dict><key>type</key><integer>5</integer><key>rate</key><integer>" +
                      c.second + "</integer></dict></array>"));
        online = false;
        fresh.Init();
        fresh.tick(0);
        fresh.tick(0);
        // The tolerance is tight: a share of 2/3 passes only if the table's length is a multiple
        // of 3 or at least 333,334.
        EXPECT_NEAR(share(fresh.GetRandomRotationTable(), 0), c.share, 1e-6) << c.first << ":" << c.second;
        EXPECT_NEAR(share(fresh.GetPopupTypeTable(), 4), c.share, 1e-6) << c.first << ":" << c.second;
    }
}

TEST_F(AdMediationTest, AtMostAFewHundredEntriesAreRead) {
    std::vector<std::string> entries;
    // 400 must stay above kMaxEntries; with a higher limit all of them would be read and the size
    // below would not match.
    for (int i = 0; i < 400; ++i)
        entries.push_back(Entry(std::to_string(i), "banner" + std::to_string(i), "1"));
    LoadCached(Plist(Root(entries)));
    EXPECT_EQ(ads.GetAdFunctionNames().size(), AdMediationManager::kMaxEntries);
}

// The position runs one past the last name and is brought back by the next tick. With a single
// name that would show the same banner again at once, so the wrap also sets a delay.
TEST_F(AdMediationTest, OneNameWrapsAndWaitsFiveSeconds) {
    LoadCached(Plist(Root({Entry("0", "bannerA", "1")})));
    ads.tick(0);
    EXPECT_EQ(Selected(), std::vector<std::string>{"bannerA"});
    EXPECT_EQ(ads.GetState(), AdMediationManager::kStateIdle);

    ads.RotateAd();
    EXPECT_EQ(ads.GetRotationPosition(), 1);
    EXPECT_EQ(ads.GetState(), AdMediationManager::kStateSelectAd);
    // Position 1 is past the only name. This tick brings it back to 0 and starts the delay, but
    // selects nothing.
    ads.tick(0.1f);
    EXPECT_EQ(ads.GetRotationPosition(), 0);
    EXPECT_FLOAT_EQ(ads.GetSelectDelay(), 5.0f);
    float waited = 0;
    // The limit of 10 seconds makes a manager that does not select again fail the checks below
    // instead of looping forever.
    while (Selected().size() == 1 && waited < 10) {
        ads.tick(0.1f);
        waited += 0.1f;
    }
    EXPECT_EQ(Selected(), (std::vector<std::string>{"bannerA", "bannerA"}));
    // The full five seconds must pass. The upper bound leaves about two ticks of 0.1 for rounding
    // and for the tick that selects.
    EXPECT_GE(waited, 5.0f);
    EXPECT_LE(waited, 5.25f);
}

// The position goes 0, 1, 2, and 2 is past the end. Two names differ from each other, so the wrap
// sets no delay.
TEST_F(AdMediationTest, TwoNamesWrapWithoutDelay) {
    LoadCached(Plist(Root({Entry("0", "bannerA", "1"), Entry("1", "bannerB", "1")})));
    ads.tick(0);
    ads.RotateAd();
    ads.tick(0);
    ads.RotateAd();
    ads.tick(0); // past the end: back to 0
    EXPECT_EQ(ads.GetRotationPosition(), 0);
    EXPECT_FLOAT_EQ(ads.GetSelectDelay(), 0);
    // The wrapping tick only moved the position; it takes one more to show bannerA.
    ads.tick(0);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"bannerA", "bannerB", "bannerA"}));
}

TEST_F(AdMediationTest, APositionBelowZeroStartsAgainAtTheFirst) {
    // An index listed out of order gives a weight whose position is below 0.
    LoadCached(
        Plist("<key>enableRotateAdRandom</key><true/>" +
              Root({Entry("", "", "", "false"), Entry("0", "bannerA", "1"), Entry("1", "bannerB", "0")})));
    // The disabled entry counts as skipped, so bannerA's index 0 becomes -1, and its rate of 1
    // puts that in the table. BannerB would be at 0, but its rate is 0. With one value in the
    // table the random start is certain.
    EXPECT_EQ(ads.GetRandomRotationTable(), (std::vector<int32_t>{-1}));
    EXPECT_EQ(ads.GetRotationPosition(), -1);
    // As at the end of the list, this tick only corrects the position; the next one selects.
    ads.tick(0);
    EXPECT_EQ(ads.GetRotationPosition(), 0);
    ads.tick(0);
    EXPECT_EQ(Selected(), std::vector<std::string>{"bannerA"});
}

// In each state before the selection a rotation may move the position but not the state. A jump to
// the selection would leave the downloaded settings unread.
TEST_F(AdMediationTest, RotationDuringTheDownloadOnlyAdvances) {
    Serve("/wendlow/ad_info/test_ad_info.plist",
          Plist(Root({Entry("0", "bannerA", "1"), Entry("1", "bannerB", "1")})));
    ads.Init();
    ads.RotateAd(); // state 1
    EXPECT_EQ(ads.GetState(), AdMediationManager::kStateInitSettingDownload);
    ads.tick(0);
    ads.RotateAdRandom(true); // state 2, random rotation off: as RotateAd
    EXPECT_EQ(ads.GetState(), AdMediationManager::kStateWaitSettingDownload);
    EXPECT_EQ(ads.GetRotationPosition(), 2);
    Deliver();
    EXPECT_EQ(ads.GetState(), AdMediationManager::kStateLoadSetting);
    ads.RotateAd();
    EXPECT_EQ(ads.GetState(), AdMediationManager::kStateLoadSetting);
    EXPECT_EQ(ads.GetRotationPosition(), 3);
    Run(ads, [&] { return ads.GetState() == AdMediationManager::kStateIdle; });
    // The position reached 3 with only two names loaded, yet the cycle ends in a single selection,
    // the first banner.
    EXPECT_EQ(Selected(), std::vector<std::string>{"bannerA"});
}

// With random rotation on, the room's rotation right after a return to the foreground must not
// cut off the download that return started.
TEST_F(AdMediationTest, RandomRotationDoesNotSkipTheRefresh) {
    LoadCached(Plist("<key>enableRotateAdRandom</key><true/>" +
                     Root({Entry("0", "bannerA", "1"), Entry("1", "bannerB", "1")})));
    ads.tick(0);
    online = true;
    Serve("/wendlow/ad_info/test_ad_info.plist", Plist(Root({Entry("0", "bannerC", "1")})));
    // Starts a new cycle. The rotation that follows finds the random table from the earlier load
    // still in place, unlike in the test above, where random rotation was off.
    ads.ResetRollover();
    ads.RotateAdRandom(true);
    EXPECT_EQ(ads.GetState(), AdMediationManager::kStateInitSettingDownload);
    Run(ads, [&] { return ads.GetState() == AdMediationManager::kStateIdle; });
    // BannerC is only in the server's file, so its name shows that the refresh ran to its end.
    EXPECT_EQ(ads.GetAdFunctionNames(), std::vector<std::string>{"bannerC"});
}

// The two ends of the range must be certain. A comparison off by one would give a wrong answer
// about once in 100 draws, which 1000 draws miss with a chance of about 1 in 23,000.
TEST_F(AdMediationTest, PopupRateZeroNeverHundredAlways) {
    for (int rate : {0, 100}) {
        AdMediationManager fresh;
        WriteAt(caches + "/test_ad_info.plist",
                Plist("<key>resumePopupAdRate</key><integer>" + std::to_string(rate) + "</integer>"));
        online = false;
        fresh.Init();
        fresh.tick(0);
        fresh.tick(0);
        int yes = 0;
        for (int i = 0; i < 1000; ++i)
            yes += fresh.IsEnablePopupAdRandom() ? 1 : 0;
        EXPECT_EQ(yes, rate == 0 ? 0 : 1000) << rate;
    }
}

TEST_F(AdMediationTest, PopupRateFiftyFiresAboutHalfTheTime) {
    LoadCached(Plist("<key>resumePopupAdRate</key><integer>50</integer>"));
    int yes = 0;
    for (int i = 0; i < 2000; ++i)
        yes += ads.IsEnablePopupAdRandom() ? 1 : 0;
    // Of 2000 draws at one half about 1000 say yes, with a standard deviation of about 22. The
    // bounds lie 150 away, more than six deviations, so chance alone hardly ever fails this.
    EXPECT_GT(yes, 850);
    EXPECT_LT(yes, 1150);
}

TEST_F(AdMediationTest, CommonSwitchesAreTakenAndSavedAlone) {
    // The room's record in memory has moved on since its last save: the managers must not write it.
    settings->m_month = 9;
    settings->m_money = 12345;
    // The three flags come in three forms, a plist flag, a text and an integer, and each must read
    // as a flag.
    LoadCached(Plist(
        "<key>enableIconAd</key><false/><key>enablePopupAd</key><string>1</string>"
        "<key>enableGameFeat</key><integer>0</integer><key>timeAdRefreshTime</key><integer>45</integer>"));
    EXPECT_FALSE(settings->m_enableIconAd);
    EXPECT_TRUE(settings->m_enablePopupAd);
    EXPECT_FALSE(settings->m_enableGameFeat);
    EXPECT_EQ(settings->m_timeAdRefreshTime, 45);
    // Reads the record back from the store, so the checks below see what was written and not what
    // is in memory.
    CSettings& again = Launch();
    EXPECT_FALSE(again.m_enableIconAd);
    EXPECT_TRUE(again.m_enablePopupAd);
    EXPECT_EQ(again.m_timeAdRefreshTime, 45);
    // The month and money set above were not saved by the room. Finding them here would mean the
    // manager wrote the whole record and not just its own switches.
    EXPECT_NE(again.m_month, 9);
    EXPECT_NE(again.m_money, 12345);
}

TEST_F(AdMediationTest, NothingIsSavedWhenNothingChanged) {
    // The inode stands for a save: a save puts a new file in the old one's place, so an unchanged
    // number means no save.
    const ino_t before = Inode(StorePath());
    // Without a store file the comparison at the end could hold for two zeros and prove nothing.
    ASSERT_NE(before, 0u);
    LoadCached(Plist("<key>enableIconAd</key><true/><key>enablePopupAd</key><false/>"
                     "<key>enableGameFeat</key><true/><key>timeAdRefreshTime</key><integer>30</integer>"));
    EXPECT_EQ(Inode(StorePath()), before);
}

// Both ends of the range count as inside: 10 and 3600 are taken, while 9 and 3601 are refused. A
// text that is no number also leaves the old value.
TEST_F(AdMediationTest, RefreshTimeOutsideTenToAnHourKeepsTheOld) {
    struct Case {
        const char* value;
        int32_t expected;
    } cases[] = {{"0", 30}, {"-5", 30}, {"9", 30}, {"10", 10}, {"3600", 3600}, {"3601", 30}, {"x", 30}};
    for (const Case& c : cases) {
        // The record outlives each case. Without this the 3600 taken by one case would be the old
        // value of the next.
        settings->m_timeAdRefreshTime = 30;
        AdMediationManager fresh;
        WriteAt(caches + "/test_ad_info.plist",
                Plist(std::string("<key>timeAdRefreshTime</key><string>") + c.value + "</string>"));
        online = false;
        fresh.Init();
        fresh.tick(0);
        fresh.tick(0);
        EXPECT_EQ(settings->m_timeAdRefreshTime, c.expected) << c.value;
    }
}

// A body must parse and have a dictionary at the top before it may replace the cached file. The
// array case parses but has the wrong top, so it is refused too.
TEST_F(AdMediationTest, ADownloadReplacesTheCacheOnlyWhenItParses) {
    const std::string good = Plist(Root({Entry("0", "bannerA", "1")}));
    const std::string cached = caches + "/test_ad_info.plist";
    struct Case {
        const char* what;
        std::string body;
        bool stored;
    } cases[] = {
        {"a sign-in page", "<html><body>Please sign in</body></html>", false},
        {"an empty body", "", false},
        {"a cut-off plist", good.substr(0, good.size() / 2), false},
        {"an array at the top", "<plist version=\"1.0\"><array/></plist>", false},
        {"the settings", Plist(Root({Entry("0", "bannerB", "1")})), true},
    };
    for (const Case& c : cases) {
        // Puts the good file back, so that each case starts from the same cache whatever the case
        // before it stored.
        WriteAt(cached, good);
        Serve("/wendlow/ad_info/test_ad_info.plist", c.body);
        AdMediationManager fresh;
        fresh.Init();
        Run(fresh, [&] { return fresh.GetState() == AdMediationManager::kStateIdle; });
        EXPECT_EQ(ReadFile(cached), c.stored ? c.body : good) << c.what;
        // The settings must be the only file: a refused body may not stay behind under another
        // name.
        EXPECT_EQ(CacheFiles(), std::vector<std::string>{"test_ad_info.plist"}) << c.what;
    }
}

TEST_F(AdMediationTest, AResponseFromBeforeARestartIsIgnored) {
    Serve("/wendlow/ad_info/test_ad_info.plist", Plist(Root({Entry("0", "bannerA", "1")})));
    ads.Init();
    ads.tick(0); // request sent
    // The transfer is finished here but its completion is still queued, which makes the order of
    // response and restart the same on every run.
    engine::HttpClient::shared()->waitUntilIdle(std::chrono::seconds(10));
    // Must come before the dispatch, so that the queued completion belongs to a cycle that is
    // over.
    ads.ResetRollover(); // a return to the foreground starts a new cycle
    engine::HttpClient::dispatchPendingCompletions();
    EXPECT_EQ(ads.GetState(), AdMediationManager::kStateInitSettingDownload);
    // The late response carried valid settings, so only its age can have kept it out of the cache.
    EXPECT_TRUE(CacheFiles().empty());
    Run(ads, [&] { return ads.GetState() == AdMediationManager::kStateIdle; });
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"test_ad_info.plist"});
}

// Each case takes away one of the three things a download needs. The manager must then go straight
// to the load, not wait for an answer that cannot come.
TEST_F(AdMediationTest, NothingIsRequestedWithoutNetworkServerOrCaches) {
    struct Case {
        const char* what;
        bool online;
        std::string base;
        std::string caches;
    } cases[] = {
        {"offline", false, "file://" + server, caches},
        {"no server", true, "", caches},
        {"no caches path", true, "file://" + server, ""},
    };
    // The file is there to be fetched, so a request made by mistake would succeed and leave a file
    // behind.
    Serve("/wendlow/ad_info/test_ad_info.plist", Plist(Root({Entry("0", "bannerA", "1")})));
    for (const Case& c : cases) {
        online = c.online;
        ContentServer::SetBaseURL(c.base);
        caches = c.caches;
        AdMediationManager fresh;
        fresh.Init();
        fresh.tick(0);
        EXPECT_EQ(fresh.GetState(), AdMediationManager::kStateLoadSetting) << c.what;
        EXPECT_EQ(engine::HttpClient::shared()->pendingCount(), 0u) << c.what;
    }
    // The last case emptied the path; it is set again so that CacheFiles looks in the real
    // directory.
    caches = dir + "/caches";
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(AdMediationTest, TheForwardsActOnlineOnly) {
    AdMediationManager* shared = AdMediationManager::sharedAdMediationManager();
    online = false;
    // The shared manager lives as long as the process and other tests may have moved it, so the
    // checks compare with its present position and not with a fixed number.
    int32_t position = shared->GetRotationPosition();
    MyAPI::RotateAd();
    MyAPI::RotateAdRandom();
    EXPECT_EQ(shared->GetRotationPosition(), position);
    EXPECT_EQ(MyAPI::GetRandomPopupAdType(), -1);
    online = true;
    MyAPI::RotateAd();
    EXPECT_EQ(shared->GetRotationPosition(), position + 1);
}

// A list with no entry changes nothing: the banners stay as they were.
TEST_F(AdMediationTest, AnEmptyListKeepsTheBanners) {
    LoadCached(Plist("<key>enableRotateAdRandom</key><true/>" + Root({})));
    EXPECT_EQ(ads.GetAdFunctionNames(), std::vector<std::string>{"performEventAdMob"});
}

// The names are ordered by index and not by their place in the file, so bannerA comes first.
// BannerC repeats index 1 and is dropped, because bannerB was read before it.
TEST_F(AdMediationTest, OfTwoEntriesWithOneIndexTheFirstStays) {
    LoadCached(
        Plist(Root({Entry("1", "bannerB", "1"), Entry("0", "bannerA", "1"), Entry("1", "bannerC", "1")})));
    EXPECT_EQ(ads.GetAdFunctionNames(), (std::vector<std::string>{"bannerA", "bannerB"}));
}

} // namespace
