// The letter from home that brings the month's money: it slides up over a dimmed room with the
// month's text, waits for a tap on its button, then waits for the owner, who pays the money and
// calls Destroy; the letter then slides out to the right. The owner ticks it and forwards touches.
// Depends on the engine's sprites and actions, TextDrawNode, MessageWaitButton and MyAPI.
#pragma once

#include "commonlib/ForwardedTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/common/MessageWaitButton.h"

class TextDrawNode;

class RemittanceNode : public engine::Node, public ForwardedTouches {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitShow = 1,
        kStateShow = 2,
        kStateInitHide = 3,
        kStateHide = 4,
        kStateWaitDelete = 5,
    };
    enum Tag : int { kTagDim = 1, kTagLetter = 2, kTagText = 3, kTagSignature = 4 };

    // monthIndex: 0 for month 4 to 11 for month 3.
    static RemittanceNode* create(int monthIndex) {
        return engine::createAutoreleased<RemittanceNode>(monthIndex);
    }
    bool init(int monthIndex) { return Init(monthIndex); }
    bool Init(int monthIndex);

    void tick(float dt);
    // The letter has been tapped and waits for Destroy.
    bool IsStateIdle() const { return m_state == kStateIdle; }
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }
    void Destroy();

    // Only while the letter is shown, and only to its button.
    void TouchesBegan(engine::TouchSet* touches) override;
    void TouchesMoved(engine::TouchSet* touches) override;
    void TouchesEnded(engine::TouchSet* touches) override;
    // Releases the tap button's press, in every state, without tapping it.
    void TouchesCancelled(engine::TouchSet* touches) override;

    int GetState() const { return m_state; }
    const engine::SpriteBatchNode* GetBatch() const { return m_batch; }
    const MessageWaitButton* GetButton() const { return m_button; }
    const TextDrawNode* GetText(int tag) const;

private:
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    void tickStateInitHide(float dt);
    void tickStateHide(float dt);
    void AddText(const std::string& key, const engine::Size& dimensions, int hAlign, engine::Point position,
                 int tag);

    engine::SpriteBatchNode* m_batch = nullptr;
    MessageWaitButton* m_button = nullptr;
    int m_monthIndex = 0;
    int m_state = kStateInitShow;
    int m_step = 0;
    float m_timer = 0;
};
