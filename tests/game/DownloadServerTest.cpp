// Both downloads against a real loopback server that fails: refused, 404, 500, a body trickling
// past the time-out, a reset mid-body, an endless body, an oversized body, a malformed property
// list, a "../" index. The cache keeps
// what it had, the frames go on while a request hangs, and the caches directory holds only what
// it should.
#include "DownloadFixture.h"

#include "commonlib/AdMediationManager.h"
#include "commonlib/CAppInfoDownloadManager.h"
#include "commonlib/MyAPI.h"
#include "engine/render/Image.h"
#include "engine/services/HttpClient.h"
#include "tests/support/FaultHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

namespace {

// One entry, whose func name is what GetAdFunctionNames must report once these settings are
// loaded. ExpectCacheKept compares the cached file with this string byte for byte.
const std::string kSettings =
    "<plist version=\"1.0\"><dict><key>root</key><array><dict><key>index</key>"
    "<integer>0</integer><key>func</key><string>bannerCached</string></dict></array>"
    "</dict></plist>";

// A list with a single entry. Both arguments go in verbatim, without XML escaping or any check, so
// a test can pass an index with dots or an md5 such as "X" that is no digest.
std::string List(const std::string& index, const std::string& md5) {
    return "<plist version=\"1.0\"><dict><key>root</key><array><dict><key>index</key><string>" + index +
           "</string><key>app_id_android</key><string>appone</string><key>md5_normal</key><string>" + md5 +
           "</string></dict></array></dict></plist>";
}

// A port on which nothing listens.
int ClosedPort() {
    // sin_port stays zero from the braces, so bind lets the system pick a free port and
    // getsockname reads the choice back. The socket is closed without a listen, so a connection to
    // that port is refused.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), len);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
}

// Runs both managers against the loopback server, starting from a filled cache. The members are
// built before SetUp and destroyed after TearDown, so the server and both managers outlive the
// shutdown of the HTTP client.
class DownloadServerTest : public DownloadFixture {
protected:
    void SetUp() override {
        DownloadFixture::SetUp();
        ContentServer::SetBaseURL(web.base());
        // What an earlier run left: the settings, a list and its icon.
        WriteAt(caches + "/test_ad_info.plist", kSettings);
        // The digest is a fixed string, not computed from the icon written below.
        WriteAt(caches + "/app_info/app_info_list.txt", List("11", "0123456789ABCDEF0123456789ABCDEF"));
        WriteAt(caches + "/app_info/app_icon_11.png", Png(57, 57));
        cachedIcon = ReadFile(caches + "/app_info/app_icon_11.png");
    }
    // Encodes through a file, since the bytes are wanted as savePng writes them. made.png is
    // overwritten on each call and lies in dir, outside caches, so CacheFiles never lists it.
    // Different sizes give different bytes, which lets a test tell one icon from another.
    std::string Png(int w, int h) const {
        engine::Image image(w, h);
        std::fill(image.rgba.begin(), image.rgba.end(), 90);
        EXPECT_TRUE(image.savePng(dir + "/made.png"));
        return ReadFile(dir + "/made.png");
    }
    // The path has no leading slash here, while the keys given to Faults start with one.
    void ServeOnWeb(const std::string& path, const std::string& bytes) const {
        web.root().write(path, bytes);
    }
    // Both managers through a whole cycle.
    void RunBoth() {
        // Run tests its condition before the first tick, so Init has to take each manager out of
        // the idle state for the loop to do anything. At 0.1 s a tick, the limit of 2000 allows
        // 200 s of manager time.
        ads.Init();
        apps.Init();
        Run(
            ads, [&] { return ads.GetState() == AdMediationManager::kStateIdle; }, 2000, 0.1f);
        Run(
            apps, [&] { return apps.GetState() == CAppInfoDownloadManager::kStateIdle; }, 2000, 0.1f);
    }
    // The cache as SetUp left it, and nothing else in it.
    void ExpectCacheKept(const char* what) {
        EXPECT_EQ(ReadFile(caches + "/test_ad_info.plist"), kSettings) << what;
        EXPECT_EQ(ReadFile(caches + "/app_info/app_icon_11.png"), cachedIcon) << what;
        // CacheFiles is sorted, so the expected names must be too. A leftover temporary or partial
        // file would make the lists differ.
        EXPECT_EQ(CacheFiles(),
                  (std::vector<std::string>{"app_info/app_icon_11.png", "app_info/app_info_list.txt",
                                            "test_ad_info.plist"}))
            << what;
        // The managers' own memory is checked as well as the disk: the cached entry must still be
        // the one in use.
        EXPECT_EQ(ads.GetAdFunctionNames(), std::vector<std::string>{"bannerCached"}) << what;
        EXPECT_EQ(apps.GetAppInfoCount(), 1) << what;
    }

