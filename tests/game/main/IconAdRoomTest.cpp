// The room's icon ads: its own row where the host draws none (also when the ad settings switch
// the host's icon ads off), shown in free play and hidden offline, rebuilt at every banner refresh.
#include "commonlib/CAppInfoDownloadManager.h"
#include "commonlib/ContentServer.h"
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "commonlib/MyIconAdNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "game/CSettings.h"
#include "game/main/GameMainLayer.h"
#include "tests/game/GameFixture.h"

#include <fstream>

namespace {

// Runs the main room against a scripted host and checks which icon ads it ends up showing. The
// fixture pins the clock, the random seed and the settings, and a test steers the room through
// fixture fields and settings. A test that needs an icon writes one app to the cache, has the
// shared download manager read it, then opens the room and inspects its row. That order matters,
// because a list read after opening reaches the row only at the next refresh.
constexpr int64_t kNow = 1800000000;

class IconAdRoomTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameClock::SetSimulated(kNow);
        GameRandom::Seed(3);
        caches = (dataDir() / "caches").string();
        host.AnswerVoid("PlayEffectAsync");
        host.AnswerVoid("SetNoticeInterval");
        host.AnswerVoid("ShowHideIconAdView");
        host.Answer("MakeIconAdView", HostResult::Int(7));
        host.Answer("IsInstalledApp", HostResult::Bool(false));
        // Reads the field at each call, so a test can go offline or back without setting a new
        // answer.
        host.answers["IsInternetConnection"] = [this](const HostCall&) { return HostResult::Bool(online); };
        host.answers["GetCachesPath"] = [this](const HostCall&) { return HostResult::Text(caches); };
        ContentServer::SetBaseURL("");
        CSettings* s = CSettings::sharedSettings();
        s->Load();
        s->m_month = 5;
        s->m_gameState = 0;
        s->m_timePause = int32_t(kNow);
        s->m_saveItemInfo.clear();
        s->m_enableIconAd = true;
        s->m_timeAdRefreshTime = 30;
    }
    void TearDown() override {
        room.reset();
        // The download manager is shared and outlives the fixture, so it is read again once the
        // path is cleared. This has to come before the base teardown, while the host still has
        // this fixture's answers.
        caches.clear();
        ReadCache();
        CSettings::sharedSettings()->m_enableIconAd = true;
        CSettings::sharedSettings()->m_month = 0;
        GameTest::TearDown();
        GameClock::UseSystem();
    }
    // The 101 in the icon's file name matches the index in the list. The stream is a temporary
    // that closes at the end of its statement, so the list is on disk before ReadCache runs.
    void CacheOneApp() const {
        std::filesystem::create_directories(caches + "/app_info");
        engine::Image icon(57, 57);
        std::fill(icon.rgba.begin(), icon.rgba.end(), 255);
        ASSERT_TRUE(icon.savePng(caches + "/app_info/app_icon_101.png"));
        std::ofstream(caches + "/app_info/app_info_list.txt")
            << "<plist version=\"1.0\"><dict><key>root</key><array><dict><key>index</key><string>101</string>"
               "<key>app_id_android</key><string>tidyroom</string><key>md5_normal</key><string>X</string>"
               "</dict></array></dict></plist>";
    }
    // Ticks until the manager is idle, for at most 100 x 0.1 = 10 simulated seconds, so a manager
    // that never gets there cannot hang the program.
    static void ReadCache() {
        CAppInfoDownloadManager* apps = CAppInfoDownloadManager::sharedAppInfoDownloadManager();
        apps->Init();
        for (int i = 0; i < 100 && apps->GetState() != CAppInfoDownloadManager::kStateIdle; ++i)
            apps->tick(0.1f);
    }
    void OpenInFreePlay() {
        engine::Scene* scene = GameMainLayer::scene();
        engine::Director::shared()->runWithScene(scene);
        room = engine::RefPtr<GameMainLayer>(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)));
        frames(40);
        ASSERT_EQ(room->GetState(), GameMainLayer::kStateGame);
    }
    // Needs the room's own row: GetIconAdNode() is null when the host draws the ads.
    size_t Icons() const { return room->GetIconAdNode()->GetIconInfos().size(); }

    bool online = true;
    std::string caches;
    engine::RefPtr<GameMainLayer> room;
};

TEST_F(IconAdRoomTest, TheRoomDrawsItsOwnRowWhereTheHostDrawsNone) {
    CacheOneApp();
    ReadCache();
    OpenInFreePlay();
    MyIconAdNode* row = room->GetIconAdNode();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getZOrder(), 200);
    EXPECT_TRUE(row->isVisible());
    ASSERT_EQ(Icons(), 1u);
    EXPECT_EQ(row->GetIconInfos()[0]->m_sprite->getPosition(), (engine::Vec2{32, 410}));
    EXPECT_TRUE(host.CallsTo("MakeIconAdView").empty());
}

TEST_F(IconAdRoomTest, TheHostsIconAdViewWhenItHasOne) {
    host.Strings({{"langCode", "0"}});
    OpenInFreePlay();
    EXPECT_EQ(room->GetIconAdNode(), nullptr);
    EXPECT_EQ(room->GetIconAdViewId(), 7);
    ASSERT_FALSE(host.CallsTo("ShowHideIconAdView").empty());
    EXPECT_TRUE(host.CallsTo("ShowHideIconAdView").back().args[1].boolValue);
}

TEST_F(IconAdRoomTest, HiddenOfflineShownWhenIconAdsAreOff) {
    CacheOneApp();
    ReadCache();
    online = false;
    OpenInFreePlay();
    EXPECT_FALSE(room->GetIconAdNode()->isVisible());
    EXPECT_EQ(Icons(), 0u);
    room.reset();
    // Icon ads off means the host shows none, and that is when the room shows its own row.
    online = true;
    CSettings::sharedSettings()->m_enableIconAd = false;
    OpenInFreePlay();
    ASSERT_NE(room->GetIconAdNode(), nullptr);
    EXPECT_TRUE(room->GetIconAdNode()->isVisible());
    EXPECT_EQ(Icons(), 1u);
}

TEST_F(IconAdRoomTest, TheRowIsRebuiltAtEveryBannerRefresh) {
    OpenInFreePlay();
    EXPECT_EQ(Icons(), 0u); // nothing downloaded yet
    CacheOneApp();
    ReadCache();
    // At 60 frames a second, the 40 opening frames plus these 1740 make about 29.7 s, just short
    // of the 30 s refresh time. The next 120 frames carry the room past it.
    frames(60 * 29);
    EXPECT_EQ(Icons(), 0u);
    frames(60 * 2);
    EXPECT_EQ(Icons(), 1u);
}

} // namespace
