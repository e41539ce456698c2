// The player's room: the one scene layer of the game proper. It builds the room, keeps the items
// on the floor and the visiting characters, and runs the state machine that strings a play-through
// together: opening, each month's talk, title, remittance and free play, the month's end, the
// pop-ups, sharing and the ending. It saves the game record when the app leaves and resumes it.
#pragma once

#include "commonlib/ForwardedTouches.h"
#include "commonlib/LayerBase.h"
#include "commonlib/TimeCountUtil.h"
#include "engine/nodes/Scene.h"
#include "game/common/MainButtonNodeDelegate.h"
#include "game/main/FloorDepthOrder.h"
#include "game/main/ItemInfoDelegate.h"
#include "game/story/TalkNodeDelegate.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class SpriteBatchNode;
} // namespace engine

class CSettings;
class ItemInfoBase;
class EventCharInfo;
class StatusBarNode;
class MainButtonNode;
class MainCharNode;
class BackTVNode;
class OpeningNode;
class TalkNode;
class EndingNode4;
class SerifNodeInGame;
class BeginMonthNode;
class EndMonthNode;
class RemittanceNode;
class TutorialNode;
class MenuNode;
class AlbumNode;
class MyIconAdNode;

class GameMainLayer : public LayerBase,
                      public ItemInfoDelegate,
                      public MainButtonNodeDelegate,
                      public TalkNodeDelegate {
public:
    enum State {
        kStateNone = 0,
        kStateWaitFadeIn = 1,
        kStateInitOpening = 2,
        kStateOpening = 3,
        kStateGame = 4,
        kStateInitTalk = 5,
        kStateTalk = 6,
        kStateInitBeginMonth = 7,
        kStateBeginMonth = 8,
        kStateInitRemittance = 9,
        kStateRemittance = 10,
        kStateInitTutorial = 11,
        kStateTutorial = 12,
        kStateInitEndMonth = 13,
        kStateEndMonth = 14,
        kStateInitMenu = 15,
        kStateMenu = 16,
        kStateInitAlbum = 17,
        kStateAlbum = 18,
        kStateInitShare = 19,
        kStateInitEnding = 21,
        kStateEnding = 22,
    };

    static GameMainLayer* create() { return engine::createAutoreleased<GameMainLayer>(); }
    static engine::Scene* scene();
    GameMainLayer();
    ~GameMainLayer() override;

    bool init() override;
    void update(float dt) override { tick(dt); }
    void tick(float dt) override;

    void touchesBegan(engine::TouchSet* touches, engine::Event* event) override;
    void touchesMoved(engine::TouchSet* touches, engine::Event* event) override;
    void touchesEnded(engine::TouchSet* touches, engine::Event* event) override;
    // Releases the share button, the main buttons, the tap buttons, the pop-ups' presses and the
    // items' touch without firing any of them.
    void touchesCancelled(engine::TouchSet* touches, engine::Event* event) override;
    void EnterBackground() override;
    void EnterForeground() override;

    void ItemInfoDelegateEndDestroy(ItemInfoBase* item) override;
    void MainButtonNodeDelegatePushButton(int button) override;
    void TalkNodeDelegateFinishFadeOut() override;

    void Save();
    // What Save writes as the record's game state, by where the room is now.
    int GetSavedGameState() const;
    void Load();
    void UpdateStatusBar(bool animate);
    void UpdateMaxCount();
    void tickEventCharInfo(float dt);

    // Room upkeep.
    void UpdateEventCharInfo();
    void UpdateItemInfoZOrder();
    void tickSerif(float dt);
    void tickAdView(float dt);
    void ShowIconAdView(bool show);
    void UpdateNoticeInfo();

    // Items.
    void SpawnItemInfo(int type, bool isSilent);
    bool IsEnableSpawnItem() const;
    int GetRandomNonFreeItemNo() const;
    bool tickSpawnItem(float dt);
    void tickItemInfo(float dt);
    ItemInfoBase* GetTapItemInfo(engine::Vec2 location, engine::Touch* touch);
    void GetItem(ItemInfoBase* item, engine::Touch* touch);
    void ResumeItemState();
    bool IsAllItemStateIdle() const;

    // What the room shows, for tests and the built-in player.
    int GetState() const { return m_state; }
    int GetSubState() const { return m_subState; }
    int GetMaxPoint() const { return m_maxPoint; }
    bool IsEnableTapItem() const { return m_isEnableTapItem; }
    int GetLastSerifNo() const { return m_lastSerifNo; }
    const std::vector<engine::RefPtr<ItemInfoBase>>& GetItems() const { return m_itemInfoArray; }
    const std::vector<engine::RefPtr<EventCharInfo>>& GetVisitors() const { return m_eventCharInfoArray; }
    StatusBarNode* GetStatusBar() const { return m_statusBar; }
    MainButtonNode* GetMainButton() const { return m_mainButton; }
    MainCharNode* GetMainChar() const { return m_mainChar; }
    OpeningNode* GetOpening() const { return m_opening; }
    TalkNode* GetTalk() const { return m_talk; }
    bool IsOpening() const { return m_isOpening != 0; }
    engine::Sprite* GetShareButton() const { return m_shareButton; }
    MyIconAdNode* GetIconAdNode() const { return m_iconAdNode; }
    int GetIconAdViewId() const { return m_iconAdViewId; }
    engine::SpriteBatchNode* GetCharBatch() const { return m_batchChar; }
    MenuNode* GetMenu() const { return m_menu; }
    AlbumNode* GetAlbum() const { return m_album; }
    TimeCountUtil& GetSpawnTime() { return *m_spawnTime; }
    float GetSpawnInterval() const { return m_spawnInterval; }

    // The ending's last page (tag 93), while it is there.
    EndingNode4* GetLastPage() const;
    bool IsResumeEndingWait() const { return m_isResumeEndingWait; }
    // At most this many ticks rebuild a resumed last page within one frame.
    static constexpr int kMaxLastPageTicks = 64;
    // Ticks the page until it waits for input, at most kMaxLastPageTicks times; the ticks used.
    static int TickLastPageFast(EndingNode4* page, float dt);

    // The layer most recently built, while it exists (for the built-in player).
    static GameMainLayer* Current();

private:
    // Shared by the layer's files (GameMainLayer*.cpp): the floor's capacity, the share button's
    // look on line and off line, the tags of the ending's presentations.
    static constexpr int kMaxItems = 30;
    static constexpr uint8_t kShareOpacityOnline = 255, kShareOpacityOffline = 76;
    static constexpr int kTagEnding1 = 90, kTagEnding2 = 91, kTagEnding3 = 92, kTagEnding4 = 93;

    void tickStateWaitFadeIn(float dt);
    void tickStateInitOpening(float dt);
    void tickStateOpening(float dt);
    void tickStateGame(float dt);
    void tickStateInitTalk(float dt);
    void tickStateTalk(float dt);
    void tickStateInitBeginMonth(float dt);
    void tickStateBeginMonth(float dt);
    void tickStateInitRemittance(float dt);
    void tickStateRemittance(float dt);
    void tickStateInitTutorial(float dt);
    void tickStateTutorial(float dt);
    void tickStateInitEndMonth(float dt);
    void tickStateEndMonth(float dt);
    void tickStateInitMenu(float dt);
    void tickStateMenu(float dt);
    void tickStateInitAlbum(float dt);
    void tickStateAlbum(float dt);
    void tickStateInitShare(float dt);
    void tickStateInitEnding(float dt);
    void tickStateEnding(float dt);

    void TouchesBeganStateGame(engine::TouchSet* touches);
    void TouchesMovedStateGame(engine::TouchSet* touches);
    void TouchesEndedStateGame(engine::TouchSet* touches);
    bool IsLastPageWaiting() const;
    void TouchesBeganStatePopup(engine::TouchSet* touches);
    void TouchesMovedStatePopup(engine::TouchSet* touches);
    void TouchesEndedStatePopup(engine::TouchSet* touches);

    // The layer's own touch handlers of one state, as a target beside the nodes it forwards to.
    // Its presses are cancelled by touchesCancelled itself.
    class OwnTouches final : public ForwardedTouches {
    public:
        using Handler = void (GameMainLayer::*)(engine::TouchSet*);
        OwnTouches(GameMainLayer* layer, Handler began, Handler moved, Handler ended)
            : m_layer(layer), m_began(began), m_moved(moved), m_ended(ended) {}
        void TouchesBegan(engine::TouchSet* touches) override { (m_layer->*m_began)(touches); }
        void TouchesMoved(engine::TouchSet* touches) override { (m_layer->*m_moved)(touches); }
        void TouchesEnded(engine::TouchSet* touches) override { (m_layer->*m_ended)(touches); }
        void TouchesCancelled(engine::TouchSet*) override {}

    private:
        GameMainLayer* m_layer;
        Handler m_began, m_moved, m_ended;
    };
    // At most four take one state's touches (the ending's talk and three presentations).
    using TouchTargets = std::array<ForwardedTouches*, 4>;
    TouchTargets GetTouchTargets();
    ForwardedTouches* GetEndingTouches(int tag) const;
    void ForwardTouches(engine::TouchSet* touches, void (ForwardedTouches::*phase)(engine::TouchSet*));
    OwnTouches m_gameTouches{this, &GameMainLayer::TouchesBeganStateGame,
                             &GameMainLayer::TouchesMovedStateGame, &GameMainLayer::TouchesEndedStateGame};
    OwnTouches m_popupTouches{this, &GameMainLayer::TouchesBeganStatePopup,
                              &GameMainLayer::TouchesMovedStatePopup, &GameMainLayer::TouchesEndedStatePopup};

    engine::Sprite* AddEndingCover(int tag);
    bool tickEndingCover(float dt, int tag, bool in);
    void AddEndingNode(engine::Node* node, int tag);
    void RemoveTalk();
    void ResetForNewPlayThrough();

    void PayPendingBonus();
    void ClosePopup();
    void ClosePopupEnd();
    int MonthIndex() const;
    void RemoveAllItems();

    CSettings* m_settings = nullptr;
    engine::SpriteBatchNode* m_batchMain = nullptr;
    engine::SpriteBatchNode* m_batchChar = nullptr;
    engine::Sprite* m_talkBackdrop = nullptr;
    engine::Sprite* m_shareButton = nullptr;
    engine::Sprite* m_pushSprite = nullptr;
    StatusBarNode* m_statusBar = nullptr;
    MainButtonNode* m_mainButton = nullptr;
    MainCharNode* m_mainChar = nullptr;
    BackTVNode* m_backTV = nullptr;
    OpeningNode* m_opening = nullptr;
    TalkNode* m_talk = nullptr;
    BeginMonthNode* m_beginMonth = nullptr;
    EndMonthNode* m_endMonth = nullptr;
    RemittanceNode* m_remittance = nullptr;
    std::unique_ptr<TimeCountUtil> m_spawnTime;
    SerifNodeInGame* m_serif = nullptr;
    TutorialNode* m_tutorial = nullptr;
    MenuNode* m_menu = nullptr;
    AlbumNode* m_album = nullptr;
    std::vector<engine::RefPtr<ItemInfoBase>> m_itemInfoArray;
    std::vector<engine::RefPtr<EventCharInfo>> m_eventCharInfoArray;
    FloorDepthOrder m_floorDepth;
    std::string m_screenShotName;
    bool m_isInitPopup = false;
    bool m_isEnableTapItem = true;
    bool m_isResumeEndingWait = false;
    bool m_isTalkSequence = false;
    int m_state = kStateNone;
    int m_subState = 0;
    int m_isOpening = 0;
    int m_maxPoint = 30;
    MyIconAdNode* m_iconAdNode = nullptr;
    int m_iconAdViewId = 0;
    int m_lastSerifNo = -1;
    float m_spawnInterval = 3.0f;
    float m_waitTime = 0;
    float m_serifTime = 0;
    float m_checkEndMonthTime = 0;
    float m_adViewTime = 0;
};
