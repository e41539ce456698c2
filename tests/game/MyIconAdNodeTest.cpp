// The icon-ad row: which apps it shows and where, pictures it leaves out, and its taps.
#include "DownloadFixture.h"

#include "commonlib/CAppInfoDownloadManager.h"
#include "commonlib/MyIconAdNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Builds an icon row from an app list and pictures written straight into the test's cache
// directory, then checks the sprites it holds and the calls it makes to the recording host. A test
// first writes its files with Apps and Icon, then calls Make, which has the shared download
// manager read them before the row is created. The order matters, because a row takes its apps
// from that manager and not from the files. The manager and the file helper outlive a test, so
// TearDown has to put both back.
class IconRowTest : public DownloadFixture {
protected:
    void SetUp() override {
        DownloadFixture::SetUp();
        host.AnswerVoid("PlayEffectAsync");
        host.AnswerVoid("OpenURL");
        ContentServer::SetBaseURL(""); // the cache as it is: nothing is fetched
    }
    void TearDown() override {
        // The path is emptied before the list is read again; the other way round, the manager
        // would load this test's apps once more.
        caches.clear();
        ReadCache(); // the shared list forgets this test's apps
        row.reset();
        engine::FileUtils::shared()->setResourceDirectory("");
        DownloadFixture::TearDown();
    }
    // Writes the picture where the row looks for it, 57 by 57 pixels unless a test wants another
    // size. The directory is made first, since the row's tests start without it.
    void Icon(const std::string& index, int w = 57, int h = 57) const {
        engine::Image image(w, h);
        std::fill(image.rgba.begin(), image.rgba.end(), 200);
        std::filesystem::create_directories(caches + "/app_info");
        ASSERT_TRUE(image.savePng(caches + "/app_info/app_icon_" + index + ".png"));
    }
    // Lists apps "a0".."a<n-1>" (group = position mod 2) in the cached current list.
    void Apps(int n) const {
        // The index ("a0") names the picture file, while the Android id ("app0") is what the row
        // reports as m_storeId and puts in the store address. Groups alternate, so six apps give
        // a1, a3 and a5 to group 1.
        std::string s = "<plist version=\"1.0\"><dict><key>root</key><array>";
        for (int i = 0; i < n; ++i)
            s += "<dict><key>group_type</key><integer>" + std::to_string(i % 2) +
                 "</integer><key>index</key><string>a" + std::to_string(i) +
                 "</string><key>app_id_android</key><string>app" + std::to_string(i) +
                 "</string><key>md5_normal</key><string>X</string></dict>";
        WriteAt(caches + "/app_info/app_info_list.txt", s + "</array></dict></plist>");
    }
    // Steps the manager by hand until it is idle. The limit of 100 ticks, 10 simulated seconds,
    // keeps a manager that never gets there from hanging the test.
    static void ReadCache() {
        CAppInfoDownloadManager* apps = CAppInfoDownloadManager::sharedAppInfoDownloadManager();
        apps->Init();
        for (int i = 0; i < 100 && apps->GetState() != CAppInfoDownloadManager::kStateIdle; ++i)
            apps->tick(0.1f);
    }
    // `centre` is measured from the top of the screen, unlike the sprite positions the tests read
    // back. A group of -1 lets every group in.
    void Make(int maxIcons, float scale, float gap, int group, engine::Vec2 centre = {160, 100}) {
        ReadCache();
        row = engine::RefPtr<MyIconAdNode>(MyIconAdNode::create(centre, maxIcons, scale, gap, group));
    }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (auto& info : row->GetIconInfos())
            xs.push_back(info->m_sprite->getPosition().x);
        // Sorted, so that a comparison does not depend on the order the shuffle gave the apps.
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    // The set holds a pointer to the touch: the touch must outlive it, and a later moveTo shows
    // through the same set.
    engine::TouchSet At(engine::Touch& t) { return engine::TouchSet{&t}; }

    engine::RefPtr<MyIconAdNode> row;
};

// The step is the 57-point icon plus the gap of 23, so 80. Room is given for four but only three
// apps exist, and the row is centred on those three: 160 - 80, 160, 160 + 80.
TEST_F(IconRowTest, IconsAreCentredAStepApart) {
    Apps(3);
    for (int i = 0; i < 3; ++i)
        Icon("a" + std::to_string(i));
    Make(4, 1.0f, 23, -1);
    EXPECT_EQ(Xs(), (std::vector<float>{80, 160, 240}));
    for (auto& info : row->GetIconInfos()) {
        EXPECT_FLOAT_EQ(info->m_sprite->getPosition().y, 380); // 100 from the top
        EXPECT_FLOAT_EQ(info->m_sprite->getScaleX(), 1.0f);
    }
}

