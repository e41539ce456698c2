// Scene snapshots of the room at its key moments, from a first start with a fixed seed: the month
// title, the letter, the tutorial, the first free play, the room's bubble and the month's end card.
// Each is compared with tests/snapshots/<name>.txt; see tests/support/SceneSnapshot.h and docs/testing.md.
#include "tests/support/SceneSnapshot.h"

#include "commonlib/GameClock.h"
#include "commonlib/GameRandom.h"
#include "engine/core/Director.h"
#include "game/CSettings.h"
#include "game/album/AlbumNode.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/common/MainButtonNode.h"
#include "game/common/MessageWaitButton.h"
#include "game/main/BeginMonthNode.h"
#include "game/main/EndMonthNode.h"
#include "game/main/GameMainLayer.h"
#include "game/main/ItemInfoBase.h"
#include "game/main/RemittanceNode.h"
#include "game/main/SerifNodeInGame.h"
#include "game/main/TutorialNode.h"
#include "game/menu/MenuNode.h"
#include "game/story/EndingNode4.h"
#include "game/story/OpeningNode.h"
#include "game/story/TalkNode.h"
#include "tests/game/GameFixture.h"
#include <algorithm>
#include <map>

namespace {

constexpr int64_t kNow = 1800000000;

class SceneSnapshotTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameClock::SetSimulated(kNow);
        GameRandom::Seed(5);
        host.AnswerVoid("PlayEffectAsync");
        host.AnswerVoid("SetNoticeInterval");
        // The room's bubbles have a line each; every other text is its key.
        std::map<std::string, std::string> texts;
        for (int series = 0; series <= 22; ++series)
            texts["Serif_" + std::to_string(series) + "_1"] = "Bubble " + std::to_string(series);
        host.Strings(texts);
        CSettings::sharedSettings()->Load();
        CSettings* s = CSettings::sharedSettings();
        s->m_month = s->m_gameState = s->m_money = s->m_point = s->m_bonusType = 0;
        s->m_saveItemInfo.clear();
        // The record is shared by every test of the program: nothing collected before this one.
        std::fill(s->m_getItemState.begin(), s->m_getItemState.end(), 0);
        std::fill(s->m_getCharState.begin(), s->m_getCharState.end(), 0);
    }
    void TearDown() override {
        room.reset();
        engine::Director::shared()->reset();
        engine::AutoreleasePool::shared().drain();
        GameTest::TearDown();
        GameClock::UseSystem();
    }
    template <class T> T* Child() const {
        for (engine::Node* n : room->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    template <class Done> bool PlayUntil(Done done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            player.Step();
            frames(1);
        }
        return done();
    }
    template <class Done> bool WaitUntil(Done done, int limit = 20000) {
        for (int i = 0; i < limit && !done(); ++i)
            frames(1);
        return done();
    }
    std::string Dump() const { return DumpScene(engine::Director::shared()->getRunningScene()); }
    // A wait button under `node` that waits for its tap.
    static bool HasWaitingButton(engine::Node* node) {
        if (auto* b = dynamic_cast<MessageWaitButton*>(node);
            b && b->GetState() == MessageWaitButton::kStateWaitTap)
            return true;
        for (engine::Node* child : node->getChildren())
            if (HasWaitingButton(child)) return true;
        return false;
    }
    void TapButton(int button) {
        engine::Sprite* sprite = room->GetMainButton()->GetButton(button);
        engine::Vec2 at = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
        engine::Director::shared()->queueTouches(engine::TouchPhase::Began, {{1, at}});
        frames(1);
        engine::Director::shared()->queueTouches(engine::TouchPhase::Ended, {{1, at}});
        frames(1);
    }

    engine::RefPtr<GameMainLayer> room;
    AutoPlayer player{8};
};

