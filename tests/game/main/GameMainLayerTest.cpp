// The room driven headless: resuming the record, spawning and catching up, picking items up,
// the month's end, visitors, depth order, the room's bubbles, the reminder, save and resume.
#include "game/main/GameMainLayer.h"
#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/CSettings.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/common/MainButtonNode.h"
#include "game/main/EventCharInfo.h"
#include "game/main/ItemInfoBase.h"
#include "game/main/StatusBarNode.h"
#include "tests/game/RoomFixture.h"

#include <algorithm>
#include <set>

namespace {

class RoomTest : public RoomFixture {
protected:
    // The room is not opened here. Tests first write the record they want and then call Open(),
    // directly or through ResumeAt().
    void SetUp() override { StartRoom(7, {"PlayEffectAsync", "SetNoticeInterval"}, false); }

    // A record in free play of `month`, with items lying at the given places (design coordinates).
    void ResumeAt(int month, std::vector<std::pair<int, engine::Vec2>> items = {}) {
        record()->m_month = month;
        record()->m_timePause = int32_t(kNow); // no time away
        for (auto& [type, pos] : items)
            record()->AddSaveItemInfo(type, pos);
        Open();
        frames(40); // WaitFadeIn's half second
        ASSERT_EQ(room->GetState(), GameMainLayer::kStateGame);
    }
};

// A first start has three parts: the fade-in with an empty floor, the thirty items that appear
// with month 4, and the introduction, which the built-in player taps through.
TEST_F(RoomTest, FirstStartPlacesThirtyItemsSilentlyAndPlaysIntoMonthFour) {
    Open();
    EXPECT_TRUE(room->GetItems().empty());
    // Half a second of fade-in is 30 frames, and one more lets the room set itself up.
    frames(31);
    EXPECT_EQ(record()->m_month, 4);
    ASSERT_EQ(room->GetItems().size(), 30u);
    for (const auto& item : room->GetItems()) {
        EXPECT_TRUE(item->IsStateIdle()) << "placed at once, no jump";
        EXPECT_LT(item->GetType(), 8) << "free items only";
    }
    EXPECT_EQ(SoundsOf("se09"), 0);
    // The opening, the first talk, the month title, the letter and the tutorial each wait for taps.
    AutoPlayer player(1);
    std::vector<int> states;
    // One minute of frames is the limit, so a state that never ends fails the ASSERT below instead
    // of hanging the test.
    for (int i = 0; i < 60 * 60 && room->GetState() != GameMainLayer::kStateGame; ++i) {
        // The state is read once a frame and noted only when it differs from the last one noted,
        // so a long wait counts once.
        if (states.empty() || states.back() != room->GetState()) states.push_back(room->GetState());
        player.Step();
        frames(1);
    }
    ASSERT_EQ(room->GetState(), GameMainLayer::kStateGame);
    // The waiting states in exactly this order, once each, and nothing but their Init states between.
    const std::vector<int> waits = {GameMainLayer::kStateOpening, GameMainLayer::kStateTalk,
                                    GameMainLayer::kStateBeginMonth, GameMainLayer::kStateRemittance,
                                    GameMainLayer::kStateTutorial};
    const std::set<int> inits = {GameMainLayer::kStateWaitFadeIn,     GameMainLayer::kStateInitOpening,
                                 GameMainLayer::kStateInitTalk,       GameMainLayer::kStateInitBeginMonth,
                                 GameMainLayer::kStateInitRemittance, GameMainLayer::kStateInitTutorial};
    std::vector<int> waited;
    for (int s : states) {
        if (std::find(waits.begin(), waits.end(), s) != waits.end())
            waited.push_back(s);
        else
            EXPECT_TRUE(inits.count(s)) << "unexpected state " << s;
    }
    // Equality of the whole list checks order, completeness and that no waiting state was entered
    // a second time.
    EXPECT_EQ(waited, waits);
    EXPECT_EQ(room->GetMaxPoint(), 30);
    EXPECT_EQ(record()->m_money, 10000);
    EXPECT_EQ(room->GetStatusBar()->GetMoneyShown(), 10000) << "counted up before free play";
}

// Each case sets the money and collects the types that come up. With 100 only types 8 and 9 are
// affordable, 199 adds type 10, and 5000 allows all ten.
TEST_F(RoomTest, BoughtItemsAreDrawnAmongWhatTheMoneyAffords) {
    ResumeAt(5);
    struct Case {
        int money;
        std::set<int> allowed;
    } cases[] = {
        {0, {}}, {90, {}}, {100, {8, 9}}, {199, {8, 9, 10}}, {5000, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17}}};
    for (const Case& c : cases) {
        record()->m_money = c.money;
        std::set<int> seen;
        // Repeated draws collect the whole range of types, so a missing type is noticed as well as
        // one that costs too much.
        for (int i = 0; i < 400; ++i) {
            // A negative number means that nothing is affordable, which is why the set stays empty
            // for 0 and for 90.
            int no = room->GetRandomNonFreeItemNo();
            if (no >= 0) seen.insert(no);
        }
        EXPECT_EQ(seen, c.allowed) << "money " << c.money;
    }
}

