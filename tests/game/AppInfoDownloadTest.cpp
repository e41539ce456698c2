// The app-info download: both lists in order, the icon checks against the lists' digests, the
// rules for failing, stale and refused icons, store identifiers, restarts, and what ends up in
// the caches directory.
#include "DownloadFixture.h"

#include "commonlib/CAppInfoDownloadManager.h"
#include "commonlib/ContentCheck.h"
#include "commonlib/GameClock.h"
#include "commonlib/MyAPI.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs the app-info download on lists and icons made by the tests, and checks which icons are
// requested, which files stay in the caches directory and which apps are offered. List turns App
// rows into a list document, Png, Noise and UndecodablePng make icon bodies, and Md5Of gives the
// digest that ties a row to its icon. ServeLists and ServeIcon put them on the server; Cycle then
// ticks the manager from Init to idle and counts the icon requests. Cached files and remembered
// refusals carry over from one cycle to the next, so the order of cycles within a test matters.
struct App {
    // Names the icon file, on the server and in the cache: "11" gives app_icon_11.png.
    std::string index;
    std::string storeId;
    // The icon's expected digest. Its letters must be in upper case to match a cached file.
    std::string md5;
    std::string group; // empty: no "group_type"
};

// The fields go in without escaping, so a row must not hold characters that mean something in XML,
// such as an ampersand.
std::string List(const std::vector<App>& apps) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>root</key><array>";
    for (const App& a : apps) {
        s += "<dict>";
        if (!a.group.empty()) s += "<key>group_type</key><integer>" + a.group + "</integer>";
        s += "<key>index</key><string>" + a.index + "</string>";
        s += "<key>app_id_android</key><string>" + a.storeId + "</string>";
        s += "<key>md5_normal</key><string>" + a.md5 + "</string></dict>";
    }
    return s + "</array></dict></plist>\n";
}

// The checksum PNG chunks carry, worked out bit by bit: it starts from all ones and is inverted at
// the end.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (char ch : bytes) {
        // Without the cast a byte of 0x80 or more could be extended with ones where char is
        // signed, and spoil the upper 24 bits.
        crc ^= uint8_t(ch);
        // The negated low bit is a mask: all ones when the bit is set, so the polynomial is
        // applied, and zero when it is not.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// `png` with its compressed pixels overwritten and the chunk's CRC made right again: the
// signature, header and end chunk all pass, but no decoder gets pixels out of it.
std::string UndecodablePng(std::string png) {
    size_t at = png.find("IDAT");
    EXPECT_NE(at, std::string::npos);
    // A chunk is a length of four bytes, a type of four, the data and a CRC of four. The length
    // therefore lies just before the type, highest byte first.
    auto* p = reinterpret_cast<const unsigned char*>(png.data() + at - 4);
    const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
    // The data is overwritten in place, so the length stays right. The first byte becomes 0xa5,
    // whose low four bits are not the 8 a zlib header needs, and decoding fails at the start.
    for (size_t i = 0; i < length; ++i)
        png[at + 4 + i] = char(0xa5 ^ i);
    // A chunk's CRC covers the type and the data but not the length, hence from "IDAT" on for 4 +
    // length bytes.
    uint32_t crc = Crc32(png.substr(at, 4 + length));
    // Stored highest byte first: the shifts are 24, 16, 8 and 0.
    for (int k = 0; k < 4; ++k)
        png[at + 4 + length + size_t(k)] = char(crc >> (24 - 8 * k));
    // Makes sure the picture gets past the completeness check, so that a refusal in a test can
    // only come from decoding it.
    EXPECT_TRUE(ContentCheck::IsCompletePng(png));
    return png;
}

