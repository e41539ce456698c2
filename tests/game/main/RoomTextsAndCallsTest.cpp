// What the room hands to the host: the reminder and the share text in the right language (the
// reminder in the player's, the share text in the record's), the opening's two different texts,
// a pop-up ad after each main button when the settings ask for one, and the screen report to
// analytics at every return while online.
#include "commonlib/AdMediationManager.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Label.h"
#include "game/album/AlbumNode.h"
#include "game/album/AlbumNodeChild.h"
#include "game/album/ItemInfo.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/common/MessageWaitButton.h"
#include "game/menu/MenuNode.h"
#include "game/story/OpeningNode.h"
#include "game/story/TextDrawNode.h"
#include "tests/game/RoomFixture.h"

#include <fstream>
#include <map>
#include <set>

namespace {

// The values double as the language numbers the host is asked for and as the record's m_language.
// The reminder test relies on them being 0 and 1 when it takes 1 - player for the other language.
constexpr int kJapanese = 0, kEnglish = 1;

class RoomTextsAndCallsTest : public PopupRoomTest {
protected:
    void SetUp() override {
        PopupRoomTest::SetUp();
        host.AnswerVoid("SendShareText");
        host.AnswerVoid("ShowPopupAdView");
        host.AnswerVoid("GoogleAnalyticsSendScreenName");
    }
    // The ad manager is a shared instance, so a rate loaded by one test would still hold in the
    // next. Loading rate 0 uses the host's answers and the data directory, so it comes before the
    // base class's TearDown.
    void TearDown() override {
        if (m_popupAdsLoaded) LoadAdSettings(0);
        record()->m_enablePopupAd = false;
        PopupRoomTest::TearDown();
    }
    // Texts in both languages; language -1 is the player's.
    void Texts(int player) {
        static const std::map<std::pair<std::string, int>, std::string> table = {
            {{"NoticeText", kJapanese}, "ja: come back"},
            {{"NoticeText", kEnglish}, "en: come back"},
            {{"TweetText", kJapanese}, "ja: my room %s"},
            {{"TweetText", kEnglish}, "en: my room %s"},
            {{"AppURLFormatGoogle", kJapanese}, "https://store.example/%s"},
            {{"AppURLFormatGoogle", kEnglish}, "https://store.example/%s"},
            {{"AppID", kJapanese}, "pennow"},
            {{"AppID", kEnglish}, "pennow"},
        };
        // A negative language argument becomes the player's language, and any other is used as
        // asked. With Texts(kJapanese), NoticeText asked with -1 gives "ja: come back", while
        // TweetText asked with 1 gives "en: my room %s". A key missing from the table is answered
        // with itself. The player is captured by value because the answer outlives this call.
        host.answers["LocalizedString"] = [player](const HostCall& c) {
            const std::string key = c.args[0].text.value_or("");
            const int language = c.args[1].intValue < 0 ? player : c.args[1].intValue;
            auto it = table.find({key, language});
            return HostResult::Text(it == table.end() ? key : it->second);
        };
    }
    // Replaces the same host answer that LoadAdSettings sets, so whichever of the two runs last
    // decides.
    void Online(bool online) {
        host.answers["IsInternetConnection"] = [online](const HostCall&) { return HostResult::Bool(online); };
    }
    // The shared ad settings read from a cached file asking for a pop-up ad `rate` percent of times.
    void LoadAdSettings(int rate) {
        const std::string caches = (dataDir() / "caches").string();
        std::filesystem::create_directories(caches);
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the manager reads it.
        std::ofstream(caches + "/room_ad_info.plist")
            << "<plist version=\"1.0\"><dict><key>resumePopupAdRate</key><integer>" << rate
            << "</integer></dict></plist>";
        host.answers["GetCachesPath"] = [caches](const HostCall&) { return HostResult::Text(caches); };
        // The earlier answer is copied before it is replaced, so every key but the file name still
        // gets the text it got before. Each further call wraps the previous answer once more.
        auto strings = host.answers["LocalizedString"];
        host.answers["LocalizedString"] = [strings](const HostCall& c) {
            if (c.args[0].text == "AdMediationFileName") return HostResult::Text("room_ad_info.plist");
            return strings(c);
        };
        // This answer stays in place after the function returns, so a test that needs the network
        // calls Online(true) after loading settings, not before.
        host.answers["IsInternetConnection"] = [](const HostCall&) { return HostResult::Bool(false); };
        AdMediationManager* ads = AdMediationManager::sharedAdMediationManager();
        ads->Init();
        ads->tick(0); // offline: straight to the cached file
        ads->tick(0);
        // Tells TearDown that the shared manager holds this test's settings. Tests that never load
        // any skip that step.
        m_popupAdsLoaded = true;
    }

private:
    bool m_popupAdsLoaded = false;
};

TEST_F(RoomTextsAndCallsTest, TheReminderIsInThePlayersLanguage) {
    struct Case {
        int player;
        const char* text;
    } const cases[] = {{kJapanese, "ja: come back"}, {kEnglish, "en: come back"}};
    for (const Case& c : cases) {
        Close();
        ResetRecord();
        Texts(c.player);
        // The record's language is the other one: the reminder follows the player.
        record()->m_language = 1 - c.player;
        ResumeAt(5);
        // The host keeps every call made so far, over both passes of the loop, so the check is on
        // the growth since this point. Leaving adds two calls, the cancelling one first, which is
        // why the last one carries the text.
        const size_t before = host.CallsTo("SetNoticeInterval").size();
        room->EnterBackground();
        auto calls = host.CallsTo("SetNoticeInterval");
        ASSERT_EQ(calls.size(), before + 2) << "cancelled, then scheduled";
        EXPECT_EQ(calls.back().args[0].intValue, 600);
        EXPECT_EQ(calls.back().args[1].text, c.text) << "player language " << c.player;
        room->EnterForeground();
    }
}

TEST_F(RoomTextsAndCallsTest, TheShareTextIsInTheRecordsLanguage) {
    struct Case {
        int player, record;
        const char* text;
    } const cases[] = {
        {kJapanese, kJapanese, "ja: my room https://store.example/pennow"},
        {kEnglish, kEnglish, "en: my room https://store.example/pennow"},
        {kEnglish, kJapanese, "ja: my room https://store.example/pennow"},
        {kJapanese, kEnglish, "en: my room https://store.example/pennow"},
    };
    // The expected text is built by nesting: AppID fills the %s of AppURLFormatGoogle, and the
    // result fills the %s of TweetText. The address is the same in both languages, so the leading
    // "ja" or "en" is what tells them apart. The last two cases, where player and record differ,
    // show which of the two is followed.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << ", record " << c.record);
        Close();
        ResetRecord();
        Texts(c.player);
        record()->m_language = c.record;
        ResumeAt(5);
        const size_t before = host.CallsTo("SendShareText").size();
        Tap(room->GetShareButton()->getPosition());
        frames(2);
        auto calls = host.CallsTo("SendShareText");
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back().args[0].text, c.text);
    }
}