TEST_F(RoomTest, SpawnsFollowTheDrawnIntervalAndOnlyInFreePlay) {
    ResumeAt(5);
    size_t before = room->GetItems().size();
    EXPECT_FLOAT_EQ(room->GetSpawnInterval(), 3.0f) << "the first interval";
    // The frames run by ResumeAt() may already have counted towards the first spawn, so the timer
    // starts again from zero.
    room->GetSpawnTime().m_time = 0;
    // 178 frames are just under the 3 seconds and 182 just over, which leaves two frames of slack
    // on each side for summed frame times.
    frames(3 * 60 - 2);
    EXPECT_EQ(room->GetItems().size(), before);
    frames(4);
    EXPECT_EQ(room->GetItems().size(), before + 1);
    EXPECT_EQ(SoundsOf("se09"), 1);
    float next = room->GetSpawnInterval();
    // Later intervals are whole seconds from 3 to 15.
    EXPECT_TRUE(next >= 3 && next <= 15 && next == std::floor(next)) << next;
    // Only in free play: with the menu open, a whole minute spawns nothing.
    room->MainButtonNodeDelegatePushButton(3);
    frames(2);
    ASSERT_NE(room->GetState(), GameMainLayer::kStateGame);
    const size_t inMenu = room->GetItems().size();
    // One minute holds at least four intervals of the longest length, 15 s, so a timer that still
    // ran behind the menu would show.
    frames(60 * 60);
    EXPECT_EQ(room->GetItems().size(), inMenu) << "no spawn outside free play";
    EXPECT_EQ(SoundsOf("se09"), 1);
}

// The catch-up is complete when Open() returns: no frame runs before the checks. The floor stops
// filling at thirty items however long the absence was.
TEST_F(RoomTest, AnHourAwayCatchesUpToThirtyItemsSilently) {
    record()->m_month = 6;
    record()->m_money = 20000;
    record()->m_timePause = int32_t(kNow - 3600);
    Open();
    EXPECT_EQ(room->GetItems().size(), 30u);
    for (const auto& item : room->GetItems())
        EXPECT_TRUE(item->IsStateIdle());
    EXPECT_EQ(SoundsOf("se09"), 0);
    EXPECT_LT(record()->m_money, 20000) << "some of them were bought";
    // The status bar has to take over the new amount directly. Spending during the catch-up must
    // not start its counting animation.
    EXPECT_TRUE(room->GetStatusBar()->IsStateIdle()) << "the money changed without counting";
    EXPECT_EQ(room->GetStatusBar()->GetMoneyShown(), record()->m_money);
}

// At (120, 300) items 0 and 1 are both 20 away and the earlier one wins. At (125, 300) the
// distances are 25 and 15, so item 1 is nearer. The limit itself is outside: 31.9 still hits, 32
// doesn't.
TEST_F(RoomTest, TheNearestIdleItemWithin32PointsIsPickedAndTiesGoToTheEarlierOne) {
    ResumeAt(5, {{0, {100, 300}}, {1, {140, 300}}, {2, {250, 300}}});
    const auto& items = room->GetItems();
    struct Case {
        engine::Vec2 touch;
        int expected; // index into the items, -1 none
    } cases[] = {{{120, 300}, 0},  {{125, 300}, 1}, {{100, 331.9f}, 0}, {{100, 332}, -1},
                 {{250, 268}, -1}, {{250, 269}, 2}, {{190, 300}, -1}};
    for (const Case& c : cases) {
        ItemInfoBase* got = room->GetTapItemInfo(c.touch, nullptr);
        ItemInfoBase* want = c.expected < 0 ? nullptr : items[size_t(c.expected)].get();
        EXPECT_EQ(got, want) << c.touch.x << "," << c.touch.y;
    }
}

