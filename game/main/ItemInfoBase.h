// One item of the room's floor: it jumps from the main character onto its floor position, lies
// there until it is picked up (a closed box opens on the first touch instead), and then flies as a
// star to the status bar, telling its delegate when it has arrived. Not a node: it owns one sprite
// in a sprite batch it is given, and its owner ticks it.
// Depends on the engine's sprites and jump action, ItemInfoDefine, GameRandom and MyAPI's sounds.
#pragma once

#include "engine/actions/IntervalActions.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/main/ItemInfoDelegate.h"

class ItemInfoBase : public engine::Ref {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitSpawn = 1,
        kStateSpawn = 2,
        kStateInitBound = 3,
        kStateBound = 4,
        kStateInitDestroy = 5,
        kStateDestroy = 6,
        kStateWaitDelete = 7,
    };

    // Idle at `position`, autoreleased. The batch and the delegate are borrowed: the owner
    // outlives its items.
    static ItemInfoBase* create(engine::SpriteBatchNode* batch, int type, const engine::Point& position,
                                bool isSilent, bool isBox, ItemInfoDelegate* delegate);
    // Takes the sprite (or the star) out of its parent.
    ~ItemInfoBase() override;

    virtual bool IsStateIdle() const { return m_state == kStateIdle; }
    virtual bool IsWaitDelete() const { return m_state == kStateWaitDelete; }
    // Still jumping to its place after it appeared.
    bool IsLanding() const { return m_state >= kStateInitSpawn && m_state <= kStateBound; }
    // Where it lies, or will lie once landed.
    engine::Point GetRestPosition() const { return IsLanding() ? m_posTarget : GetPosition(); }
    // The touch that opened the box cannot pick it up.
    virtual bool IsEnableTouchID(const engine::Touch* touch) const;
    // Picks the item up towards `target`; a closed box opens instead and stays on the floor.
    virtual void Destroy(const engine::Point& target, engine::Touch* touch);
    // Jumps to `target` in `duration` seconds; a silent item is put there at once.
    virtual void Spawn(const engine::Point& target, float duration);
    virtual void SetZOrder(int zOrder);
    virtual engine::Point GetPosition() const;
    virtual engine::Size GetTextureSize() const;
    virtual void Show(bool show);
    virtual void tick(float dt);

    // Forgets the touch that opened the box, once that touch has ended.
    void ClearTouchID() { m_touchID = nullptr; }
    int GetType() const { return m_type; }
    bool IsBox() const { return m_isBox; }
    int GetState() const { return m_state; }
    const engine::Sprite* GetSprite() const { return m_sprite.get(); }

    // The type's picture in "main_char.png" (the album shows the same one).
    static engine::Rect GetItemTextureRect(int type);

protected:
    ItemInfoBase(engine::SpriteBatchNode* batch, int type, const engine::Point& position, bool isSilent,
                 bool isBox, ItemInfoDelegate* delegate);

    virtual void Init();
    virtual void tickStateInitSpawn(float dt);
    virtual void tickStateSpawn(float dt);
    virtual void tickStateInitBound(float dt);
    virtual void tickStateBound(float dt);
    virtual void tickStateInitDestroy(float dt);
    virtual void tickStateDestroy(float dt);

    // Starts a jump on the sprite that the item steps itself.
    void StartJump(float duration, const engine::Point& goal, float height);
    // Steps the running jump by dt; true (and the jump dropped) once it has ended.
    bool StepJump(float dt);

    engine::SpriteBatchNode* m_batch = nullptr;
    engine::RefPtr<engine::Sprite> m_sprite;
    engine::Point m_posInit;
    engine::Point m_posStart;
    engine::Point m_posTarget;
    engine::RefPtr<engine::JumpTo> m_action;
    // Compared only, never followed: the touch may be gone by the time it is cleared.
    const engine::Touch* m_touchID = nullptr;
    int m_type = 0;
    int m_state = kStateIdle;
    float m_time = 0;
    float m_timeMax = 0;
    float m_swayDir = 1;
    float m_swayWidth = 0;
    float m_swaySpeed = 1;
    bool m_isSilent = false;
    bool m_isBox = false;
    ItemInfoDelegate* m_delegate = nullptr;
};