class AppInfoTest : public DownloadFixture {
protected:
    // A PNG of the given size and colour, as bytes.
    std::string Png(int w, int h, uint8_t shade) const {
        engine::Image image(w, h);
        // Every fourth byte is the alpha, kept opaque. The other three share one value, so a
        // different shade gives a different file and digest.
        for (size_t i = 0; i < image.rgba.size(); ++i)
            image.rgba[i] = (i % 4 == 3) ? 255 : shade;
        // Lies beside the caches directory, so CacheFiles does not list it. Each call overwrites
        // it, and the bytes are returned at once.
        std::string path = dir + "/made.png";
        EXPECT_TRUE(image.savePng(path));
        return ReadFile(path);
    }
    // Incompressible pixels: the file is about w x h x 4 bytes.
    std::string Noise(int w, int h) const {
        engine::Image image(w, h);
        // A fixed start gives the same pixels, and so the same file size, on every run.
        uint32_t x = 12345;
        for (size_t i = 0; i < image.rgba.size(); ++i) {
            x = x * 1664525u + 1013904223u;
            // Takes the top byte, because the low bits of such a generator repeat after a short
            // period and would compress.
            image.rgba[i] = uint8_t(x >> 24);
        }
        std::string path = dir + "/made.png";
        EXPECT_TRUE(image.savePng(path));
        return ReadFile(path);
    }
    // Uses the game's own digest function, so the letters come out in the case the manager
    // compares with.
    std::string Md5Of(const std::string& bytes) const {
        std::string path = dir + "/digest.bin", out;
        WriteFile(path, bytes);
        MyAPI::GetMD5String(path, out);
        return out;
    }
    void ServeIcon(const std::string& index, const std::string& bytes) const {
        Serve("/wendlow/app_info/app_icon_" + index + ".png", bytes);
    }
    void ServeLists(const std::vector<App>& old, const std::vector<App>& current) const {
        Serve("/wendlow/app_info/app_info_list_old.txt", List(old));
        Serve("/wendlow/app_info/app_info_list.txt", List(current));
    }
    // Runs a whole cycle; returns how many icon requests it made.
    int Cycle() {
        // Starts a new cycle on the same manager, so a second call shows what the first one left
        // cached or remembered.
        apps.Init();
        int iconRequests = 0;
        int last = -1;
        Run(
            apps,
            [&] {
                int s = apps.GetState();
                // The state is seen many times while one icon is under way, so only the step into
                // it counts. A retry steps into it again and counts as another request.
                if (s == CAppInfoDownloadManager::kStateWaitDownload && last != s) ++iconRequests;
                last = s;
                return s == CAppInfoDownloadManager::kStateIdle;
            },
            20000, 0.1f);
        // Run may also end at its limit; the count means something only if the cycle was finished.
        EXPECT_EQ(apps.GetState(), CAppInfoDownloadManager::kStateIdle);
        return iconRequests;
    }
    // Gives positions in the manager's list, not the "index" texts of the rows. Group -1 takes
    // apps of any group.
    std::vector<int> Enabled(int group) const {
        std::vector<int> out;
        apps.GetEnableAppInfoIndex(out, group);
        return out;
    }

    // Lives for the whole test, so that later cycles meet the refusals of earlier ones.
    CAppInfoDownloadManager apps;
};