TEST_F(RoomTest, ABoxNeedsTwoTouchesAndMarksTheFirstOpenedBox) {
    ResumeAt(5, {{14, {100, 300}}});
    ItemInfoBase* box = room->GetItems()[0].get();
    ASSERT_TRUE(box->IsBox());
    // Press and release each get a frame, because queued touches are handled when the next frame
    // runs.
    auto tap = [&](int id) {
        engine::Director::shared()->queueTouches(engine::TouchPhase::Began, {{id, {100, 300}}});
        frames(1);
        engine::Director::shared()->queueTouches(engine::TouchPhase::Ended, {{id, {100, 300}}});
        frames(1);
    };
    tap(1);
    EXPECT_FALSE(box->IsBox());
    EXPECT_TRUE(box->IsStateIdle());
    // Opening the box is recorded at once, while the item still lies idle on the floor.
    EXPECT_EQ(record()->GetItemState(19), 1);
    EXPECT_EQ(SoundsOf("se07"), 1);
    tap(2);
    EXPECT_FALSE(box->IsStateIdle()) << "the second touch picks it up";
    EXPECT_EQ(SoundsOf("se06"), 1);
}

// The finger goes down on an empty spot while the pop-up is closing and stays down. Once free play
// is back, moving it over the item must pick that item up, with no new press.
TEST_F(RoomTest, ATouchBegunWhileAPopUpClosesIsCapturedAndSwipesOnInFreePlay) {
    struct Case {
        int button;
        int popupState;
    } cases[] = {{1, GameMainLayer::kStateAlbum}, {3, GameMainLayer::kStateMenu}};
    for (const Case& c : cases) {
        // Each case starts from a fresh room. The reference is dropped first, then the director's
        // scene, and the record is cleared before ResumeAt() fills it again.
        room.reset();
        engine::Director::shared()->reset();
        ResetRecord();
        ResumeAt(5, {{0, {100, 300}}});
        room->MainButtonNodeDelegatePushButton(c.button);
        frames(1);
        ASSERT_EQ(room->GetState(), c.popupState);
        // Button 2 closes the pop-up and is pushed only once it has faded in fully. The wait gives
        // up after two seconds.
        for (int i = 0; i < 120 && room->GetMainButton()->GetButton(2)->getOpacity() != 255; ++i)
            frames(1);
        room->MainButtonNodeDelegatePushButton(2);
        frames(1);
        engine::Director::shared()->queueTouches(engine::TouchPhase::Began, {{1, {20, 440}}});
        frames(1);
        // Leaves the loop in the first frame of free play. If the limit of 120 frames is reached,
        // the ASSERT below reports it.
        for (int i = 0; i < 120 && room->GetState() != GameMainLayer::kStateGame; ++i)
            frames(1);
        ASSERT_EQ(room->GetState(), GameMainLayer::kStateGame) << "the pop-up has closed";
        engine::Director::shared()->queueTouches(engine::TouchPhase::Moved, {{1, {100, 300}}});
        frames(1);
        EXPECT_FALSE(room->GetItems()[0]->IsStateIdle()) << "button " << c.button;
        engine::Director::shared()->queueTouches(engine::TouchPhase::Ended, {{1, {100, 300}}});
        frames(1);
    }
}

// Month 4 needs 30 points. With 29 on record, the picked item fills the month, but its point
// counts only when it arrives. Until then the month runs on with picking blocked, so that no
// further item can be taken on top.
TEST_F(RoomTest, TheItemThatFillsTheMonthBlocksPickUpsAndTheMonthEndsOnceItArrives) {
    ResumeAt(4, {{0, {100, 300}}, {1, {250, 300}}});
    // Set after the room is running, so the next item that arrives is the last one needed.
    record()->m_point = 29;
    room->GetItem(room->GetItems()[0].get(), nullptr);
    EXPECT_FALSE(room->IsEnableTapItem());
    EXPECT_EQ(room->GetTapItemInfo({250, 300}, nullptr), nullptr);
    frames(20); // in flight
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateGame);
    // A third of a second into the flight the point hasn't been added yet.
    EXPECT_EQ(record()->m_point, 29);
    int frame = 0;
    while (room->GetState() == GameMainLayer::kStateGame && frame < 200) {
        frames(1);
        ++frame;
    }
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateInitEndMonth);
    // The 70 frames have to cover the rest of the flight and up to 60 frames until the next check
    // for a full month.
    EXPECT_LE(frame, 70) << "checked at most a second apart";
    // The end of the month plays out over several states, so the change is awaited for up to five
    // seconds.
    for (int i = 0; i < 300 && record()->m_month == 4; ++i)
        frames(1);
    EXPECT_EQ(record()->m_month, 5) << "the month ended";
    EXPECT_EQ(record()->m_point, 0);
    EXPECT_EQ(room->GetItems().size(), 1u) << "the other item stays for the next month";
}