TEST_F(SceneSnapshotTest, TheFirstMonthsKeyMoments) {
    engine::Scene* scene = GameMainLayer::scene();
    engine::Director::shared()->runWithScene(scene);
    room = engine::RefPtr<GameMainLayer>(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)));

    ASSERT_TRUE(PlayUntil([&] {
        auto* title = Child<BeginMonthNode>();
        return title && title->GetState() == BeginMonthNode::kStateInitHide;
    }));
    ExpectSnapshot("room-title-card", Dump());

    ASSERT_TRUE(PlayUntil([&] {
        auto* letter = Child<RemittanceNode>();
        return letter && letter->GetButton() &&
               letter->GetButton()->GetState() == MessageWaitButton::kStateWaitTap;
    }));
    ExpectSnapshot("room-letter", Dump());

    ASSERT_TRUE(PlayUntil([&] {
        auto* tutorial = Child<TutorialNode>();
        return tutorial && tutorial->GetButton() &&
               tutorial->GetButton()->GetState() == MessageWaitButton::kStateWaitTap;
    }));
    ExpectSnapshot("room-tutorial", Dump());

    ASSERT_TRUE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }));
    frames(1);
    ExpectSnapshot("room-first-free-play", Dump());

    // The room's bubble comes after 30 seconds of free play; untouched, nothing else changes.
    ASSERT_TRUE(WaitUntil([&] { return Child<SerifNodeInGame>() != nullptr; }, 31 * 60 + 5));
    frames(30);
    ExpectSnapshot("room-bubble", Dump());

    // The month's last point: the end card.
    CSettings::sharedSettings()->m_point = room->GetMaxPoint() - 1;
    ItemInfoBase* item = nullptr;
    for (const auto& i : room->GetItems())
        if (i->IsStateIdle() && !i->IsBox() && std::abs(i->GetPosition().x - 160) > 48) item = i.get();
    ASSERT_NE(item, nullptr);
    engine::Vec2 at = item->GetPosition();
    engine::Director::shared()->queueTouches(engine::TouchPhase::Began, {{1, at}});
    frames(1);
    engine::Director::shared()->queueTouches(engine::TouchPhase::Ended, {{1, at}});
    ASSERT_TRUE(WaitUntil(
        [&] {
            auto* end = Child<EndMonthNode>();
            return end && end->GetState() == 3;
        },
        600));
    ExpectSnapshot("room-end-card", Dump());
}

// The story's and the pop-ups' screens: the opening's first text, the first talk's first line,
// the menu and the album idle over the first free play, and the last page of the ending.
TEST_F(SceneSnapshotTest, TheStoryAndThePopUpsKeyMoments) {
    engine::Scene* scene = GameMainLayer::scene();
    engine::Director::shared()->runWithScene(scene);
    room = engine::RefPtr<GameMainLayer>(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)));

    ASSERT_TRUE(WaitUntil([&] {
        auto* opening = Child<OpeningNode>();
        return opening && HasWaitingButton(opening);
    }));
    ExpectSnapshot("opening-first-text", Dump());

    ASSERT_TRUE(PlayUntil([&] {
        auto* talk = Child<TalkNode>();
        return talk && HasWaitingButton(talk);
    }));
    ExpectSnapshot("talk-first-line", Dump());

    ASSERT_TRUE(PlayUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }));
    frames(1);
    TapButton(MainButtonNode::kButtonMenu);
    ASSERT_TRUE(WaitUntil(
        [&] {
            auto* menu = Child<MenuNode>();
            return menu && menu->IsStateIdle() && room->GetState() == GameMainLayer::kStateMenu;
        },
        600));
    frames(1);
    ExpectSnapshot("menu-idle", Dump());
    TapButton(MainButtonNode::kButtonClose);
    ASSERT_TRUE(WaitUntil([&] { return room->GetState() == GameMainLayer::kStateGame; }, 600));

    TapButton(MainButtonNode::kButtonAlbum);
    ASSERT_TRUE(WaitUntil(
        [&] {
            auto* album = Child<AlbumNode>();
            return album && album->IsStateIdle() && room->GetState() == GameMainLayer::kStateAlbum;
        },
        600));
    frames(1);
    ExpectSnapshot("album-idle", Dump());
}

TEST_F(SceneSnapshotTest, TheEndingsLastPage) {
    // A record saved while the last page waited: the page comes back within a frame.
    CSettings* s = CSettings::sharedSettings();
    s->m_gameState = 3;
    s->m_month = 3;
    s->m_timePause = int32_t(kNow);
    engine::Scene* scene = GameMainLayer::scene();
    engine::Director::shared()->runWithScene(scene);
    room = engine::RefPtr<GameMainLayer>(dynamic_cast<GameMainLayer*>(scene->getChildren().at(0)));
    ASSERT_TRUE(WaitUntil(
        [&] {
            auto* page = Child<EndingNode4>();
            return page && page->IsStateWaitInput();
        },
        600));
    frames(40);
    ExpectSnapshot("ending-last-page", Dump());
}

} // namespace
