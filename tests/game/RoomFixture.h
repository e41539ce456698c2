// The room as the process runs it: a first launch on a fresh data directory at a simulated time,
// the room opened and closed through the director, a kill that drops the process and starts again
// from what the store holds, and the built-in player stepping frames. PopupRoomTest adds the room
// in free play with its pop-ups: touches through the real input path (the director's queue, so the
// album's scroll view gets them too), frames stepped at 1/60 s.
#pragma once

#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/services/KeyValueStore.h"
#include "game/CSettings.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/common/MainButtonNode.h"
#include "game/main/GameMainLayer.h"
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

class RoomFixture : public GameTest {
protected:
    static constexpr int64_t kNow = 1800000000;

    // `playerSeed` seeds the built-in player, `playLimit` is PlayUntil's frame limit.
    explicit RoomFixture(uint32_t playerSeed = 5, int playLimit = 3000)
        : player(playerSeed), m_playLimit(playLimit) {}

    // The clock at kNow, the game's random numbers from `seed`, the host answering `answered`
    // (and the built texts when `texts`), then a first launch on the fresh data directory.
    void StartRoom(uint32_t seed, std::initializer_list<const char*> answered, bool texts = true) {
        GameTest::SetUp();
        GameClock::SetSimulated(kNow);
        GameRandom::Seed(seed);
        for (const char* method : answered)
            host.AnswerVoid(method);
        if (texts) host.Strings({});
        record()->Load();
        ResetRecord();
    }
    void TearDown() override {
        Close();
        GameTest::TearDown();
        ResetRecord();
        GameClock::UseSystem();
    }
    // What a new process holds before it loads.
    static void ResetRecord() {
        CSettings* s = CSettings::sharedSettings();
        s->m_month = s->m_gameState = s->m_money = s->m_point = s->m_bonusType = 0;
        s->m_moneyCountFrom = s->m_moneyCountTo = s->m_timePause = 0;
        s->m_isNotice = true;
        s->m_settingSound = true;
        s->m_saveItemInfo.clear();
        std::fill(s->m_getItemState.begin(), s->m_getItemState.end(), 0);
        std::fill(s->m_getCharState.begin(), s->m_getCharState.end(), 0);
    }
    static CSettings* record() { return CSettings::sharedSettings(); }

    void Open() {
        engine::Scene* scene = GameMainLayer::scene();
        engine::Director::shared()->runWithScene(scene);
        room = engine::RefPtr<GameMainLayer>(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)));
    }
    void Close() {
        room.reset();
        engine::Director::shared()->reset();
        engine::AutoreleasePool::shared().drain();
    }
    // The process dies: nothing more is saved; the next start reads what the store holds.
    void KillAndRestart() {
        Close();
        ResetRecord();
        engine::KeyValueStore::purgeShared();
        record()->Load();
        Open();
    }
    // Frames with the built-in player tapping the wait buttons, until `done` or the limit (the
    // suite's own when none is given).
    template <class Done> int PlayUntil(Done done, int limit = 0) {
        if (limit <= 0) limit = m_playLimit;
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            player.Step();
            frames(1);
        }
        return -1;
    }
    // How often the sound effect `cue` was played.
    int SoundsOf(const char* cue) const {
        int n = 0;
        for (const HostCall& c : host.CallsTo("PlayEffectAsync"))
            n += c.args[1].text == std::string(cue) + ".ogg";
        return n;
    }

    engine::RefPtr<GameMainLayer> room;
    AutoPlayer player;

private:
    int m_playLimit;
};

class PopupRoomTest : public RoomFixture {
protected:
    using RoomFixture::RoomFixture;

    static constexpr int kTouchId = 5;
    // The main buttons, in design coordinates.
    static constexpr engine::Vec2 kAlbumButton{56, 86};
    static constexpr engine::Vec2 kCloseButton{160, 86};
    static constexpr engine::Vec2 kMenuButton{264, 86};

    void SetUp() override {
        StartRoom(3, {"PlayEffectAsync", "SetNoticeInterval", "OpenURL", "ShowMyAppWebView", "ShowAdView"});
    }
    // Free play of `month` with no time away.
    void ResumeAt(int month, int money = 0) {
        record()->m_month = month;
        record()->m_money = money;
        record()->m_timePause = int32_t(kNow);
        Open();
        frames(40); // WaitFadeIn's half second
        ASSERT_EQ(room->GetState(), GameMainLayer::kStateGame);
    }
    // Every save of the record ends with its copy to external storage.
    size_t Saves() const { return host.CallsTo("CopySaveDataToSDCard").size(); }

    void Touch(engine::TouchPhase phase, engine::Vec2 p) {
        engine::Director::shared()->queueTouches(phase, {{kTouchId, p}});
        frames(1);
    }
    void Press(engine::Vec2 p) { Touch(engine::TouchPhase::Began, p); }
    void Move(engine::Vec2 p) { Touch(engine::TouchPhase::Moved, p); }
    void Release(engine::Vec2 p) { Touch(engine::TouchPhase::Ended, p); }
    void CancelTouch(engine::Vec2 p) { Touch(engine::TouchPhase::Cancelled, p); }
    void Tap(engine::Vec2 p) {
        Press(p);
        Release(p);
    }
    // Frames until `done`; the number of frames it took, or -1 past the limit.
    int Until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            frames(1);
        }
        return done() ? limit : -1;
    }
    // The main buttons' opacities: album, close, menu.
    std::vector<int> ButtonOpacities() const {
        std::vector<int> out;
        for (int b = 1; b <= 3; ++b)
            out.push_back(room->GetMainButton()->GetButton(b)->getOpacity());
        return out;
    }
};
