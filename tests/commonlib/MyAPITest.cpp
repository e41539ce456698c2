/*
 * Pins what MyAPI passes to the Java host and what it returns when the host gives no answer.
 * RecordingHost stands in for the Java side: tests prepare answers by method name, call MyAPI,
 * then inspect the recorded class, signature and arguments. Flags on the settings object decide
 * whether sound and ad calls go out at all. The later tests need no host answers and cover hit
 * testing, distances, file writing and MD5 digests.
 */
#include "commonlib/MyAPI.h"
#include "commonlib/CSettingsBase.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The least that makes CSettingsBase concrete. Saving and loading do nothing, so the flags a test
// sets stay in memory.
class Settings : public CSettingsBase {
    const EncryptTable& GetEncryptDataArray() const override {
        static const EncryptTable table{};
        return table;
    }
    void SaveData() override {}
    void LoadData() override {}
};

class MyAPITest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
    RecordingHost host;
    // MyAPI is never handed this object, yet it follows the flags set on it, so the object must
    // exist while MyAPI is being called.
    Settings settings;
};

// The cue name gains the .ogg ending on its way, and the loop flag travels as an int, false being
// 0. With the setting off, no host call may be made.
TEST_F(MyAPITest, SoundCuesReachTheHostOnlyWithTheSoundSettingOn) {
    host.AnswerVoid("PlayEffectAsync");
    MyAPI::PlayEffectAsync("se06", false);
    auto calls = host.CallsTo("PlayEffectAsync");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, "jp/co/quorvane/commonlib/ActivityBase");
    EXPECT_EQ(calls[0].signature, "(ILjava/lang/String;)V");
    EXPECT_EQ(calls[0].args[0].intValue, 0);
    EXPECT_EQ(calls[0].args[1].text, "se06.ogg");
    settings.m_settingSound = false;
    host.Clear();
    MyAPI::PlayEffectAsync("se06", true);
    EXPECT_TRUE(host.calls.empty());
}

// No answers are prepared here. Text outputs must keep what the caller put in, the network and
// installed-app questions answer yes, and the rest answer no or 0.
TEST_F(MyAPITest, MissingHostMethodsGiveTheDefaults) {
    std::string out = "kept";
    MyAPI::GetString("AppID", out, -1);
    EXPECT_EQ(out, "kept");
    MyAPI::GetCachesPath(out);
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(MyAPI::IsInternetConnection());
    EXPECT_TRUE(MyAPI::IsInstalledApp(std::string("foo")));
    EXPECT_FALSE(MyAPI::CopySaveDataFromSDCard("/x/UserDefault.xml", "UserDefault.xml"));
    EXPECT_EQ(MyAPI::MakeIconAdView(0, {32, 70}, 1, false, 48, 24), 0);
    EXPECT_FALSE(MyAPI::IsLangJapanese());
}

TEST_F(MyAPITest, HostCallsCarryTheirExactArguments) {
    host.Answer("IsInstalledApp", HostResult::Bool(false));
    host.Answer("MakeIconAdView", HostResult::Int(7));
    EXPECT_FALSE(MyAPI::IsInstalledApp(std::string("ochame")));
    MyAPI::IsInstalledApp(std::nullopt);
    auto installed = host.CallsTo("IsInstalledApp");
    ASSERT_EQ(installed.size(), 2u);
    EXPECT_EQ(installed[0].args[0].text, "jp.co.quorvane.ochame");
    EXPECT_EQ(installed[0].signature, "(Ljava/lang/String;)Z");
    EXPECT_EQ(installed[1].args[0].text, std::nullopt);

    EXPECT_EQ(MyAPI::MakeIconAdView(3, {32.9f, 70.5f}, 1, false, 48, 24), 7);
    auto icon = host.CallsTo("MakeIconAdView")[0];
    EXPECT_EQ(icon.className, "jp/co/quorvane/commonlib/AdActivity");
    EXPECT_EQ(icon.signature, "(IIIIIZ)I");
    ASSERT_EQ(icon.args.size(), 6u);
    EXPECT_EQ(icon.args[0].intValue, 32);
    EXPECT_EQ(icon.args[1].intValue, 70);
    EXPECT_EQ(icon.args[4].intValue, 24);
    EXPECT_FALSE(icon.args[5].boolValue);
}

