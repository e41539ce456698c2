// The desktop host's answers, called the way MyAPI calls them: by class path, method and JNI
// signature.
#include "host/desktop/DesktopHost.h"
#include "commonlib/GameClock.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "tests/host/desktop/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using Language = DesktopHost::Language;
// Builds HostCall values by hand, passes them to DesktopHost::CallStatic and checks what follows:
// the HostResult, the calls the host recorded, the log line, or the files left in the data
// directory. The fixture writes two small string tables and fixes the clock before a test body
// runs, and the body then makes its host from Config(), often after changing a field. The clock
// and the Director are shared by the whole process, so TearDown puts both back. The signature
// below is kept in one place because a lookup answers only when it matches exactly.
constexpr const char* kLocalized = "(Ljava/lang/String;I)Ljava/lang/String;";

// The signature and the arguments are given separately and are not compared here, so a test can
// build a call whose arguments do not fit its signature.
HostCall Activity(const char* method, const char* signature, std::vector<HostArg> args = {}) {
    return HostCall{kHostActivityBase, method, signature, std::move(args)};
}
// Differs from Activity only in the class path, which is part of what the host matches: the same
// method and signature under the wrong class is missing.
HostCall Ad(const char* method, const char* signature, std::vector<HostArg> args = {}) {
    return HostCall{kHostAdActivity, method, signature, std::move(args)};
}
// The language is a plain int, not a Language, so that tests can also ask for -1 or for a number
// such as 7 that names no language. The key comes first, as the signature demands.
HostCall Localized(const std::string& key, int language) {
    return Activity("LocalizedString", kLocalized, {HostArg::Text(key), HostArg::Int(language)});
}

const char* kEnglish = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <string name="langCode">1</string>
  <string name="Greeting">Hello,\nit\'s \"Haru\" \\o/</string>
  <string name="OnlyEnglish">fallback</string>
</resources>
)";
// OnlyEnglish is left out on purpose of the lookup test, which needs one key that exists in a
// single table.
const char* kJapanese = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <string name="langCode">0</string>
  <string name="Greeting">こんにちは\nハルです</string>
</resources>
)";

// GoogleTest makes a new fixture object for each TEST_F, so every test gets its own pair of
// directories and no file passes from one test to the next.
class DesktopHostTest : public ::testing::Test {
protected:
    // The tables must be on disk before a host looks them up, so they are written here, ahead of
    // the test body. A table added for another language needs its own values directory beside
    // these two.
    void SetUp() override {
        TempDir::Write(assets / "strings/values/strings.xml", kEnglish);
        TempDir::Write(assets / "strings/values-ja/strings.xml", kJapanese);
        GameClock::SetSimulated(1700000000); // 2023-11-14 22:13:20 UTC
    }
    // Without this, the fixed time would leak into later tests, and the quit test would leave the
    // shared Director ended for whichever test runs next.
    void TearDown() override {
        GameClock::UseSystem();
        engine::Director::shared()->reset();
    }
    // Returns a new Config each time, so a test may change its copy freely. Headless is the
    // default here because the quit question is then answered without a person and a good address
    // is only noted, not opened.
    DesktopHost::Config Config() const {
        DesktopHost::Config c;
        c.assetsDir = assets.path();
        c.dataDir = data.path();
        c.headless = true;
        return c;
    }
    TempDir assets, data;
};

// A plain TEST, because LanguageOfLocale is called without a host and needs none of the fixture's
// files.
TEST(DesktopHostLocale, JapaneseOnlyForAJapaneseLocale) {
    const std::pair<const char*, Language> cases[] = {
        {"ja_JP.UTF-8", Language::Japanese},
        {"ja", Language::Japanese},
        {"en_US.UTF-8", Language::English},
        {"C", Language::English},
        {"", Language::English},
        {"de_DE", Language::English},
    };
    // The language part decides, with or without a country and encoding: both "ja" and
    // "ja_JP.UTF-8" give Japanese. The empty locale and "C" give English.
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(DesktopHost::LanguageOfLocale(locale), language) << locale;
}

