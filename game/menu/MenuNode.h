// The menu pop-up over the room: the sound and reminder switches, the review page, the maker's app
// list and, when the month's bonus waits here, the bonus to tap. It opens and closes behind a
// full-screen fade. The room forwards its captured touch and ticks it; the node saves the switches
// when it goes, so the room only has to remove it.
// Depends on the engine's sprites and actions, CSettings, BonusGetNode, CoverSwap, MainButtonNode, MyAPI.
#pragma once

#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/common/CoverSwap.h"

#include <vector>

class BonusGetNode;
class MainButtonNode;

class MenuNode : public engine::Node {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitShow = 1,
        kStateShow = 2,
        kStateInitDestroy = 5,
        kStateDestroy = 6,
        kStateInitBonus = 7,
        kStateBonus = 8,
        kStateWaitDelete = 9,
    };

    // The main buttons are borrowed: the room outlives its pop-ups.
    static MenuNode* create(bool hasBonus, MainButtonNode* mainButtons) {
        return engine::createAutoreleased<MenuNode>(hasBonus, mainButtons);
    }
    bool init(bool hasBonus, MainButtonNode* mainButtons) { return Init(hasBonus, mainButtons); }
    bool Init(bool hasBonus, MainButtonNode* mainButtons);

    void tick(float dt);
    bool IsStateIdle() const { return m_state == kStateIdle; }
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }
    // Starts closing.
    void Destroy();

    // The room's captured touch; acted on only while idle.
    void TouchBegan(engine::Touch* touch);
    void TouchMoved(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    // The system took the touch away: let go of any press without firing it.
    void TouchCancel();

    void UpdateButtonState();
    // Saves the record if a switch changed since the last save. Runs when the node enters
    // WaitDelete; the room calls it too when it removes the menu without closing it.
    void SaveChanges();

    int GetState() const { return m_state; }
    bool IsChanged() const { return m_changed; }
    const engine::Sprite* GetCover() const { return m_coverSwap.GetCover(); }
    const engine::Sprite* GetTitle() const { return m_title; }
    const engine::Sprite* GetSoundButton() const { return m_soundButton; }
    const engine::Sprite* GetNoticeRow() const { return m_noticeRow; }
    const engine::Sprite* GetNoticeMark() const { return m_noticeMark; }
    const engine::Sprite* GetReviewRow() const { return m_reviewRow; }
    const engine::Sprite* GetAppListRow() const { return m_appListRow; }
    const engine::Sprite* GetBonus() const { return m_bonus; }
    const engine::Sprite* GetPressedSprite() const { return m_pressed; }
    const BonusGetNode* GetBonusNode() const { return m_bonusNode; }
    const std::vector<engine::Sprite*>& GetScreenSprites() const { return m_screenSprites; }

private:
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    void tickStateInitDestroy(float dt);
    void tickStateDestroy(float dt);
    void tickStateInitBonus(float dt);
    void tickStateBonus(float dt);

    void InitScreen();
    void RemoveScreen();
    engine::Sprite* AddScreenSprite(const engine::Rect& rect, engine::Vec2 posFromTop);
    bool IsHit(const engine::Sprite* sprite, engine::Touch* touch) const;
    void ReleasePressed();

    engine::SpriteBatchNode* m_batchMain = nullptr;
    engine::SpriteBatchNode* m_batchChar = nullptr;
    engine::Sprite* m_soundButton = nullptr;
    engine::Sprite* m_noticeRow = nullptr;
    engine::Sprite* m_noticeMark = nullptr;
    engine::Sprite* m_reviewRow = nullptr;
    engine::Sprite* m_appListRow = nullptr;
    engine::Sprite* m_title = nullptr;
    engine::Sprite* m_pressed = nullptr;
    engine::Sprite* m_bonus = nullptr;
    BonusGetNode* m_bonusNode = nullptr;
    std::vector<engine::Sprite*> m_screenSprites;
    MainButtonNode* m_mainButton = nullptr;
    int m_state = kStateInitShow;
    CoverSwap m_coverSwap;
    bool m_changed = false;
    bool m_hasBonus = false;
};