TEST_F(MyAPITest, AdsFollowTheSwitchesAndTheNetwork) {
    host.Answer("IsInternetConnection", HostResult::Bool(false));
    // Offline, a request to show the banner turns into a call that hides it.
    MyAPI::ShowAdView(true, 0);
    EXPECT_EQ(host.CallsTo("hideAdBanner").size(), 1u);
    EXPECT_TRUE(host.CallsTo("showAdBanner").empty());

    settings.m_enablePopupAd = true;
    // The switch is on here, so only the missing network can hold the popup back; the next case
    // reverses the two.
    MyAPI::ShowPopupAdView(-1);
    EXPECT_TRUE(host.CallsTo("ShowPopupAdView").empty()) << "offline";

    host.Answer("IsInternetConnection", HostResult::Bool(true));
    settings.m_enablePopupAd = false;
    MyAPI::ShowPopupAdView(2);
    EXPECT_TRUE(host.CallsTo("ShowPopupAdView").empty()) << "switched off";
    settings.m_enablePopupAd = true;
    MyAPI::ShowPopupAdView(2);
    ASSERT_EQ(host.CallsTo("ShowPopupAdView").size(), 1u);
    EXPECT_EQ(host.CallsTo("ShowPopupAdView")[0].args[0].intValue, 2);

    settings.m_enableIconAd = false;
    MyAPI::ShowHideIconAdView(1, true);
    EXPECT_TRUE(host.CallsTo("ShowHideIconAdView").empty());
}

// Only text that reads as the number 0 means Japanese. Empty text and "x" hold no number and must
// not pass for zero, while the trailing space in "0 " does no harm.
TEST_F(MyAPITest, LanguageAndStoreTextsAreReadSafely) {
    struct Case {
        const char* langCode;
        bool japanese;
    } cases[] = {{"0", true}, {"1", false}, {"", false}, {"x", false}, {"0 ", true}};
    for (const Case& c : cases) {
        host.Strings({{"langCode", c.langCode}});
        EXPECT_EQ(MyAPI::IsLangJapanese(), c.japanese) << "langCode '" << c.langCode << "'";
    }
    // A translation with stray directives is text, never a printf format.
    host.Strings(
        {{"AppURLFormatGoogle", "https://play.example/details?id=%s&x=%d%n"}, {"AppID", "com.pennow"}});
    std::string url;
    MyAPI::GetAppURL(url);
    // Only the %s is replaced by the app id; %d and %n must come through as plain characters.
    EXPECT_EQ(url, "https://play.example/details?id=com.pennow&x=%d%n");
    host.AnswerVoid("OpenURL");
    MyAPI::ShowAppReviewScreen();
    EXPECT_EQ(host.CallsTo("OpenURL").at(0).args[0].text, url);
}

// A 20 by 20 sprite anchored at its centre, so at (100, 100) it covers 90 to 110 on both axes.
engine::Sprite* sprite20(engine::Vec2 pos) {
    engine::Sprite* s =
        engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(engine::Image(20, 20), 1));
    s->setPosition(pos);
    return s;
}

