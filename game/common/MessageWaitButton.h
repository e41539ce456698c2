// The small tap-to-continue button of the talk player and the other message screens: it grows in,
// waits for a tap on itself, and after a short pause reports that its owner may remove it.
// The owner ticks it and forwards its touch sets. Depends on NodeTouch and MyAPI.
#pragma once

#include "commonlib/NodeTouch.h"
#include "engine/nodes/Sprite.h"

class MessageWaitButton : public NodeTouch {
public:
    enum State : int {
        kStateInitShow = 1,
        kStateShow = 2,
        kStateWaitTap = 3,
        kStateWaitInitDelete = 4,
        kStateWaitDelete = 5,
    };

    static MessageWaitButton* create() { return engine::createAutoreleased<MessageWaitButton>(); }
    MessageWaitButton() { ++s_liveCount; }
    ~MessageWaitButton() override { --s_liveCount; }
    // How many exist: lets the built-in player skip its search of the tree when there is none.
    static int LiveCount() { return s_liveCount; }
    bool init() override;

    void tick(float dt);
    // Tapped, and the pause after the tap is over.
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }

    // Only a button waiting for its tap takes touches.
    void TouchesBegan(engine::TouchSet* touches);
    void TouchesMoved(engine::TouchSet* touches);
    // Also releases the captured touch, in every state.
    void TouchesEnded(engine::TouchSet* touches);
    // Releases the press in every state; never counts as a tap.
    void TouchesCancelled(engine::TouchSet* touches) { CancelCapture(touches); }

    int GetState() const { return m_state; }
    const engine::Sprite* GetButton() const { return m_button; }

private:
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    void tickStateWaitInitDelete(float dt);
    bool IsHitButton(engine::Touch* touch) const;

    static inline int s_liveCount = 0;
    engine::Sprite* m_button = nullptr;
    int m_state = kStateInitShow;
    float m_timer = 0;
};
