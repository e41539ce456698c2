// The introduction of a new play-through, over the room: scene 1 fades a picture in on a full
// cover and types the first text; scene 2 opens a letterbox slit onto the room, types the second
// text, lets the main character say one line and slides the bars away. Each text waits for a tap
// on its button; nothing can be skipped and nothing times out. The owner ticks it, forwards its
// touch sets and removes it once it reports IsWaitDelete.
// Depends on TextDrawNode, SerifNode, MessageWaitButton, NodeTouch and MyAPI.
#pragma once

#include "commonlib/ForwardedTouches.h"
#include "commonlib/NodeTouch.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

class TextDrawNode;
class SerifNode;
class MessageWaitButton;

class OpeningNode : public NodeTouch, public ForwardedTouches {
public:
    enum State : int {
        kStateInitScene1 = 1,
        kStateScene1 = 2,
        kStateInitScene2 = 3,
        kStateScene2 = 4,
        kStateWaitDelete = 5,
    };

    static OpeningNode* create() { return engine::createAutoreleased<OpeningNode>(); }
    bool init() override { return Init(); }
    bool Init();

    void tick(float dt);
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }

    // Both scenes hand their touches to the wait button, when there is one.
    void TouchesBegan(engine::TouchSet* touches) override;
    void TouchesMoved(engine::TouchSet* touches) override;
    void TouchesEnded(engine::TouchSet* touches) override;
    // Releases the wait button's press without tapping it.
    void TouchesCancelled(engine::TouchSet* touches) override;

    int GetState() const { return m_state; }
    int GetStep() const { return m_step; }
    engine::Sprite* GetBackground() const { return m_background; }
    engine::Sprite* GetPicture() const { return m_picture; }
    engine::Sprite* GetLowerBar() const { return m_lowerBar; }
    engine::Sprite* GetCover() const { return m_cover; }
    TextDrawNode* GetText() const { return m_text; }
    MessageWaitButton* GetWaitButton() const { return m_waitButton; }
    SerifNode* GetBubble() const { return m_bubble; }

private:
    void tickStateInitScene1(float dt);
    void tickStateScene1(float dt);
    void tickStateInitScene2(float dt);
    void tickStateScene2(float dt);
    void TouchesBeganStateScene1(engine::TouchSet* touches);
    void TouchesMovedStateScene1(engine::TouchSet* touches);
    void TouchesEndedStateScene1(engine::TouchSet* touches);

    engine::Sprite* MakeCoverSprite(const engine::Size& scale, const engine::Vec2& position);
    void ShowText(const char* key);
    void ShowWaitButton();
    // Ticks the wait button; true once it was tapped and has been removed.
    bool tickWaitButton(float dt);
    void RemoveText();
    // The fade of the current step: true once the timer has reached the duration.
    bool tickFade(float dt, float duration, float& a);

    engine::SpriteBatchNode* m_batch = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_picture = nullptr; // scene 2: the upper bar
    engine::Sprite* m_lowerBar = nullptr;
    engine::Sprite* m_cover = nullptr;
    TextDrawNode* m_text = nullptr;
    MessageWaitButton* m_waitButton = nullptr;
    SerifNode* m_bubble = nullptr;
    int m_state = kStateInitScene1;
    int m_step = 0;
    float m_timer = 0;
};