TEST_F(DesktopHostTest, TextsComeUnescapedAndAnUnknownKeyComesBackAsItself) {
    DesktopHost host(Config());
    EXPECT_TRUE(host.LoadProblems().empty()) << host.LoadProblems();
    const std::tuple<const char*, int, const char*> cases[] = {
        {"Greeting", 1, "Hello,\nit's \"Haru\" \\o/"},
        {"Greeting", 0, "こんにちは\nハルです"},
        {"OnlyEnglish", 0, "fallback"}, // a text missing in Japanese falls back to English
        {"NoSuchKey", 1, "NoSuchKey"},
        {"NoSuchKey", 0, "NoSuchKey"},
    };
    for (const auto& [key, language, text] : cases) {
        HostResult r = host.CallStatic(Localized(key, language));
        // An unknown key is still an answered call. `missing` speaks of the method, not of the
        // text, so it stays false even for NoSuchKey.
        EXPECT_FALSE(r.missing) << key;
        EXPECT_EQ(r.text, text) << key << " in " << language;
    }
}

// One row of the choice of language: what is configured, what the call asks for, and the langCode
// text that shows which table was used, "0" for Japanese and "1" for English.
struct LanguageCase {
    std::optional<Language> option; // --lang
    const char* locale;
    int requested;
    const char* langCode;
};

TEST_F(DesktopHostTest, LanguageMinusOneIsTheOptionElseTheLocale) {
    // With -1 and the English option, a Japanese locale still gives "1", because the option goes
    // before the locale. A call that names 0 or 1 goes before both: the Japanese option with 1
    // gives "1". The number 7 is neither, and with the Japanese option it gives "0".
    const LanguageCase cases[] = {
        {std::nullopt, "ja_JP.UTF-8", -1, "0"},
        {std::nullopt, "en_GB.UTF-8", -1, "1"},
        {std::nullopt, "", -1, "1"},
        {Language::English, "ja_JP.UTF-8", -1, "1"},
        {Language::Japanese, "en_GB.UTF-8", -1, "0"},
        {Language::English, "", 0, "0"},
        {Language::Japanese, "", 1, "1"},
        {Language::Japanese, "", 7, "0"},
    };
    for (const LanguageCase& c : cases) {
        DesktopHost::Config config = Config();
        config.language = c.option;
        // The locale comes in through the config, so the result does not hang on the machine that
        // runs the test.
        config.systemLocale = c.locale;
        DesktopHost host(config);
        EXPECT_EQ(host.CallStatic(Localized("langCode", c.requested)).text, c.langCode)
            << c.locale << " asked " << c.requested;
    }
}

TEST_F(DesktopHostTest, TheBuiltTextsLoadInBothLanguages) {
    DesktopHost::Config config = Config();
    // Replaces the fixture's small tables with the assets directory named by the build, so a
    // mistake in the real string files shows up here.
    config.assetsDir = PENNOW_ASSETS_DIR;
    DesktopHost host(config);
    EXPECT_TRUE(host.LoadProblems().empty()) << host.LoadProblems();
    EXPECT_EQ(host.CallStatic(Localized("langCode", 1)).text, "1");
    EXPECT_EQ(host.CallStatic(Localized("langCode", 0)).text, "0");
    // The text is optional; an absent one becomes an empty string, so the search below fails in
    // the ordinary way and prints it.
    std::string notice = host.CallStatic(Localized("NoticeText", 1)).text.value_or("");
    // Finding the apostrophe directly after the name also shows that no backslash was left in
    // front of it.
    EXPECT_NE(notice.find("Haru's"), std::string::npos) << notice;
}