TEST_F(RoomTextsAndCallsTest, TheDimmedShareButtonDoesNothingOffline) {
    Online(false);
    ResumeAt(5);
    // Checked before the press, so that the silence below is known to come from a dimmed button.
    ASSERT_EQ(room->GetShareButton()->getOpacity(), 76);
    const engine::Vec2 share = room->GetShareButton()->getPosition();
    // Pressed and released separately, because a pressed colour could only be seen while the
    // finger is down.
    Press(share);
    EXPECT_EQ(room->GetShareButton()->getColor(), engine::Color3B::white()) << "not pressed";
    Release(share);
    frames(2);
    EXPECT_TRUE(host.CallsTo("SendShareText").empty());
    EXPECT_TRUE(host.CallsTo("TakeScreenShot").empty());
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateGame);
}

TEST_F(RoomTextsAndCallsTest, ThePopUpAdFollowsEveryMainButtonWhenTheSettingsAskForIt) {
    // A rate of 100 takes chance out of the random draw, so each button press can be matched to an
    // exact count of ads.
    LoadAdSettings(100);
    ASSERT_TRUE(AdMediationManager::sharedAdMediationManager()->IsEnablePopupAdRandom());
    // Has to follow LoadAdSettings, which leaves the host offline.
    Online(true);
    record()->m_enablePopupAd = true;
    ResumeAt(5);
    ASSERT_TRUE(host.CallsTo("ShowPopupAdView").empty()) << "none before a button";
    Tap(kMenuButton);
    EXPECT_EQ(host.CallsTo("ShowPopupAdView").size(), 1u) << "the menu button";
    ASSERT_GE(Until([&] {
                  return room->GetMenu() && room->GetMenu()->IsStateIdle() && ButtonOpacities()[1] == 255;
              }),
              0);
    Tap(kCloseButton);
    EXPECT_EQ(host.CallsTo("ShowPopupAdView").size(), 2u) << "the close button";
    ASSERT_GE(Until([&] { return room->GetState() == GameMainLayer::kStateGame; }), 0);
    Tap(kAlbumButton);
    EXPECT_EQ(host.CallsTo("ShowPopupAdView").size(), 3u) << "the album button";

    // Settings that never ask: no pop-up ad.
    ASSERT_GE(Until([&] {
                  return room->GetAlbum() && room->GetAlbum()->IsStateIdle() && ButtonOpacities()[1] == 255;
              }),
              0);
    // Only the rate changes here: the record's flag is still on and the next line restores the
    // connection, so the count staying at 3 is due to the settings.
    LoadAdSettings(0);
    Online(true);
    Tap(kCloseButton);
    EXPECT_EQ(host.CallsTo("ShowPopupAdView").size(), 3u);
}