    FaultHttpServer web;
    AdMediationManager ads;
    CAppInfoDownloadManager apps;
    std::string cachedIcon;
};

TEST_F(DownloadServerTest, ARefusedConnectionKeepsTheCache) {
    ContentServer::SetBaseURL("http://127.0.0.1:" + std::to_string(ClosedPort()));
    RunBoth();
    ExpectCacheKept("refused");
}

TEST_F(DownloadServerTest, MissingFilesAndServerErrorsKeepTheCache) {
    RunBoth(); // nothing on the server: 404 for everything
    ExpectCacheKept("404");
    web.Faults(R"({"/wendlow/ad_info/test_ad_info.plist": {"status": 500},
                   "/wendlow/app_info/app_info_list.txt": {"status": 500},
                   "/wendlow/app_info/app_info_list_old.txt": {"status": 503},
                   "/wendlow/app_info/app_icon_11.png": {"status": 500}})");
    // The same managers go round again, so this cycle starts from the cache that the 404 cycle
    // left.
    RunBoth();
    ExpectCacheKept("500");
}

TEST_F(DownloadServerTest, ATrickleIsCutAtTheTimeOutWhileFramesGoOn) {
    engine::HttpClient::Limits limits = engine::HttpClient::shared()->limits();
    // Set before Init, so that the limit is in place when the request starts.
    limits.totalTimeout = std::chrono::milliseconds(800);
    engine::HttpClient::shared()->setLimits(limits);
    web.Faults(R"({"/wendlow/ad_info/test_ad_info.plist": {"trickle": 0.1, "bytes": 400}})");
    ads.Init();
    ads.tick(0.1f);
    // An assertion that stops the test, because the loop below proves nothing unless a request is
    // under way.
    ASSERT_EQ(ads.GetState(), AdMediationManager::kStateWaitSettingDownload);
    // The request hangs on the worker; the frames' ticks do not wait for it.
    for (int i = 0; i < 100; ++i) {
        // Not Deliver, which would wait for the hanging request; this only runs call-backs that
        // are ready.
        engine::HttpClient::dispatchPendingCompletions();
        ads.tick(1.0f / 60);
    }
    // Run calls Deliver, so from here the test does wait, until the time-out ends the request and
    // its call-back has run.
    Run(ads, [&] { return ads.GetState() == AdMediationManager::kStateIdle; });
    EXPECT_EQ(ReadFile(caches + "/test_ad_info.plist"), kSettings);
    EXPECT_EQ(ads.GetAdFunctionNames(), std::vector<std::string>{"bannerCached"});
}

TEST_F(DownloadServerTest, OversizedAndMalformedBodiesKeepTheCache) {
    // The first 60 bytes end just after the "<key>" that opens index, so this body is cut off as
    // well as long: 60 + 102400 = 102460 bytes.
    ServeOnWeb("wendlow/ad_info/test_ad_info.plist", kSettings.substr(0, 60) + std::string(100 * 1024, ' '));
    ServeOnWeb("wendlow/app_info/app_info_list.txt", "<plist version=\"1.0\"><dict><key>root</key><array>");
    // The list itself is well formed; the padding puts it over the limit by the list's own length.
    ServeOnWeb("wendlow/app_info/app_info_list_old.txt",
               List("12", "X") + std::string(CAppInfoDownloadManager::kMaxListBytes, ' '));
    std::string huge = Png(57, 57);
    // A whole picture followed by zeros, over the limit by the picture's length.
    huge += std::string(CAppInfoDownloadManager::kMaxIconBytes, '\0');
    ServeOnWeb("wendlow/app_info/app_icon_11.png", huge);
    RunBoth();
    ExpectCacheKept("oversized or malformed");
}