TEST_F(DesktopHostTest, OnlyTheExactClassMethodAndSignatureAnswer) {
    DesktopHost host(Config());
    // Each call is close to one that would answer but has something wrong: the signature, the case
    // of a letter, the class, or the arguments. The last two have the right signature, so the host
    // must also check the arguments against it by number and type.
    const HostCall missing[] = {
        Activity("LocalizedString", "(Ljava/lang/String;)Ljava/lang/String;", {HostArg::Text("langCode")}),
        Activity("localizedString", kLocalized, {HostArg::Text("langCode"), HostArg::Int(1)}),
        HostCall{"jp/co/quorvane/commonlib/Other",
                 "LocalizedString",
                 kLocalized,
                 {HostArg::Text("langCode"), HostArg::Int(1)}},
        Activity("showAdBanner", "()V"),   // an AdActivity method asked of ActivityBase
        Ad("IsInternetConnection", "()Z"), // and the other way round
        Activity("IsInternetConnection", "()I"),
        Activity("LocalizedString", kLocalized,
                 {HostArg::Int(1), HostArg::Text("langCode")}),               // arguments swapped
        Activity("LocalizedString", kLocalized, {HostArg::Text("langCode")}), // one short
    };
    for (const HostCall& c : missing)
        EXPECT_TRUE(host.CallStatic(c).missing) << c.className << " " << c.method << c.signature;
    // A null Java string, written Text(std::nullopt), counts as a proper argument for a String
    // parameter, so these calls must answer as well.
    const HostCall present[] = {
        Activity("IsInternetConnection", "()Z"),
        Activity("ShowQuitMessageBox", "()V"),
        Activity("SetNoticeInterval", "(ILjava/lang/String;)V",
                 {HostArg::Int(0), HostArg::Text(std::nullopt)}),
        Activity("GoogleAnalyticsSendScreenName", "(Ljava/lang/String;)V",
                 {HostArg::Text("PennowGameMainLayer")}),
        Ad("showAdBanner", "()V"),
        Ad("hideAdBanner", "()V"),
        Ad("SelectViewAd", "(Ljava/lang/String;)V", {HostArg::Text(std::nullopt)}),
        Ad("ShowHideIconAdView", "(IZ)V", {HostArg::Int(1), HostArg::Bool(true)}),
        Ad("ShowPopupAdView", "(I)V", {HostArg::Int(2)}),
        Ad("ShowMyAppWebView", "()V"),
    };
    for (const HostCall& c : present)
        EXPECT_FALSE(host.CallStatic(c).missing) << c.method;
}

TEST_F(DesktopHostTest, PlainAnswers) {
    DesktopHost::Config config = Config();
    DesktopHost online(config);
    // Changed after `online` was made. That host must go on answering true, so a host's answer
    // depends on the config as it was at construction.
    config.offline = true;
    DesktopHost offline(config);
    EXPECT_TRUE(online.CallStatic(Activity("IsInternetConnection", "()Z")).boolValue);
    EXPECT_FALSE(offline.CallStatic(Activity("IsInternetConnection", "()Z")).boolValue);
    HostResult installed = online.CallStatic(
        Activity("IsInstalledApp", "(Ljava/lang/String;)Z", {HostArg::Text("jp.co.quorvane.x")}));
    // Checked apart from the value, since a false answer alone would not show whether the method
    // was found.
    EXPECT_FALSE(installed.missing);
    EXPECT_FALSE(installed.boolValue);
    HostResult caches = online.CallStatic(Activity("GetCachesPath", "()Ljava/lang/String;"));
    EXPECT_EQ(caches.text, data / "caches");
    // The path alone is not enough: the directory has to exist by the time the caller has been
    // given it.
    EXPECT_TRUE(std::filesystem::is_directory(data / "caches"));
}

TEST_F(DesktopHostTest, IconAdViewsGetIdsInCreationOrder) {
    DesktopHost host(Config());
    // Six arguments for the six letters of (IIIIIZ): five ints and a bool. One fewer and the call
    // would not be answered.
    auto make = [&] {
        return host
            .CallStatic(Ad("MakeIconAdView", "(IIIIIZ)I",
                           {HostArg::Int(32), HostArg::Int(70), HostArg::Int(1), HostArg::Int(48),
                            HostArg::Int(24), HostArg::Bool(false)}))
            .intValue;
    };
    EXPECT_EQ(make(), 1);
    EXPECT_EQ(make(), 2);
}

TEST_F(DesktopHostTest, AdsNoticesAndAnalyticsAreRecordedButTextsAreNot) {
    DesktopHost host(Config());
    // A text lookup made first on purpose of the list below, which must begin with
    // SetNoticeInterval and not with this call.
    host.CallStatic(Localized("langCode", -1));
    host.CallStatic(Activity("SetNoticeInterval", "(ILjava/lang/String;)V",
                             {HostArg::Int(3600), HostArg::Text("come back")}));
    host.CallStatic(Ad("showAdBanner", "()V"));
    host.CallStatic(Activity("GoogleAnalyticsSendScreenName", "(Ljava/lang/String;)V",
                             {HostArg::Text("PennowGameMainLayer")}));
    std::vector<std::string> methods;
    for (const DesktopHost::Record& r : host.Recorded())
        methods.push_back(r.call.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"SetNoticeInterval", "showAdBanner",
                                                 "GoogleAnalyticsSendScreenName"}));
    // Index 1 is the text; index 0 holds the interval. The record keeps the arguments of the call
    // and not just its name.
    EXPECT_EQ(host.Recorded()[0].call.args[1].text, "come back");
}