TEST_F(IconRowTest, TheRoomsRowShowsOneIconScaledAtItsPlace) {
    Apps(3);
    for (int i = 0; i < 3; ++i)
        Icon("a" + std::to_string(i));
    Make(1, 0.84f, 23, -1, {32, 70});
    ASSERT_EQ(row->GetIconInfos().size(), 1u);
    engine::Sprite* s = row->GetIconInfos()[0]->m_sprite;
    EXPECT_FLOAT_EQ(s->getPosition().x, 32);
    EXPECT_FLOAT_EQ(s->getPosition().y, 410);
    EXPECT_FLOAT_EQ(s->getScaleX(), 0.84f);
}

// The room's icon (48 points at (32, 70) from the top: x 8..56, y 386..434 from the bottom) turns
// see-through while a face is behind it, and back; a rebuilt row keeps the state, and a see-
// through icon still opens its store page.
TEST_F(IconRowTest, TheIconsTurnSeeThroughOverAFaceAndBack) {
    Apps(2);
    Icon("a0");
    Icon("a1");
    Make(1, 0.84f, 23, -1, {32, 70});
    ASSERT_EQ(row->GetIconInfos().size(), 1u);
    // The icon is 57 * 0.84 = 47.88 wide, so it ends at x 55.94 and starts at y 386.06. A head
    // from x 57 misses it, one ending at y 380 stays below, and one starting at (50, 430) covers a
    // corner about 6 by 4 points.
    struct Case {
        const char* what;
        engine::Rect head;
        bool overlaps;
    } cases[] = {{"a head under the icon", {30, 390, 30, 30}, true},
                 {"a head just right of it", {57, 390, 30, 30}, false},
                 {"a head below it", {20, 350, 30, 30}, false},
                 {"a head touching its corner", {50, 430, 30, 30}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(row->OverlapsIcon(c.head), c.overlaps) << c.what;

    engine::Sprite* icon = row->GetIconInfos()[0]->m_sprite;
    EXPECT_EQ(icon->getOpacity(), 255);
    row->SetSeeThrough(true);
    EXPECT_EQ(icon->getOpacity(), MyIconAdNode::kSeeThroughOpacity);
    EXPECT_LT(MyIconAdNode::kSeeThroughOpacity, 160) << "a face must show through";
    row->UpdateIcon();
    // The sprite is fetched from the row again, because a rebuild may have replaced the one held
    // in `icon`.
    ASSERT_EQ(row->GetIconInfos().size(), 1u);
    EXPECT_EQ(row->GetIconInfos()[0]->m_sprite->getOpacity(), MyIconAdNode::kSeeThroughOpacity)
        << "a rebuilt row stays see-through";
    host.Clear();
    engine::Touch touch(1, row->GetIconInfos()[0]->m_sprite->getPosition());
    engine::TouchSet set = At(touch);
    row->ToucheBegan(&set);
    row->ToucheEnded(&set);
    EXPECT_EQ(host.CallsTo("OpenURL").size(), 1u) << "see-through, it still takes taps";
    row->SetSeeThrough(false);
    EXPECT_EQ(row->GetIconInfos()[0]->m_sprite->getOpacity(), 255);
}

TEST_F(IconRowTest, TheGroupFilterAndTheShuffle) {
    Apps(6);
    for (int i = 0; i < 6; ++i)
        Icon("a" + std::to_string(i));
    std::set<std::string> firsts;
    // With an even shuffle, the chance that one of the three apps never comes first in 40 rounds
    // is about 3 * (2/3)^40, under one in a million.
    for (int round = 0; round < 40; ++round) {
        Make(3, 1.0f, 23, 1);
        ASSERT_EQ(row->GetIconInfos().size(), 3u);
        for (auto& info : row->GetIconInfos())
            EXPECT_TRUE(info->m_storeId == "app1" || info->m_storeId == "app3" || info->m_storeId == "app5")
                << info->m_storeId;
        firsts.insert(row->GetIconInfos()[0]->m_storeId);
    }
    EXPECT_EQ(firsts.size(), 3u); // every app comes first now and then
}

TEST_F(IconRowTest, APictureThatCannotBeShownLeavesItsPlaceEmpty) {
    Apps(4);
    Icon("a0");
    // Only 1025 pixels in all, so it is the length of a side that rules it out, not the area.
    Icon("a1", 1025, 1); // bigger than an icon: not loaded
    WriteAt(caches + "/app_info/app_icon_a2.png", "not a picture");
    Icon("a3", 1024, 1024); // the largest a store icon can be
    Make(4, 1.0f, 23, -1);
    std::vector<float> xs = Xs();
    // All four apps have a place, so which two are shown is certain, but the shuffle decides
    // where. The places stay 80 apart even with a picture 1024 wide among them.
    ASSERT_EQ(xs.size(), 2u);
    // Four places 80 points apart around 160; two of them stay empty.
    for (float x : xs)
        EXPECT_TRUE(x == 40 || x == 120 || x == 200 || x == 280) << x;
    std::set<std::string> shown;
    for (auto& info : row->GetIconInfos())
        shown.insert(info->m_storeId);
    EXPECT_EQ(shown, (std::set<std::string>{"app0", "app3"}));
}

TEST_F(IconRowTest, NoRowOfflineButOneWhenIconAdsAreOff) {
    Apps(1);
    Icon("a0");
    online = false;
    Make(1, 1, 23, -1);
    EXPECT_TRUE(row->GetIconInfos().empty());
    // The game's own row stands where the host shows no icon ads: switching those off keeps it.
    online = true;
    settings->m_enableIconAd = false;
    // The same row fills itself on an update, without being created again.
    row->UpdateIcon();
    EXPECT_EQ(row->GetIconInfos().size(), 1u);
}

TEST_F(IconRowTest, DoubleScaleDevicesFindTheDownloadedIcons) {
    Apps(1);
    Icon("a0");
    engine::FileUtils::shared()->setResourceDirectory("hd");
    Make(1, 1, 23, -1);
    ASSERT_EQ(row->GetIconInfos().size(), 1u);
    // The width stays 57: the picture is not taken for a double-scale one and halved.
    EXPECT_FLOAT_EQ(row->GetIconInfos()[0]->m_sprite->getContentSize().width, 57);
}

TEST_F(IconRowTest, ATapOpensTheStoreAReleaseElsewhereOrACancelDoesNot) {
    Apps(1);
    Icon("a0");
    Make(1, 1, 23, -1);
    ASSERT_EQ(row->GetIconInfos().size(), 1u);
    engine::Sprite* icon = row->GetIconInfos()[0]->m_sprite;
    // Half an icon is 28.5 points, so 100 to the side is well clear of it.
    const engine::Vec2 on = icon->getPosition(), off{on.x + 100, on.y};
    // The cancelled case ends on the icon, so only the null set passed to ToucheEnded keeps the
    // store closed.
    struct Case {
        const char* what;
        engine::Vec2 end;
        bool cancel;
        bool opens;
    } cases[] = {{"released on it", on, false, true},
                 {"released elsewhere", off, false, false},
                 {"cancelled", on, true, false}};
    for (const Case& c : cases) {
        host.Clear();
        engine::Touch touch(1, on);
        engine::TouchSet set = At(touch);
        row->ToucheBegan(&set);
        // The press darkens the icon to half, and each way of ending it must bring the full colour
        // back.
        EXPECT_EQ(icon->getColor(), (engine::Color3B{128, 128, 128})) << c.what;
        touch.moveTo(c.end);
        row->ToucheEnded(c.cancel ? nullptr : &set);
        EXPECT_EQ(icon->getColor(), engine::Color3B::white()) << c.what;
        std::vector<HostCall> opened = host.CallsTo("OpenURL");
        // Stops the test on a wrong count, since opened[0] is read below.
        ASSERT_EQ(opened.size(), c.opens ? 1u : 0u) << c.what;
        EXPECT_EQ(host.CallsTo("PlayEffectAsync").size(), c.opens ? 1u : 0u) << c.what;
        if (c.opens) {
            EXPECT_EQ(opened[0].args[0].text,
                      std::optional<std::string>("https://store.example/details?id=app0"));
            EXPECT_EQ(host.CallsTo("PlayEffectAsync")[0].args[1].text,
                      std::optional<std::string>("se00.ogg"));
        }
    }
    // A hidden row takes no touch.
    row->setVisible(false);
    host.Clear();
    engine::Touch touch(2, on);
    engine::TouchSet set = At(touch);
    row->ToucheBegan(&set);
    row->ToucheEnded(&set);
    EXPECT_TRUE(host.CallsTo("OpenURL").empty());
}

} // namespace