TEST_F(DownloadServerTest, AResetMidBodyAndAnEndlessBodyKeepTheCache) {
    // Good files on the server, each cut off by a reset or never ending.
    const std::string icon = Png(40, 40);
    ServeOnWeb("wendlow/ad_info/test_ad_info.plist", kSettings);
    // The digest differs from the cached list's, and the 40 x 40 icon from the cached 57 x 57 one.
    ServeOnWeb("wendlow/app_info/app_info_list.txt", List("11", "FEDCBA9876543210FEDCBA9876543210"));
    ServeOnWeb("wendlow/app_info/app_info_list_old.txt", List("11", "FEDCBA9876543210FEDCBA9876543210"));
    ServeOnWeb("wendlow/app_info/app_icon_11.png", icon);
    web.Faults(R"({"/wendlow/ad_info/test_ad_info.plist": {"reset": 40},
                   "/wendlow/app_info/app_info_list.txt": {"endless": true},
                   "/wendlow/app_info/app_info_list_old.txt": {"reset": 100},
                   "/wendlow/app_info/app_icon_11.png": {"reset": 50}})");
    RunBoth();
    ExpectCacheKept("reset or endless");
}

TEST_F(DownloadServerTest, AnIndexWithDotsIsNeverRequestedNorWritten) {
    ServeOnWeb("wendlow/app_info/app_info_list.txt", List("../../../escape", "X"));
    ServeOnWeb("escape.png", Png(57, 57));
    RunBoth();
    // Zero, not the cached one: the new list replaces the old, but its only entry is refused.
    EXPECT_EQ(apps.GetAppInfoCount(), 0);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"app_info/app_icon_11.png",
                                                      "app_info/app_info_list.txt", "test_ad_info.plist"}));
    EXPECT_NE(ReadFile(caches + "/app_info/app_info_list.txt"), "");
    // Places the dots could lead to. From caches/app_info, "../../../escape.png" climbs to the
    // parent of dir; behind the "app_icon_" prefix the first step only undoes "app_icon_..", which
    // ends in caches.
    for (const char* outside : {"/escape.png", "/caches/escape.png", "/../escape.png"})
        EXPECT_FALSE(Exists(dir + outside)) << outside;
}

TEST_F(DownloadServerTest, AListWithDottedStoreIdentifiersGetsEveryIcon) {
    // Dots are legal in a store identifier, unlike in an index.
    const char* ids[] = {"acceptance.dotted", "jp.example.tidy_room", "plain"};
    std::string list = "<plist version=\"1.0\"><dict><key>root</key><array>";
    for (int i = 0; i < 3; ++i) {
        // Widths 40, 41 and 42 give each entry its own picture and digest, under the indexes "20",
        // "21" and "22".
        const std::string icon = Png(40 + i, 40), index = "2" + std::to_string(i);
        std::string md5;
        WriteFile(dir + "/icon.png", icon);
        MyAPI::GetMD5String(dir + "/icon.png", md5);
        ServeOnWeb("wendlow/app_info/app_icon_" + index + ".png", icon);
        list += "<dict><key>index</key><string>" + index + "</string><key>app_id_android</key><string>" +
                ids[i] + "</string><key>md5_normal</key><string>" + md5 + "</string></dict>";
    }
    ServeOnWeb("wendlow/app_info/app_info_list.txt", list + "</array></dict></plist>");
    RunBoth();
    std::vector<int> offered;
    apps.GetEnableAppInfoIndex(offered, -1);
    // These are positions in the list, not the index strings. The loop below relies on all three
    // being there.
    ASSERT_EQ(offered, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        std::string index, storeId, url;
        apps.GetAppInfo(i, index, storeId);
        apps.GetAppURL(i, url);
        EXPECT_EQ(storeId, ids[i]);
        EXPECT_EQ(url, std::string("https://store.example/details?id=") + ids[i]);
        EXPECT_TRUE(Exists(caches + "/app_info/app_icon_" + index + ".png")) << index;
    }
}

TEST_F(DownloadServerTest, AWorkingServerRefreshesEverything) {
    const std::string icon = Png(40, 40);
    std::string md5;
    WriteFile(dir + "/icon.png", icon);
    // The digest is taken from the very bytes served, so the list and the icon agree.
    MyAPI::GetMD5String(dir + "/icon.png", md5);
    ServeOnWeb("wendlow/ad_info/test_ad_info.plist", kSettings);
    ServeOnWeb("wendlow/app_info/app_info_list.txt", List("11", md5));
    ServeOnWeb("wendlow/app_info/app_icon_11.png", icon);
    RunBoth();
    // The cache held a 57 x 57 picture under this name, so equality shows that it was replaced.
    EXPECT_EQ(ReadFile(caches + "/app_info/app_icon_11.png"), icon);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"app_info/app_icon_11.png",
                                                      "app_info/app_info_list.txt", "test_ad_info.plist"}));
}

} // namespace