TEST_F(RoomTextsAndCallsTest, EveryReturnOnlineReportsTheScreenToAnalytics) {
    Online(true);
    ResumeAt(5);
    // Counts afresh at each use. The count is 1 after opening, 2 and 3 after the two online
    // returns, and still 3 after the offline one.
    auto reports = [&] { return host.CallsTo("GoogleAnalyticsSendScreenName").size(); };
    const size_t atStart = reports();
    EXPECT_EQ(atStart, 1u) << "the room reports itself when built";
    for (int i = 1; i <= 2; ++i) {
        room->EnterBackground();
        room->EnterForeground();
        ASSERT_EQ(reports(), atStart + size_t(i));
        EXPECT_EQ(host.CallsTo("GoogleAnalyticsSendScreenName").back().args[0].text, "PennowGameMainLayer");
    }
    Online(false);
    room->EnterBackground();
    room->EnterForeground();
    EXPECT_EQ(reports(), atStart + 2) << "nothing is reported offline";
}

// The opening types its first text, then, after a tap, its second: two different texts.
TEST_F(RoomTextsAndCallsTest, TheOpeningsSecondTextIsNotItsFirst) {
    host.Strings({{"OpeningText1", "Spring."}, {"OpeningText2", "My room."}});
    OpeningNode* opening = OpeningNode::create();
    runScene()->addChild(opening, 100);
    // Joins the strings of all label children, so a text spread over several labels is compared
    // whole. It is empty while the opening has no text node.
    auto shown = [&] {
        std::string text;
        if (opening->GetText())
            for (engine::Node* child : opening->GetText()->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child)) text += label->getString();
        return text;
    };
    // Ticks the opening by hand, since no room owns it here, for at most 1800 frames, or 30
    // seconds. The state is checked before the first tick, so the second wait works only if the
    // tap has already taken the button out of kStateWaitTap. Otherwise it would return at once
    // with the first text still showing.
    auto waitButton = [&] {
        for (int i = 0; i < 60 * 30; ++i) {
            if (opening->GetWaitButton() &&
                opening->GetWaitButton()->GetState() == MessageWaitButton::kStateWaitTap)
                return true;
            opening->tick(1.0f / 60);
            frames(1);
        }
        return false;
    };
    auto tap = [&] {
        engine::Touch touch(1, engine::Vec2(160, 80));
        engine::TouchSet set{&touch};
        opening->TouchesBegan(&set);
        opening->TouchesEnded(&set);
    };
    ASSERT_TRUE(waitButton());
    EXPECT_EQ(shown(), "Spring.");
    tap();
    ASSERT_TRUE(waitButton());
    EXPECT_EQ(shown(), "My room.") << "the second scene's text";
}