TEST_F(DesktopHostTest, ALongSessionKeepsOnlyTheNewestRecordsButCountsThemAll) {
    DesktopHost host(Config());
    // A session that runs for days makes ad and notice calls without end.
    const size_t calls = DesktopHost::kMaxRecorded + 5;
    // The loop index goes in as the interval, which marks each record with its place in the order.
    for (size_t i = 0; i < calls; ++i)
        host.CallStatic(Activity("SetNoticeInterval", "(ILjava/lang/String;)V",
                                 {HostArg::Int(int(i)), HostArg::Text("come back")}));
    host.CallStatic(Ad("showAdBanner", "()V"));
    ASSERT_EQ(host.Recorded().size(), DesktopHost::kMaxRecorded);
    // The loop makes five calls more than fit and the banner is one more, so six records were
    // dropped. Those were the ones marked 0 to 5, which leaves 6 at the front.
    EXPECT_EQ(host.Recorded().front().call.args[0].intValue, 6) << "the oldest six went";
    EXPECT_EQ(host.Recorded().back().call.method, "showAdBanner");
    // The count includes the dropped calls, so it cannot be had by counting what Recorded() still
    // holds.
    EXPECT_EQ(host.RecordedCount("SetNoticeInterval"), calls);
    EXPECT_EQ(host.RecordedCount("showAdBanner"), 1u);
    EXPECT_EQ(host.RecordedCount("OpenURL"), 0u);
}

TEST_F(DesktopHostTest, OnlyHttpAndHttpsAddressesAreOpened) {
    // The scheme may be in capitals, but it must stand at the very start and be followed by a
    // host. A space or a line break anywhere makes the whole address refused, even when the part
    // before it would be good.
    const std::pair<const char*, bool> cases[] = {
        {"https://play.google.com/store/apps/details?id=jp.co.quorvane.pennow", true},
        {"http://example.org/", true},
        {"HTTPS://example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://example.org/", false},
        {"", false},
    };
    // Run both ways because a refusal must not depend on headless mode; only what happens to a
    // good address does.
    for (bool headless : {true, false}) {
        DesktopHost::Config config = Config();
        config.headless = headless;
        DesktopHost host(config);
        for (const auto& [url, openable] : cases) {
            EXPECT_EQ(UrlLauncher::IsOpenable(url), openable) << url;
            // A window would start the browser for the good ones; only the refusals are asked here.
            if (!headless && openable) continue;
            host.CallStatic(Activity("OpenURL", "(Ljava/lang/String;)V", {HostArg::Text(url)}));
            // back() on an empty list is undefined, so a call that left no record has to end the
            // test here.
            ASSERT_FALSE(host.Recorded().empty());
            const std::string& note = host.Recorded().back().note;
            // Only the beginning of the note is compared, which leaves the host free to add
            // details after it.
            EXPECT_EQ(note.rfind(openable ? "not opened (headless)" : "refused", 0), 0u)
                << url << ": " << note;
        }
    }
}

// One row for each mix of store and backup being there or not: the answer expected from the call,
// and what the store must hold afterwards.
struct RestoreCase {
    bool storeThere, backupThere;
    bool copied;
    const char* storeAfter; // nullptr: still missing
};

TEST_F(DesktopHostTest, TheBackupIsCopiedBackOnlyOverAMissingStore) {
    const RestoreCase cases[] = {
        {true, true, false, "current"},
        {false, true, true, "backup"},
        {false, false, false, nullptr},
        {true, false, false, "current"},
    };
    for (const RestoreCase& c : cases) {
        // A new directory for each row, because a store or backup left by the row before would
        // change the outcome.
        TempDir dir;
        DesktopHost::Config config = Config();
        config.dataDir = dir.path();
        DesktopHost host(config);
        const std::string store = dir / "UserDefault.xml";
        if (c.storeThere) TempDir::Write(store, "current");
        if (c.backupThere) TempDir::Write(dir / "backup/UserDefault.xml", "backup");
        // The first argument is the full path of the store, the second only a name, which the host
        // looks up in the backup directory under its data directory.
        HostResult r =
            host.CallStatic(Activity("CopySaveDataFromSDCard", "(Ljava/lang/String;Ljava/lang/String;)Z",
                                     {HostArg::Text(store), HostArg::Text("UserDefault.xml")}));
        EXPECT_FALSE(r.missing);
        EXPECT_EQ(r.boolValue, c.copied) << c.storeThere << c.backupThere;
        // The contents tell more than the answer does: "current" must survive when a backup is
        // also there, and with neither file no empty store may appear.
        if (c.storeAfter)
            EXPECT_EQ(TempDir::Read(store), c.storeAfter);
        else
            EXPECT_FALSE(std::filesystem::exists(store));
    }
}

