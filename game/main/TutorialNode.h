// The one-line hint of the first month: the room dims, a band with the hint appears, and the node
// waits for a tap on its button. It does not fade out: the owner removes it at once when it
// reports IsWaitDelete. The owner ticks it and forwards touches.
// Depends on the engine's sprites, labels and actions, MessageWaitButton and MyAPI.
#pragma once

#include "commonlib/ForwardedTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/common/MessageWaitButton.h"

class TutorialNode : public engine::Node, public ForwardedTouches {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitShow = 1,
        kStateShow = 2,
        kStateWaitDelete = 3,
    };

    static TutorialNode* create() { return engine::createAutoreleased<TutorialNode>(); }
    bool init() override { return Init(); }
    bool Init();

    void tick(float dt);
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }

    // Only while the hint waits for its tap, and only to its button.
    void TouchesBegan(engine::TouchSet* touches) override;
    void TouchesMoved(engine::TouchSet* touches) override;
    void TouchesEnded(engine::TouchSet* touches) override;
    // Releases the tap button's press, in every state, without tapping it.
    void TouchesCancelled(engine::TouchSet* touches) override;

    int GetState() const { return m_state; }
    const engine::SpriteBatchNode* GetBatch() const { return m_batch; }
    const MessageWaitButton* GetButton() const { return m_button; }
    // The hint's line, once shown.
    const engine::Label* GetText() const;

private:
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    void tickStateIdle(float dt);

    engine::SpriteBatchNode* m_batch = nullptr;
    MessageWaitButton* m_button = nullptr;
    int m_state = kStateInitShow;
    float m_timer = 0;
};