// Edges count as hits. A margin shifts the origin and adds to the size: {-8, -16, 16, 16} makes
// the y range 74 to 110, so 85 hits and 111 misses, and {-8, -8, 16, 16} makes the x range 82 to
// 118, so 117 hits.
TEST_F(MyAPITest, HitTestsAndRectangles) {
    engine::Sprite* s = sprite20({100, 100});
    struct Case {
        engine::Vec2 point;
        engine::Rect margin;
        bool hit;
    } cases[] = {{{90, 90}, {}, true},
                 {{110, 110}, {}, true},
                 {{110.5f, 100}, {}, false},
                 {{100, 85}, {}, false},
                 {{100, 85}, {-8, -16, 16, 16}, true},
                 {{100, 111}, {-8, -16, 16, 16}, false},
                 {{117, 100}, {-8, -8, 16, 16}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(MyAPI::IsHit(s, c.point, c.margin), c.hit) << c.point.x << "," << c.point.y;
    EXPECT_FALSE(MyAPI::IsHit(nullptr, {0, 0}));
    // Half scale keeps the centre: 10 wide around 100 starts at 95.
    EXPECT_EQ(MyAPI::GetSpriteRect(s, false, 0.5f), engine::Rect(95, 95, 10, 10));
    EXPECT_EQ(MyAPI::GetSpriteRect(nullptr, false, 1), engine::Rect());
    s->setAnchorPoint({0, 1});
    // The sprite's top edge is at y = 100 counted from the bottom, which is 480 - 100 = 380 from
    // the top.
    EXPECT_EQ(MyAPI::GetSpriteRect(s, true, 1), engine::Rect(100, 380, 20, 20))
        << "top-left origin, anchor flipped";
    // Fractions are dropped before the root is taken: 3.7 and 4.2 count as 3 and 4, giving 5, and
    // 0.9 counts as 0.
    EXPECT_FLOAT_EQ(MyAPI::GetDistance({0, 0}, {3.7f, 4.2f}), 5);
    EXPECT_FLOAT_EQ(MyAPI::GetDistance({0, 0}, {0.9f, 0.9f}), 0);
    EXPECT_FLOAT_EQ(MyAPI::GetDistance({10, 10}, {7, 6}), 5);
    // Far beyond the int range (a scripted tap, a forged item): large, never undefined.
    EXPECT_FLOAT_EQ(MyAPI::GetDistance({1e38f, 1e38f}, {0, 0}), float(std::sqrt(2.0) * 1e38));
    // The difference is 2^32, which does not fit a 32-bit int even though the first coordinate
    // does.
    EXPECT_FLOAT_EQ(MyAPI::GetDistance({-2147483648.0f, 0}, {2147483648.0f, 0}), 4294967296.0f);
}

TEST_F(MyAPITest, FilesAndTheirDigests) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("myapi-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string data = "icon bytes\n";
    // The folder was just removed, so WriteFile has to create it before writing.
    ASSERT_TRUE(MyAPI::WriteFile(dir.string(), "icon.png", data.data(), data.size()));
    std::string path = (dir / "icon.png").string();
    EXPECT_TRUE(MyAPI::IsFileExist(path));
    EXPECT_FALSE(MyAPI::IsFileExist((dir / "none").string()));
    std::string md5 = "unchanged";
    MyAPI::GetMD5String((dir / "none").string(), md5);
    EXPECT_EQ(md5, "unchanged");
    MyAPI::GetMD5String(path, md5);
    // The md5sum tool gives a digest computed outside the program; it prints lower case, while
    // MyAPI gives upper case.
    FILE* p = ::popen(("md5sum '" + path + "'").c_str(), "r");
    // 32 hex digits plus a zero byte that ends the string.
    char expected[33] = {};
    ASSERT_EQ(std::fread(expected, 1, 32, p), 32u);
    ::pclose(p);
    std::string upper(expected);
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(md5, upper);
    EXPECT_FALSE(MyAPI::WriteFile((dir / "icon.png").string(), "x", "1", 1))
        << "a file stands where the folder should";
    std::filesystem::remove_all(dir);
}

// Opening a FIFO for reading blocks until a writer comes, and /dev/zero never ends, so either
// would hang the digest. Only regular files may count, and the output text stays as it was.
TEST(MyAPIFiles, AFifoOrADeviceIsNoFileAndIsNeverOpened) {
    char pattern[] = "/tmp/pennow-fifo-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real folder name from here on.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string fifo = std::string(pattern) + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string digest = "unchanged";
    EXPECT_FALSE(MyAPI::IsFileExist(fifo));
    MyAPI::GetMD5String(fifo, digest);
    EXPECT_EQ(digest, "unchanged");
    EXPECT_FALSE(MyAPI::IsFileExist("/dev/zero"));
    MyAPI::GetMD5String("/dev/zero", digest);
    EXPECT_EQ(digest, "unchanged");
    ::unlink(fifo.c_str());
    ::rmdir(pattern);
}

} // namespace