TEST_F(DesktopHostTest, TheStoreIsCopiedToTheBackupAndNamesCannotLeaveIt) {
    DesktopHost host(Config());
    const std::string store = data / "UserDefault.xml";
    TempDir::Write(store, "<store/>");
    // The method returns void, so whether a copy was made can be seen only from the files.
    auto copyTo = [&](const std::string& name) {
        host.CallStatic(Activity("CopySaveDataToSDCard", "(Ljava/lang/String;Ljava/lang/String;)V",
                                 {HostArg::Text(store), HostArg::Text(name)}));
    };
    copyTo("UserDefault.xml");
    EXPECT_EQ(TempDir::Read(data / "backup/UserDefault.xml"), "<store/>");
    // Taken from the backup directory, this name would land in the data directory itself, which is
    // where the check below looks.
    copyTo("../escaped.xml");
    copyTo("..");
    EXPECT_FALSE(std::filesystem::exists(data / "escaped.xml"));
    // The same rule for the way back. Followed literally, the name would lead to the store written
    // above, which does exist, so gone.xml stays absent only if the name itself is refused.
    HostResult back =
        host.CallStatic(Activity("CopySaveDataFromSDCard", "(Ljava/lang/String;Ljava/lang/String;)Z",
                                 {HostArg::Text(data / "gone.xml"), HostArg::Text("../UserDefault.xml")}));
    EXPECT_FALSE(back.boolValue);
    EXPECT_FALSE(std::filesystem::exists(data / "gone.xml"));
}

TEST_F(DesktopHostTest, SharingWritesThePictureAndTheTextUnderTimestampedNames) {
    DesktopHost host(Config());
    const std::string picture = data / "ScreenShot.png";
    // Not a real picture; the bytes only have to arrive unchanged.
    TempDir::Write(picture, "\x89PNG fake bytes");
    // Either part may be null, which stands for a share without a text or without a picture.
    auto share = [&](std::optional<std::string> text, std::optional<std::string> image) {
        host.CallStatic(Activity("SendShareText", "(Ljava/lang/String;Ljava/lang/String;)V",
                                 {HostArg::Text(std::move(text)), HostArg::Text(std::move(image))}));
    };
    share("My little room! #Pennow https://example.org", picture);
    // The name comes from the simulated clock: 1700000000 is 22:13:20 on 14 November 2023 in UTC,
    // hence 20231114-221320. The picture and the text of one share have the same stem.
    EXPECT_EQ(TempDir::Read(data / "shared/share-20231114-221320.png"), "\x89PNG fake bytes");
    EXPECT_EQ(TempDir::Read(data / "shared/share-20231114-221320.txt"),
              "My little room! #Pennow https://example.org");
    // The same second again gets its own names; a share without a picture writes only the text.
    share("again", std::nullopt);
    EXPECT_EQ(TempDir::Read(data / "shared/share-20231114-221320-2.txt"), "again");
    EXPECT_FALSE(std::filesystem::exists(data / "shared/share-20231114-221320-2.png"));
    // 61 seconds take 22:13:20 to 22:14:21, so both the minute and the second in the name change,
    // and no number is added since the stem is new.
    GameClock::Advance(61);
    share(std::nullopt, picture);
    EXPECT_TRUE(std::filesystem::exists(data / "shared/share-20231114-221421.png"));
    EXPECT_FALSE(std::filesystem::exists(data / "shared/share-20231114-221421.txt"));
}

TEST_F(DesktopHostTest, AHeadlessQuitQuestionIsAnsweredYesAndEndsTheDirector) {
    DesktopHost host(Config());
    // Checked first, because a Director that had already ended would let the real check below pass
    // for nothing.
    ASSERT_FALSE(engine::Director::shared()->isEnded());
    host.CallStatic(Activity("ShowQuitMessageBox", "()V"));
    EXPECT_TRUE(engine::Director::shared()->isEnded());
    EXPECT_TRUE(host.Recorded().empty()); // answered on the desktop, so nothing to keep
}