// The same steps run in each month: half the points, then one item picked up and 30 frames. Only
// in month 8 does this set a bonus, of type 1 or 2.
TEST_F(RoomTest, NoBonusIsOfferedBeforeMonthEight) {
    for (int month : {4, 5, 6, 7, 8}) {
        room.reset();
        engine::Director::shared()->reset();
        ResetRecord();
        ResumeAt(month, {{0, {100, 300}}});
        // Taken from the room because the number of points needed belongs to the month.
        record()->m_point = room->GetMaxPoint() / 2;
        room->GetItem(room->GetItems()[0].get(), nullptr);
        frames(30);
        if (month < 8)
            EXPECT_EQ(record()->m_bonusType, 0) << "month " << month;
        else
            EXPECT_TRUE(record()->m_bonusType == 1 || record()->m_bonusType == 2) << record()->m_bonusType;
    }
}

// One room goes through the months, so every call has to both add newcomers and remove those whose
// time is over. From month 11 to 12 visitor 5 leaves while 6 stays, and month 0 clears the list.
TEST_F(RoomTest, VisitorsFollowTheMonth) {
    ResumeAt(4);
    struct Case {
        int month;
        std::vector<int> visitors;
    } cases[] = {{4, {}},
                 {5, {0}},
                 {7, {0, 1, 2}},
                 {11, {0, 1, 2, 3, 4, 5, 6}},
                 {12, {0, 1, 2, 3, 4, 6}},
                 {1, {0, 1, 2, 3, 4, 6}},
                 {2, {0, 1, 2, 3, 4, 6, 8}},
                 {3, {0, 1, 2, 3, 4, 6, 8}},
                 {0, {}}};
    for (const Case& c : cases) {
        record()->m_month = c.month;
        room->UpdateEventCharInfo();
        std::vector<int> got;
        for (const auto& v : room->GetVisitors())
            got.push_back(v->GetCharNo());
        // Only who is there matters, not the order in which the room keeps them.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.visitors) << "month " << c.month;
    }
    EXPECT_EQ(record()->GetCharState(5), 1) << "the visitor who left stays obtained";
}

TEST_F(RoomTest, AVisitorThatStaysKeepsItsPlace) {
    ResumeAt(6);
    EventCharInfo* first = room->GetVisitors().at(0).get();
    record()->m_month = 7;
    room->UpdateEventCharInfo();
    // The same object has to remain, not a new one for the same character, which would start from
    // a new place. Month 7 adds visitors 1 and 2 beside it.
    EXPECT_EQ(room->GetVisitors().at(0).get(), first);
}

TEST_F(RoomTest, LowerOnTheScreenDrawsInFrontAndMovingItemsInFrontOfAll) {
    ResumeAt(9, {{0, {60, 350}}, {1, {250, 200}}, {2, {120, 160}}, {3, {200, 300}}});
    ASSERT_FALSE(room->GetVisitors().empty()) << "month 9 has visitors to sort among";
    room->SpawnItemInfo(4, false); // jumps in: still landing
    const ItemInfoBase* landing = room->GetItems().back().get();
    ASSERT_FALSE(landing->IsStateIdle());
    // Called directly instead of running a frame, so the new item is certain to be still in its
    // jump.
    room->UpdateItemInfoZOrder();
    const auto& drawn = room->GetCharBatch()->getChildren();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), landing->GetSprite()) << "a landing item is drawn in front of everything";
    std::vector<const engine::Sprite*> itemSprites;
    // Filled in the order of the room's items, so a position in this list is also the item's index
    // there. The key below relies on that.
    for (const auto& item : room->GetItems())
        itemSprites.push_back(item->GetSprite());
    // The rest by their lower edge on screen: an idle item's is its y from the top plus half its
    // 64-point picture, a visitor's its feet.
    float last = -1e9f;
    for (engine::Node* child : drawn) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite == landing->GetSprite()) continue;
        auto it = std::find(itemSprites.begin(), itemSprites.end(), sprite);
        // An idle item at y = 160 has the key 480 - 160 + 32 = 352 and one at y = 350 has 162, so
        // the first is drawn later and in front. A visitor's position is already at its feet and
        // needs no 32.
        float key = it != itemSprites.end()
                        ? (480 - room->GetItems()[size_t(it - itemSprites.begin())]->GetPosition().y) + 32
                        : 480 - sprite->getPosition().y;
        EXPECT_GE(key, last) << "drawing order follows the height on screen";
        last = key;
    }
}