// Every text the game shows is asked for in the player's language (-1); only the share text
// follows the record's. A first start played by the built-in player through the opening, the
// first talk, the letter, the tutorial and free play with its bubbles, the album and the menu.
TEST_F(RoomTextsAndCallsTest, EveryTextButTheShareTextIsAskedInThePlayersLanguage) {
    Texts(kJapanese);
    record()->m_language = kEnglish;
    Open();
    AutoPlayer player(8);
    std::set<std::string> kinds;
    // Strips trailing digits and underscores, so numbered keys count as one kind: "OpeningText1"
    // becomes "OpeningText" and "Serif_0_1" becomes "Serif". The cast is needed because isdigit is
    // undefined for negative char values.
    auto kindOf = [](std::string key) {
        while (!key.empty() && (std::isdigit(static_cast<unsigned char>(key.back())) || key.back() == '_'))
            key.pop_back();
        return key;
    };
    // 21600 frames, six minutes at 60 a second. The run must end in free play, as the album tap
    // below starts from there.
    for (int i = 0; i < 60 * 60 * 6; ++i) {
        player.Step();
        frames(1);
    }
    ASSERT_EQ(room->GetState(), GameMainLayer::kStateGame);
    // An entry of the album, the reminder and the share text as well.
    record()->SetGetItemState(0, 2);
    Tap(kAlbumButton);
    ASSERT_GE(Until([&] { return room->GetAlbum() && room->GetAlbum()->IsStateIdle(); }), 0);
    frames(2);
    const engine::Sprite* slot = room->GetAlbum()->GetContent()->GetEntries()[0]->m_slotSprite;
    // The slot's position is relative to its parent, while the tap needs a point in world space.
    Tap(slot->getParent()->convertToWorldSpace(slot->getPosition()));
    ASSERT_NE(room->GetAlbum()->GetContent()->GetPopup(), nullptr);
    room->EnterBackground();
    room->EnterForeground();
    Close();
    ResetRecord();
    // Set again after the reset, so that record and player still differ when the share text is
    // asked for.
    record()->m_language = kEnglish;
    ResumeAt(5);
    Tap(room->GetShareButton()->getPosition());
    frames(2);
    // Goes through every text request the host has logged in this test, from both rooms, not only
    // those made after the autoplay.
    for (const HostCall& c : host.CallsTo("LocalizedString")) {
        const std::string key = c.args[0].text.value_or("");
        kinds.insert(kindOf(key));
        const int expected = key == "TweetText" ? kEnglish : -1;
        EXPECT_EQ(c.args[1].intValue, expected) << key;
    }
    // What the run went through, so that a shorter run does not pass by asking for less.
    for (const char* kind : {"OpeningText", "TalkEvent", "RemittanceText", "Serif", "ItemName", "ItemText",
                             "NoticeText", "TweetText"})
        EXPECT_TRUE(kinds.count(kind)) << kind << " never asked for";
}

TEST_F(RoomTextsAndCallsTest, TheShareButtonSharesOnlyWhenReleasedOnItself) {
    ResumeAt(5);
    const engine::Vec2 share = room->GetShareButton()->getPosition();
    const engine::Vec2 away(200, 300);
    // Released elsewhere, with and without a move in between.
    Press(share);
    Release(away);
    Press(share);
    Move(away);
    EXPECT_EQ(room->GetShareButton()->getColor(), engine::Color3B::white()) << "released as it leaves";
    Release(away);
    frames(2);
    EXPECT_TRUE(host.CallsTo("SendShareText").empty());
    EXPECT_EQ(room->GetShareButton()->getColor(), engine::Color3B::white());
    // A proper tap on the same button does share, so the empty list above is not the result of a
    // button that never works.
    Tap(share);
    frames(2);
    EXPECT_EQ(host.CallsTo("SendShareText").size(), 1u);
}

} // namespace