TEST_F(DesktopHostTest, SoundCuesPlayFromTheAssetsAndNamesCannotLeaveThem) {
    // The fixture's own assets hold only string tables, so the shared FileUtils is pointed at the
    // built assets, where se06.ogg can be found.
    engine::FileUtils::shared()->setResourceRoot(PENNOW_ASSETS_DIR);
    // An empty note is expected for a sound that plays. A name with a path in it is turned down as
    // a name, which gives a different note from a plain name with no file behind it.
    const std::pair<const char*, const char*> cases[] = {
        {"se06.ogg", ""},
        {"se99.ogg", "not played (no such file, or every channel busy)"},
        {"../se06.ogg", "not a sound file name"},
        {"", "not a sound file name"}};
    for (const auto& [file, note] : cases) {
        DesktopHost::Config config = Config();
        FILE* log = std::tmpfile();
        config.log = log;
        DesktopHost logged(config);
        logged.CallStatic(
            Activity("PlayEffectAsync", "(ILjava/lang/String;)V", {HostArg::Int(0), HostArg::Text(file)}));
        // The stream stands at its end after the host has written, and C requires a repositioning
        // between writing and reading the same stream.
        std::rewind(log);
        char buf[4096] = {};
        ASSERT_NE(std::fgets(buf, sizeof buf, log), nullptr);
        std::fclose(log);
        // The log is read back as JSON. A line without a "note" member gives the empty default
        // below, and that is how a played sound is recognised.
        nlohmann::json j = nlohmann::json::parse(buf);
        EXPECT_EQ(j.value("note", ""), note) << file;
    }
}

TEST_F(DesktopHostTest, TheLogLineNamesTheCallItsArgumentsAndItsResult) {
    struct Case {
        HostCall call;
        HostResult result;
        const char* json;
    };
    // The lines are compared as whole strings, so the order of the members counts: class, method,
    // signature, args, result. A void call and a missing one both have a null result; only the
    // missing one adds "missing":true. MakeIconAdView with no arguments still gives "args":[], so
    // the line shows what was passed and not what the signature asks for.
    const Case cases[] = {
        {Localized("Key", -1), HostResult::Text("text"),
         R"({"class":"jp/co/quorvane/commonlib/ActivityBase","method":"LocalizedString",)"
         R"("signature":"(Ljava/lang/String;I)Ljava/lang/String;","args":["Key",-1],"result":"text"})"},
        {Ad("ShowHideIconAdView", "(IZ)V", {HostArg::Int(3), HostArg::Bool(true)}), HostResult::Void(),
         R"({"class":"jp/co/quorvane/commonlib/AdActivity","method":"ShowHideIconAdView","signature":"(IZ)V",)"
         R"("args":[3,true],"result":null})"},
        {Activity("SendShareText", "(Ljava/lang/String;Ljava/lang/String;)V",
                  {HostArg::Text(std::nullopt), HostArg::Text("a.png")}),
         HostResult::Void(),
         R"({"class":"jp/co/quorvane/commonlib/ActivityBase","method":"SendShareText",)"
         R"("signature":"(Ljava/lang/String;Ljava/lang/String;)V","args":[null,"a.png"],"result":null})"},
        {Activity("IsInternetConnection", "()Z"), HostResult::Bool(false),
         R"({"class":"jp/co/quorvane/commonlib/ActivityBase","method":"IsInternetConnection","signature":"()Z",)"
         R"("args":[],"result":false})"},
        {Ad("MakeIconAdView", "(IIIIIZ)I"), HostResult::Int(7),
         R"({"class":"jp/co/quorvane/commonlib/AdActivity","method":"MakeIconAdView","signature":"(IIIIIZ)I",)"
         R"("args":[],"result":7})"},
        {Activity("Nope", "()Z"), HostResult::Missing(),
         R"({"class":"jp/co/quorvane/commonlib/ActivityBase","method":"Nope","signature":"()Z",)"
         R"("args":[],"result":null,"missing":true})"},
    };
    // The empty third part is the note. With nothing in it, the line must have no "note" member at
    // all.
    for (const Case& c : cases)
        EXPECT_EQ(DesktopHost::LogLine({c.call, c.result, {}}), c.json);
    // A text that is not UTF-8 still gives a line.
    std::string line = DesktopHost::LogLine({Localized("bad\xff", 1), HostResult::Text("ok"), "a note"});
    // The byte 0xff can't occur in UTF-8. parse throws on bad input, so reaching the next line
    // shows that the result is still valid JSON.
    nlohmann::json j = nlohmann::json::parse(line);
    EXPECT_EQ(j["note"], "a note");
}

} // namespace