TEST_F(RoomTest, TheRoomsBubbleNeverRepeatsTheLastNumber) {
    ResumeAt(5);
    // Every 30 seconds of free play, counted by the room's own tick: the frames between two bubbles.
    auto framesUntilNextBubble = [&] {
        const int before = room->GetLastSerifNo();
        int n = 0;
        while (room->GetLastSerifNo() == before && n < 40 * 60) {
            frames(1);
            ++n;
        }
        return n;
    };
    // Only an upper limit: part of the first 30 seconds may have passed in ResumeAt().
    EXPECT_LE(framesUntilNextBubble(), 30 * 60 + 1) << "the first bubble within 30 seconds of free play";
    const int between = framesUntilNextBubble();
    // From one bubble to the next the full 30 seconds apply, with one frame either way for summed
    // frame times.
    EXPECT_GE(between, 30 * 60 - 1);
    EXPECT_LE(between, 30 * 60 + 1);
    std::set<int> seen;
    int last = -1;
    for (int i = 0; i < 300; ++i) {
        // 31 seconds in one step go past the interval, so each call brings a new bubble.
        room->tickSerif(31); // the texts are missing here, so each bubble ends at once
        int no = room->GetLastSerifNo();
        ASSERT_NE(no, last);
        ASSERT_GE(no, 0);
        ASSERT_LT(no, 22);
        seen.insert(no);
        last = no;
    }
    // All numbers from 0 to 21 must come up, so avoiding the last one doesn't shut any of them out
    // for good.
    EXPECT_EQ(seen.size(), 22u);
}

// The order of the cases matters: filling the floor isn't undone, so the case with a full floor
// comes last.
TEST_F(RoomTest, TheReminderIsScheduledOnlyWithTheNoticeOnAndRoomOnTheFloor) {
    host.Strings({{"NoticeText", "Your room misses you"}});
    ResumeAt(5);
    struct Case {
        bool notice;
        bool full;
        bool scheduled;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        record()->m_isNotice = c.notice;
        // Adds silent free items until the room itself reports that no more fit.
        while (c.full && room->IsEnableSpawnItem())
            room->SpawnItemInfo(0, true);
        // Forgets the calls made so far, so that only those of EnterBackground() are counted.
        host.Clear();
        room->EnterBackground();
        auto calls = host.CallsTo("SetNoticeInterval");
        // Leaving first sends an interval of 0 without a text, in all cases. A second call with
        // 600 and the text follows only when a reminder is due.
        ASSERT_EQ(calls.size(), c.scheduled ? 2u : 1u);
        EXPECT_EQ(calls[0].args[0].intValue, 0);
        EXPECT_EQ(calls[0].args[1].text, std::nullopt) << "first the old reminder is cancelled";
        if (c.scheduled) {
            EXPECT_EQ(calls[1].args[0].intValue, 600);
            EXPECT_EQ(calls[1].args[1].text, "Your room misses you");
        }
    }
}

TEST_F(RoomTest, SavedOnTheBackgroundAndResumedWithTheItemsInPlace) {
    ResumeAt(8, {{0, {100.7f, 300.2f}}, {15, {200, 250}}});
    record()->m_money = 4321;
    room->SpawnItemInfo(1, false); // still jumping in when the game leaves: saved where it lands
    const engine::Vec2 lands = room->GetItems().back()->GetRestPosition();
    ASSERT_NE(lands, room->GetItems().back()->GetPosition()) << "still on its way";
    room->EnterBackground();
    EXPECT_EQ(record()->m_timePause, int32_t(kNow));
    // Everything held in memory is dropped in turn: the room, the director's scene, the record and
    // the shared store. What Load() brings back must therefore come from what EnterBackground()
    // stored.
    room.reset();
    engine::Director::shared()->reset();
    ResetRecord();
    engine::KeyValueStore::purgeShared();
    record()->Load();
    EXPECT_EQ(record()->m_month, 8);
    EXPECT_EQ(record()->m_money, 4321);
    ASSERT_EQ(record()->GetSaveItemInfoCount(), 3);
    // The shortest interval between spawns is 3 seconds, so 2 seconds away add nothing to the
    // three saved items.
    GameClock::Advance(2); // not long enough for a spawn
    Open();
    ASSERT_EQ(room->GetItems().size(), 3u);
    EXPECT_EQ(room->GetItems()[0]->GetPosition(), engine::Vec2(100, 300)) << "whole points come back";
    EXPECT_EQ(room->GetItems()[1]->GetType(), 15);
    EXPECT_TRUE(room->GetItems()[1]->IsBox()) << "a box comes back closed";
    EXPECT_EQ(room->GetItems()[2]->GetType(), 1);
    // Positions are saved as whole numbers with the fraction cut off, so the landing place is cut
    // in the same way before comparing.
    EXPECT_EQ(room->GetItems()[2]->GetPosition(), engine::Vec2(float(int(lands.x)), float(int(lands.y))));
    EXPECT_TRUE(room->GetItems()[2]->IsStateIdle()) << "landed";
}