TEST_F(AppInfoTest, BothListsInOrderWithTheirIcons) {
    const std::string a = Png(57, 57, 10), b = Png(57, 57, 20), c = Png(57, 57, 30);
    ServeIcon("11", a);
    ServeIcon("21", b);
    ServeIcon("22", c);
    // The row of the old list must come first in the result, before the two of the current list.
    // Only the middle app has no group, so it falls into group 0.
    ServeLists({{"11", "appone", Md5Of(a), "1"}},
               {{"21", "apptwo", Md5Of(b), ""}, {"22", "appthree", Md5Of(c), "1"}});
    EXPECT_EQ(Cycle(), 3);
    ASSERT_EQ(apps.GetAppInfoCount(), 3);
    std::string index, storeId, url;
    for (int i = 0; i < 3; ++i) {
        apps.GetAppInfo(i, index, storeId);
        EXPECT_EQ(index, (std::vector<std::string>{"11", "21", "22"})[size_t(i)]);
    }
    EXPECT_EQ(apps.GetAppDownloadInfo(1)->m_groupType, 0); // no "group_type"
    EXPECT_EQ(Enabled(-1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Enabled(1), (std::vector<int>{0, 2}));
    EXPECT_EQ(Enabled(0), (std::vector<int>{1}));
    apps.GetAppURL(2, url);
    EXPECT_EQ(url, "https://store.example/details?id=appthree");
    // The two lists are cached next to the icons, since a later offline run reads them from there.
    EXPECT_EQ(CacheFiles(),
              (std::vector<std::string>{"app_info/app_icon_11.png", "app_info/app_icon_21.png",
                                        "app_info/app_icon_22.png", "app_info/app_info_list.txt",
                                        "app_info/app_info_list_old.txt"}));
    EXPECT_EQ(ReadFile(caches + "/app_info/app_icon_21.png"), b);
}

TEST_F(AppInfoTest, InstalledAppsAndMissingIconsAreNotOffered) {
    const std::string a = Png(57, 57, 10);
    ServeIcon("11", a);
    ServeLists({}, {{"11", "appone", Md5Of(a), ""}, {"12", "apptwo", Md5Of(a), ""}});
    // The host is asked with a full package name, a fixed prefix and the store identifier. Only
    // the first app counts as installed.
    host.answers["IsInstalledApp"] = [](const HostCall& c) {
        return HostResult::Bool(c.args[0].text == std::optional<std::string>("jp.co.quorvane.appone"));
    };
    Cycle();
    // One app is installed and the other has no icon; either is enough to keep an app out.
    EXPECT_TRUE(Enabled(-1).empty());
    std::vector<int> all;
    // With false as the second argument the installed app is let in, but an app without an icon
    // still is not.
    apps.GetAppInfoIndex(all, false, -1);
    EXPECT_EQ(all, std::vector<int>{0}); // app 12 has no icon on the server
}

TEST_F(AppInfoTest, AnUpperCaseDigestSkipsTheDownloadALowerCaseOneIsFetchedOnceACycle) {
    const std::string a = Png(57, 57, 10), b = Png(57, 57, 20);
    ServeIcon("11", a);
    ServeIcon("12", b);
    // The same digest in lower case. It does not match the cached file's, which is written in
    // upper case, so the icon looks out of date in every cycle.
    std::string lower = Md5Of(b);
    for (char& ch : lower)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    ServeLists({}, {{"11", "appone", Md5Of(a), ""}, {"12", "apptwo", lower, ""}});
    EXPECT_EQ(Cycle(), 2);
    // The server's pictures change: the matching one is not fetched again, the other once.
    ServeIcon("11", Png(57, 57, 40));
    ServeIcon("12", Png(57, 57, 50));
    // Icon 11 is left alone because the cached file still matches its digest, though the server
    // now has another picture. Only icon 12 is requested.
    EXPECT_EQ(Cycle(), 1);
    EXPECT_EQ(ReadFile(caches + "/app_info/app_icon_11.png"), a);
    // The new picture matches no digest in the list and is stored all the same: a picture that can
    // be drawn needs no match.
    EXPECT_EQ(ReadFile(caches + "/app_info/app_icon_12.png"), Png(57, 57, 50));
}

TEST_F(AppInfoTest, AFailingIconBacksOffThenWaitsForTheNextCycle) {
    const std::string a = Png(57, 57, 10);
    // Only icon 12 is served. The requests for icon 11 fail, and they must not keep the one behind
    // it from being fetched.
    ServeIcon("12", a);
    ServeLists({},
               {{"11", "appone", "0123456789ABCDEF0123456789ABCDEF", ""}, {"12", "apptwo", Md5Of(a), ""}});
    apps.Init();
    std::vector<float> requestedAt;
    float t = 0;
    int last = -1;
    Run(
        apps,
        [&] {
            int s = apps.GetState();
            // Notes the time of each request. The count of ticks serves as the clock, 0.1 seconds
            // for each check.
            if (s == CAppInfoDownloadManager::kStateWaitDownload && last != s) requestedAt.push_back(t);
            last = s;
            t += 0.1f;
            return s == CAppInfoDownloadManager::kStateIdle;
        },
        2000, 0.1f);
    // Icon 11 three times, 1 s then 2 s apart; then icon 12.
    ASSERT_EQ(requestedAt.size(), 4u);
    // The tolerance of 0.25 covers the ticks in which the request itself runs and fails, on top of
    // the pause.
    EXPECT_NEAR(requestedAt[1] - requestedAt[0], 1.0f, 0.25f);
    EXPECT_NEAR(requestedAt[2] - requestedAt[1], 2.0f, 0.25f);
    EXPECT_EQ(CacheFiles(),
              (std::vector<std::string>{"app_info/app_icon_12.png", "app_info/app_info_list.txt",
                                        "app_info/app_info_list_old.txt"}));
}

TEST_F(AppInfoTest, StoreIdentifiersMayHaveDotsIndexesStayPlainNames) {
    const std::string a = Png(57, 57, 10);
    struct Case {
        // The identifier may hold dots and up to 128 characters, but ".." is refused. The index
        // becomes part of a file name and must do without dots and slashes.
        std::string index, storeId;
        bool listed;
    } cases[] = {
        {"i0", "appone", true},
        {"i1", "acceptance.dotted", true},
        {"i2", "jp.example.tidy_room-2", true},
        {"i3", std::string(128, 'a'), true},
        {"i4", std::string(129, 'a'), false},
        {"i5", "jp.example/app", false},
        {"i6", "..", false},
        {"i7", "app%2e", false},
        {"i8", "tidy room", false},
        {"i9", "caf\xc3\xa9", false},
        {"../../escape", "appx", false},
        {"a/b", "appy", false},
        {"a.b", "appz", false}, // the index names a file: no dot
    };
    std::vector<App> list;
    std::vector<std::string> listed, files;
    for (const Case& c : cases) {
        list.push_back({c.index, c.storeId, Md5Of(a), ""});
        // An index with a slash would make Serve write to some other directory, so no icon is put
        // out for it.
        if (c.index.find('/') == std::string::npos) ServeIcon(c.index, a);
        // What follows collects, in list order, the identifiers and files expected of the accepted
        // rows.
        if (!c.listed) continue;
        listed.push_back(c.storeId);
        files.push_back("app_info/app_icon_" + c.index + ".png");
    }
    ServeLists({}, list);
    std::vector<std::string> asked;
    host.answers["IsInstalledApp"] = [&](const HostCall& call) {
        asked.push_back(call.args[0].text.value_or(""));
        return HostResult::Bool(false);
    };
    // A refused row must not even cause a request, so the count equals the number of accepted
    // rows.
    EXPECT_EQ(Cycle(), int(listed.size()));
    std::vector<std::string> ids;
    for (int i = 0; i < apps.GetAppInfoCount(); ++i)
        ids.push_back(apps.GetAppDownloadInfo(i)->m_storeId);
    EXPECT_EQ(ids, listed);
    // Every listed app has its icon and is offered.
    EXPECT_EQ(Enabled(-1), (std::vector<int>{0, 1, 2, 3}));
    std::string url;
    apps.GetAppURL(1, url);
    EXPECT_EQ(url, "https://store.example/details?id=acceptance.dotted");
    // The dotted identifier must reach the host whole, behind the package prefix.
    EXPECT_NE(std::find(asked.begin(), asked.end(), "jp.co.quorvane.acceptance.dotted"), asked.end());
    files.insert(files.end(), {"app_info/app_info_list.txt", "app_info/app_info_list_old.txt"});
    // The expected names are sorted to match the order in which CacheFiles gives them.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(CacheFiles(), files);
    EXPECT_FALSE(Exists(dir + "/escape.png"));
}

TEST_F(AppInfoTest, OnlyIconsTheRowCanDrawAreStoredAndARefusalIsRemembered) {
    const std::string old = Png(57, 57, 10), good = Png(57, 57, 20);
    // Raw pixels take 1024 x 250 x 4 = 1,024,000 bytes and 1024 x 260 x 4 = 1,064,960, on either
    // side of the limit of 1,048,576.
    const std::string under = Noise(1024, 250), over = Noise(1024, 260);
    // The file size also depends on the PNG encoder, so both sides of the limit are checked before
    // the cases rely on them.
    ASSERT_LT(under.size(), size_t(1) << 20);
    ASSERT_GT(over.size(), size_t(1) << 20);
    struct Case {
        const char* what;
        std::string body;
        // Decides what a refusal means. If the digest fits, the server holds exactly this unusable
        // file and asking again is no use; if not, the body may change, and the icon gets its
        // three tries in every cycle.
        bool listDigest; // the list gives the body's digest (else another one)
        bool stored;
        // A stored icon needs no second request because the cached file matches the digest; a
        // refused one needs none because the refusal is remembered.
        int requests[2]; // in two cycles
    } cases[] = {
        {"an icon", good, true, true, {1, 0}},
        {"a picture of 1024 x 1024", Png(1024, 1024, 30), true, true, {1, 0}},
        {"a picture just under 1 MiB", under, true, true, {1, 0}},
        {"a page", "<html>sign in</html>", true, false, {1, 0}},
        {"a cut-off picture", good.substr(0, good.size() - 20), true, false, {1, 0}},
        {"a picture 1025 wide", Png(1025, 1, 30), true, false, {1, 0}},
        {"a picture 1025 high", Png(1, 1025, 30), true, false, {1, 0}},
        {"a picture over 1 MiB", over, true, false, {1, 0}},
        {"a picture that cannot be decoded", UndecodablePng(good), true, false, {1, 0}},
        // Not what the list describes: maybe a passing fault, so tried again as a failure.
        {"a page that the list does not describe", "<html>wait</html>", false, false, {3, 3}},
    };
    for (const Case& c : cases) {
        // The manager is the same for all cases and the icon is always 11, so each case also shows
        // that a refusal holds for one digest only: after a refused body, a new digest is asked
        // for again.
        std::filesystem::remove_all(caches);
        // An older good icon is in place first, so the test can tell a refused body that was kept
        // out from one that replaced it.
        WriteAt(caches + "/app_info/app_icon_11.png", old);
        ServeIcon("11", c.body);
        // The other digest belongs to bytes that are served in no case, so it cannot match by
        // chance.
        ServeLists({}, {{"11", "appone", c.listDigest ? Md5Of(c.body) : Md5Of(good + "x"), ""}});
        EXPECT_EQ(Cycle(), c.requests[0]) << c.what;
        EXPECT_EQ(Cycle(), c.requests[1]) << c.what;
        // A refused picture is never written: the last good one stays.
        EXPECT_EQ(ReadFile(caches + "/app_info/app_icon_11.png"), c.stored ? c.body : old) << c.what;
        EXPECT_EQ(CacheFiles(),
                  (std::vector<std::string>{"app_info/app_icon_11.png", "app_info/app_info_list.txt",
                                            "app_info/app_info_list_old.txt"}))
            << c.what;
    }
}

TEST_F(AppInfoTest, ARefusedIconIsAskedForAgainOnceTheListChangesItsDigest) {
    // A width of 2048 is over the limit of 1024, so this picture is refused even though its digest
    // is right.
    const std::string big = Png(2048, 8, 10), fixed = Png(57, 57, 20);
    ServeIcon("11", big);
    ServeIcon("12", big);
    ServeLists({}, {{"11", "appone", Md5Of(big), ""}, {"12", "apptwo", Md5Of(big), ""}});
    EXPECT_EQ(Cycle(), 2);
    // Nothing was stored for either app, so only the remembered refusals can account for no
    // request.
    EXPECT_EQ(Cycle(), 0);
    // App 12 gets a new picture and digest; app 11 stays as it was.
    ServeIcon("12", fixed);
    ServeLists({}, {{"11", "appone", Md5Of(big), ""}, {"12", "apptwo", Md5Of(fixed), ""}});
    EXPECT_EQ(Cycle(), 1);
    EXPECT_EQ(ReadFile(caches + "/app_info/app_icon_12.png"), fixed);
    // Its digest is unchanged, so the refusal still stands and there is no file.
    EXPECT_FALSE(Exists(caches + "/app_info/app_icon_11.png"));
    // An icon gone from the list and back is asked for again.
    ServeLists({}, {{"12", "apptwo", Md5Of(fixed), ""}});
    // App 12 is cached by now and needs no request. App 11 is missing from the list, and this
    // cycle drops its refusal.
    EXPECT_EQ(Cycle(), 0);
    ServeLists({}, {{"11", "appone", Md5Of(big), ""}});
    EXPECT_EQ(Cycle(), 1);
}

// The bodies are a web page, nothing at all, a dictionary whose "root" is a text instead of an
// array, and a list cut in half. None may replace the cached list.
TEST_F(AppInfoTest, AListIsStoredOnlyWhenItReadsAsAList) {
    const std::string cached = List({{"11", "appone", "X", ""}});
    for (const std::string& body :
         {std::string("<html/>"), std::string(),
          std::string("<plist version=\"1.0\"><dict><key>root</key><string>x</string></dict></plist>"),
          cached.substr(0, cached.size() / 2)}) {
        WriteAt(caches + "/app_info/app_info_list.txt", cached);
        Serve("/wendlow/app_info/app_info_list.txt", body);
        Cycle();
        EXPECT_EQ(ReadFile(caches + "/app_info/app_info_list.txt"), cached) << body;
        // The app comes from the cached list, so a refused download still leaves the manager with
        // something to show.
        EXPECT_EQ(apps.GetAppInfoCount(), 1);
    }
}

TEST_F(AppInfoTest, AtMostAFewHundredApps) {
    std::vector<App> many;
    // 600 must stay above kMaxApps, or the count below would be 600.
    for (int i = 0; i < 600; ++i)
        many.push_back({"a" + std::to_string(i), "app" + std::to_string(i), "X", ""});
    WriteAt(caches + "/app_info/app_info_list.txt", List(many));
    // Offline the list is read straight from the cache, so the limit is shown to hold there too,
    // and no icon is requested.
    online = false;
    Cycle();
    EXPECT_EQ(apps.GetAppInfoCount(), int(CAppInfoDownloadManager::kMaxApps));
}

TEST_F(AppInfoTest, OfflineReadsTheCacheAndRequestsNothing) {
    const std::string a = Png(57, 57, 10);
    WriteAt(caches + "/app_info/app_info_list.txt",
            List({{"11", "appone", Md5Of(a), ""}, {"12", "apptwo", "X", ""}}));
    WriteAt(caches + "/app_info/app_icon_11.png", a);
    // Icon 12 could be fetched, so its absence from the result shows that nothing was requested.
    ServeIcon("12", a);
    online = false;
    EXPECT_EQ(Cycle(), 0);
    EXPECT_EQ(apps.GetAppInfoCount(), 2);
    EXPECT_EQ(Enabled(-1), std::vector<int>{0});
    EXPECT_EQ(settings->m_timeAppInfoDownload, 0); // no download happened
}

// Without a caches path there is nowhere to store a list or look one up, so the cycle must reach
// idle with no apps although a list is served.
TEST_F(AppInfoTest, NoCachesPathNoDownloadNoFile) {
    ServeLists({}, {{"11", "appone", "X", ""}});
    caches.clear();
    EXPECT_EQ(Cycle(), 0);
    EXPECT_EQ(apps.GetAppInfoCount(), 0);
    EXPECT_EQ(engine::HttpClient::shared()->pendingCount(), 0u);
    // Set again so that CacheFiles looks where files would have gone.
    caches = dir + "/caches";
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(AppInfoTest, TheCycleTimeIsSavedOnceAtTheEnd) {
    const std::string a = Png(57, 57, 10);
    ServeIcon("11", a);
    ServeLists({}, {{"11", "appone", Md5Of(a), ""}});
    GameClock::SetSimulated(1700000000);
    settings->m_month = 9; // not saved by the room: must not reach the file
    // A save replaces the store file, so each new inode number seen from here on is one save.
    const ino_t before = Inode(StorePath());
    apps.Init();
    std::vector<ino_t> seen;
    Run(apps, [&] {
        ino_t now = Inode(StorePath());
        // Notes a number only when it changes: the first entry is the file before the cycle, and
        // each save adds one.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        return apps.GetState() == CAppInfoDownloadManager::kStateIdle;
    });
    // Ticks spent idle must not save again.
    for (int i = 0; i < 10; ++i)
        apps.tick(0.1f);
    // Added without a comparison, so one save gives exactly three entries with the last two equal;
    // a second save during the cycle would give four.
    seen.push_back(Inode(StorePath()));
    // The simulated time is global and would otherwise reach the tests that follow.
    GameClock::UseSystem();
    EXPECT_EQ(seen.front(), before);
    EXPECT_EQ(seen.size(), 3u); // before, once at the end, unchanged after
    EXPECT_EQ(seen[1], seen[2]);
    EXPECT_EQ(settings->m_timeAppInfoDownload, 1700000000);
    // Reads the store again: the time must be in the file, and the month, changed only in memory,
    // must not.
    CSettings& again = Launch();
    EXPECT_EQ(again.m_timeAppInfoDownload, 1700000000);
    EXPECT_NE(again.m_month, 9);
}

TEST_F(AppInfoTest, TheCycleTimePast2038IsClamped) {
    ServeLists({}, {});
    // More than the 2,147,483,647 a signed 32-bit field can hold. Cut to 32 bits it would be
    // 705,032,704, a time in 1992, so the largest value is expected instead.
    GameClock::SetSimulated(int64_t(5000000000));
    Serve("/wendlow/app_info/app_info_list.txt", List({{"11", "appone", "X", ""}}));
    Cycle();
    GameClock::UseSystem();
    EXPECT_EQ(settings->m_timeAppInfoDownload, INT32_MAX);
}

TEST_F(AppInfoTest, AResponseFromBeforeARestartIsIgnored) {
    ServeLists({}, {{"11", "appone", "X", ""}});
    apps.Init();
    apps.tick(0); // state 1 -> 2
    apps.tick(0); // the first list is requested
    ASSERT_EQ(apps.GetState(), CAppInfoDownloadManager::kStateWaitListDownload);
    // The list has arrived, but its completion is still queued and is handed over only by the
    // dispatch below.
    engine::HttpClient::shared()->waitUntilIdle(std::chrono::seconds(10));
    // The restart comes before the dispatch, so the completion belongs to the cycle before. It
    // must neither move the new one on from its first state nor store the list.
    apps.Init();
    engine::HttpClient::dispatchPendingCompletions();
    EXPECT_EQ(apps.GetState(), CAppInfoDownloadManager::kStateInit);
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(AppInfoTest, ARestartDuringAnIconDownloadStillFinishes) {
    const std::string a = Png(57, 57, 10);
    ServeIcon("11", a);
    ServeLists({}, {{"11", "appone", Md5Of(a), ""}});
    apps.Init();
    // Stops while the icon is being fetched, which is later in the cycle than in the test above:
    // both lists are already done.
    Run(apps, [&] { return apps.GetState() == CAppInfoDownloadManager::kStateWaitDownload; });
    engine::HttpClient::shared()->waitUntilIdle(std::chrono::seconds(10));
    // Leaves the finished icon download without a taker. Its completion arrives during the new
    // cycle, which must not count it as its own or wait on it for ever.
    apps.Init();
    Run(apps, [&] { return apps.GetState() == CAppInfoDownloadManager::kStateIdle; });
    EXPECT_EQ(apps.GetState(), CAppInfoDownloadManager::kStateIdle);
    EXPECT_TRUE(Exists(caches + "/app_info/app_icon_11.png"));
}

TEST_F(AppInfoTest, ARedownloadedIconReplacesTheLoadedTexture) {
    const std::string a = Png(57, 57, 10), b = Png(57, 57, 90);
    WriteAt(caches + "/app_info/app_icon_11.png", a);
    const std::string path = caches + "/app_info/app_icon_11.png";
    // Loads the old icon under its file path, the same key the check at the end uses.
    ASSERT_NE(engine::TextureCache::shared()->addImage(path), nullptr);
    ServeIcon("11", b);
    ServeLists({}, {{"11", "appone", Md5Of(b), ""}});
    EXPECT_EQ(Cycle(), 1);
    // The path does not change with the picture, so a texture left under it would go on showing
    // the old one. With the key gone, the next use reads the new file.
    EXPECT_EQ(engine::TextureCache::shared()->textureForKey(path), nullptr);
}

} // namespace
