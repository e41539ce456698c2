// The album screen over the room: the top bar with its title plate and the scrolled grid of what
// the player has collected (AlbumNodeChild in a ScrollViewLocal), opened and closed behind a
// full-screen fade. The room forwards its captured touch and ticks it; the album saves the marks
// the player cleared when it goes, however it goes.
// Depends on the engine's sprites, AlbumNodeChild, ScrollViewLocal, CoverSwap, CSettings.
#pragma once

#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/common/CoverSwap.h"

#include <vector>

class AlbumNodeChild;
class MainButtonNode;
class ScrollViewLocal;

class AlbumNode : public engine::Node {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitShow = 1,
        kStateShow = 2,
        kStateInitDestroy = 5,
        kStateDestroy = 6,
        kStateWaitDelete = 7,
    };

    // The main buttons are borrowed: the room outlives its pop-ups.
    static AlbumNode* create(bool hasBonus, MainButtonNode* mainButtons) {
        return engine::createAutoreleased<AlbumNode>(hasBonus, mainButtons);
    }
    bool init(bool hasBonus, MainButtonNode* mainButtons) { return Init(hasBonus, mainButtons); }
    bool Init(bool hasBonus, MainButtonNode* mainButtons);

    void tick(float dt);
    bool IsStateIdle() const { return m_state == kStateIdle; }
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }
    // Starts closing; the room calls it only while the album is idle.
    void Destroy();

    // The room's captured touch; passed to the content only while idle and uncovered.
    void TouchBegan(engine::Touch* touch);
    void TouchMoved(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    // The system took the touch away: every press is let go without firing.
    void TouchCancel();

    // Off while another pop-up lies over the album: neither the content nor the list takes touches.
    void SetEnableTouch(bool enable);
    // Saves the record if the player cleared a new mark since the last save. Runs when the album
    // enters WaitDelete; the room calls it too when it removes the album without closing it.
    void SaveChanges();

    int GetState() const { return m_state; }
    const engine::Sprite* GetCover() const { return m_coverSwap.GetCover(); }
    const engine::Sprite* GetTitle() const { return m_title; }
    AlbumNodeChild* GetContent() const { return m_content; }
    ScrollViewLocal* GetScrollView() const { return m_scrollView; }

private:
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    void tickStateInitDestroy(float dt);
    void tickStateDestroy(float dt);

    void InitScreen();
    void RemoveScreen();
    // The list scrolls under the player's finger only while nothing else is going on.
    void UpdateScrollTouch();

    engine::SpriteBatchNode* m_batch = nullptr;
    std::vector<engine::Sprite*> m_topBarSprites;
    engine::Sprite* m_title = nullptr;
    ScrollViewLocal* m_scrollView = nullptr;
    AlbumNodeChild* m_content = nullptr;
    MainButtonNode* m_mainButton = nullptr;
    int m_state = kStateInitShow;
    CoverSwap m_coverSwap;
    bool m_hasBonus = false;
    bool m_enableTouch = true;
    bool m_changed = false;
};