// The text is put together in two steps: the app's id goes into the address format, and the result
// goes into the share text.
TEST_F(RoomTest, TheShareButtonHandsAScreenshotAndTheShareTextToTheHost) {
    host.Strings({{"TweetText", "My room in Pennow! %s"},
                  {"AppURLFormatGoogle", "https://store.example/app?id=%s"},
                  {"AppID", "jp.example.pennow"}});
    host.AnswerVoid("SendShareText");
    ResumeAt(5);
    engine::Vec2 share = room->GetShareButton()->getPosition();
    engine::Director::shared()->queueTouches(engine::TouchPhase::Began, {{1, share}});
    frames(1);
    // The press only dims the button. The text and the picture are handed over after the release.
    EXPECT_EQ(room->GetShareButton()->getColor(), engine::Color3B(128, 128, 128));
    engine::Director::shared()->queueTouches(engine::TouchPhase::Ended, {{1, share}});
    frames(2);
    EXPECT_EQ(room->GetState(), GameMainLayer::kStateGame);
    auto calls = host.CallsTo("SendShareText");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0].text, "My room in Pennow! https://store.example/app?id=jp.example.pennow");
    std::string path = (dataDir() / "ScreenShot.png").string();
    EXPECT_EQ(calls[0].args[1].text, path);
    EXPECT_TRUE(std::filesystem::exists(path));
    // The button must be back in view and undimmed once the picture has been handed over.
    EXPECT_TRUE(room->GetShareButton()->isVisible());
    EXPECT_EQ(room->GetShareButton()->getColor(), engine::Color3B::white());
    // The picture is deleted with the room, so every holder has to let go first: the test's
    // reference, the director with its scene, and the autorelease pool.
    room.reset();
    engine::Director::shared()->reset();
    engine::AutoreleasePool::shared().drain();
    EXPECT_FALSE(std::filesystem::exists(path)) << "the room takes its screenshot away with it";
}

// The record after a run of the built-in player from a first start.
struct RunResult {
    int month, point, money;
    size_t items;
    uint64_t taps;
    // Compares all the fields, so a replay that differs only in the number of taps is noticed too.
    bool operator==(const RunResult&) const = default;
};

class AutoPlayTest : public RoomTest {
protected:
    // Starts over completely so that two runs share nothing but their seeds. The game's generator
    // is seeded before Open(), since opening the room may already draw from it, and the player is
    // created anew with its own seed.
    RunResult Play(long gameSeed, uint32_t playerSeed, int frameCount) {
        room.reset();
        engine::Director::shared()->reset();
        ResetRecord();
        GameRandom::Seed(gameSeed);
        Open();
        AutoPlayer player(playerSeed);
        for (int i = 0; i < frameCount; ++i) {
            player.Step();
            frames(1);
        }
        return {record()->m_month, record()->m_point, record()->m_money, room->GetItems().size(),
                player.GetTapCount()};
    }
};

// 5400 frames must carry the game out of month 4, where a first start begins. Running the same
// seeds for the same number of frames must then give an equal result, which fails if something
// outside the seeds influences play.
TEST_F(AutoPlayTest, PlaysThroughMonthsByTouchAndReplaysExactly) {
    RunResult a = Play(3, 11, 60 * 90);
    EXPECT_NE(a.month, 4) << "ninety seconds of play finish the first month";
    EXPECT_GT(a.taps, 30u);
    RunResult b = Play(3, 11, 60 * 90);
    EXPECT_EQ(a, b);
}

} // namespace
