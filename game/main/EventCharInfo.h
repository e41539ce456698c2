// A visiting character wandering about the room's floor: it waits a moment, walks one to four
// short eased moves inside its move area, never ending a move on the main character, and waits
// again. Not a node: it owns one sprite in the character batch it is given; its owner ticks it.
// Depends on the engine's sprites, CharInfoDefine and GameRandom.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

class EventCharInfo : public engine::Ref {
public:
    enum State : int {
        kStateNone = 0,
        kStateInitMoveWait = 1,
        kStateMoveWait = 2,
        kStateInitMove = 3,
        kStateMove = 4,
    };

    // The batch is borrowed: the owner outlives its visitors. Autoreleased.
    static EventCharInfo* create(engine::SpriteBatchNode* batch, int character);
    // Takes the sprite out of the batch.
    ~EventCharInfo() override;

    void tick(float dt);
    void SetZOrder(int zOrder);
    // The feet, in design coordinates.
    const engine::Sprite* GetSprite() const { return m_sprite.get(); }
    engine::Point GetPosition() const;

    int GetCharNo() const { return m_charNo; }
    int GetState() const { return m_state; }
    // Where the feet may go: (x, y from the top, width, height).
    const engine::Rect& GetMoveArea() const { return m_moveArea; }

private:
    EventCharInfo(engine::SpriteBatchNode* batch, int character) : m_batch(batch), m_charNo(character) {}
    void Init();
    void tickStateInitMoveWait(float dt);
    void tickStateMoveWait(float dt);
    void tickStateInitMove(float dt);
    void tickStateMove(float dt);

    engine::SpriteBatchNode* m_batch = nullptr;
    engine::RefPtr<engine::Sprite> m_sprite;
    engine::Point m_posStart;
    engine::Point m_posTarget;
    engine::Rect m_moveArea;
    int m_charNo = 0;
    int m_state = kStateNone;
    int m_moveCount = 0;
    float m_time = 0;
    float m_timeMax = 0;
};
