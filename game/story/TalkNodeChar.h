// One character figure of a talk stage: it slides in from its side, changes faces (the main
// character) or fades (the others), and slides out again. It draws one sprite into a batch of
// "main_event_char.png" that its owner lends it. Not a node: the owner ticks it and deletes it,
// and deleting it takes the sprite out of the batch.
// Depends on the engine's sprites and actions and MyAPI's sound cues.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

class TalkNodeChar : public engine::Ref {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitShow = 1,
        kStateShow = 2,
        kStateInitHide = 3,
        kStateHide = 4,
        kStateInitFade30 = 5,
        kStateFade30 = 6,
        kStateInitFade0 = 7,
        kStateFade0 = 8,
        kStateWaitDelete = 9,
    };
    // Where a figure stands: the talk's main character on the right, its visitor on the left, and
    // a figure entering from the right and standing left of it (for the endings).
    enum Slot : int { kSlotMain = 0, kSlotVisitor = 1, kSlotRight = 2 };

    // Starts the entrance at once (with its sound). An unknown id gives an empty picture that
    // keeps the same timing.
    static TalkNodeChar* create(engine::SpriteBatchNode* batch, int charId, int slot);
    bool init(engine::SpriteBatchNode* batch, int charId, int slot);
    ~TalkNodeChar() override;

    // 0 or below does nothing. The main character shows face 1..8; the others fade to 30 % on 2
    // and to nothing on 3.
    void SetFaceType(int faceType);
    // Slides out, from whatever it was doing.
    void Destroy(bool withSound);
    void tick(float dt);
    bool IsStateIdle() const { return m_state == kStateIdle; }
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }

    int GetState() const { return m_state; }
    int GetCharId() const { return m_charId; }
    int GetSlot() const { return m_slot; }
    engine::Sprite* GetSprite() const { return m_sprite.get(); }

    // The figure's picture and placement offset; an unknown id has an empty rectangle and (0, 0).
    static engine::Rect GetCharRect(int charId);
    static engine::Vec2 GetCharOffset(int charId, int slot);

private:
    void Init(engine::SpriteBatchNode* batch, int charId, int slot);
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    void tickStateInitHide(float dt);
    void tickStateHide(float dt);
    void tickStateInitFade30(float dt);
    void tickStateFade30(float dt);
    void tickStateInitFade0(float dt);
    void tickStateFade0(float dt);
    // Fade progress 0..1 after this tick.
    float StepFade(float dt);

    engine::SpriteBatchNode* m_batch = nullptr;
    // Kept alive by us as well, so it can leave the batch even after the batch is gone.
    engine::RefPtr<engine::Sprite> m_sprite;
    int m_charId = 0;
    int m_slot = kSlotMain;
    int m_state = kStateInitShow;
    bool m_isHideWithSound = false;
    float m_timer = 0;
};
