// The final page of the story: a bubble, the title, an icon, then a review button and a continue
// button. Review opens the store's review page and can be used again and again; continue fades
// the page out and ends the node. Made fast, it rebuilds the page at once (no pauses, no sound,
// 0.01 s moves and fades) so a resumed game is back on it within one frame; the buttons and the
// closing fade behave as usual once the page waits for input.
// Depends on SerifNode, NodeTouch and MyAPI.
#pragma once

#include "commonlib/ForwardedTouches.h"
#include "commonlib/NodeTouch.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

class SerifNode;

class EndingNode4 : public NodeTouch, public ForwardedTouches {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitShowSerif = 1,
        kStateShowSerif = 2,
        kStateInitFadeOut = 3,
        kStateFadeOut = 4,
    };
    enum Tag : int { kTagIcon = 98, kTagTitle = 99 };

    static EndingNode4* create(bool fast) { return engine::createAutoreleased<EndingNode4>(fast); }
    bool init(bool fast) { return Init(fast); }
    bool Init(bool fast);

    void tick(float dt);
    bool IsStateIdle() const { return m_state == kStateIdle; }
    // Once the continue button is there (also while the page fades out after it).
    bool IsStateWaitInput() const { return m_continueButton != nullptr; }

    void TouchesBegan(engine::TouchSet* touches) override;
    void TouchesMoved(engine::TouchSet* touches) override;
    void TouchesEnded(engine::TouchSet* touches) override;
    // The system took the touch away: the pressed button is released and nothing fires.
    void TouchesCancelled(engine::TouchSet* touches) override;

    int GetState() const { return m_state; }
    int GetStep() const { return m_step; }
    bool IsFast() const { return m_fast; }
    engine::Sprite* GetReviewButton() const { return m_reviewButton; }
    engine::Sprite* GetContinueButton() const { return m_continueButton; }
    engine::Sprite* GetPushButton() const { return m_pushButton; }
    engine::Sprite* GetCover() const { return m_cover; }
    SerifNode* GetBubble() const { return m_bubble; }
    engine::Sprite* GetTitle() const;
    engine::Sprite* GetIcon() const;

private:
    void tickStateInitShowSerif(float dt);
    void tickStateShowSerif(float dt);
    void tickStateInitFadeOut(float dt);
    void tickStateFadeOut(float dt);
    void TouchesBeganStateShowSerif(engine::TouchSet* touches);
    void TouchesMovedStateShowSerif(engine::TouchSet* touches);
    void TouchesEndedStateShowSerif(engine::TouchSet* touches);

    float Pause(float seconds) const { return m_fast ? 0 : seconds; }
    float Motion(float seconds) const { return m_fast ? kFastMotionSeconds : seconds; }
    void Play(const char* sound) const;
    engine::Sprite* HitButton(engine::Touch* touch) const;
    void ReleaseButton();

    static constexpr float kFastMotionSeconds = 0.01f;

    engine::SpriteBatchNode* m_batchMain = nullptr;
    engine::SpriteBatchNode* m_batchChar = nullptr;
    engine::SpriteBatchNode* m_batchEventChar = nullptr;
    engine::Sprite* m_reviewButton = nullptr;
    engine::Sprite* m_continueButton = nullptr;
    engine::Sprite* m_pushButton = nullptr;
    engine::Sprite* m_cover = nullptr;
    SerifNode* m_bubble = nullptr;
    bool m_fast = false;
    int m_state = kStateInitShowSerif;
    int m_step = 0;
    float m_timer = 0;
};
