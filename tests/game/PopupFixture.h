// The room in free play with its pop-ups: a resumed record, touches through the real input path
// (the director's queue, so the album's scroll view gets them too), frames stepped at 1/60 s, and
// a kill that drops the process and starts again from what the store holds.
#pragma once

#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/services/KeyValueStore.h"
#include "game/CSettings.h"
#include "game/main/GameMainLayer.h"
#include "game/common/MainButtonNode.h"
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <functional>

class PopupRoomTest : public GameTest {
protected:
    static constexpr int64_t kNow = 1800000000;
    static constexpr int kTouchId = 5;
    // The main buttons, in design coordinates.
    static constexpr engine::Vec2 kAlbumButton{56, 86};
    static constexpr engine::Vec2 kCloseButton{160, 86};
    static constexpr engine::Vec2 kMenuButton{264, 86};

    void SetUp() override {
        GameTest::SetUp();
        GameClock::SetSimulated(kNow);
        GameRandom::Seed(3);
        host.AnswerVoid("PlayEffectAsync");
        host.AnswerVoid("SetNoticeInterval");
        host.AnswerVoid("OpenURL");
        host.AnswerVoid("ShowMyAppWebView");
        host.AnswerVoid("ShowAdView");
        host.Strings({});
        record()->Load(); // a first launch on the fresh data directory
        ResetRecord();
    }
    void TearDown() override {
        Close();
        GameTest::TearDown();
        ResetRecord();
        GameClock::UseSystem();
    }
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
    // Free play of `month` with no time away.
    void ResumeAt(int month, int money = 0) {
        record()->m_month = month;
        record()->m_money = money;
        record()->m_timePause = int32_t(kNow);
        Open();
        frames(40); // WaitFadeIn's half second
        ASSERT_EQ(room->GetState(), GameMainLayer::kStateGame);
    }
    // The process dies: nothing more is saved; the next start reads what the store holds.
    void KillAndRestart() {
        Close();
        ResetRecord();
        engine::KeyValueStore::purgeShared();
        record()->Load();
        Open();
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
    int SoundsOf(const char* cue) const {
        int n = 0;
        for (const HostCall& c : host.CallsTo("PlayEffectAsync"))
            n += c.args[1].text == std::string(cue) + ".ogg";
        return n;
    }
    // The main buttons' opacities: album, close, menu.
    std::vector<int> ButtonOpacities() const {
        std::vector<int> out;
        for (int b = 1; b <= 3; ++b)
            out.push_back(room->GetMainButton()->GetButton(b)->getOpacity());
        return out;
    }

    engine::RefPtr<GameMainLayer> room;
};
