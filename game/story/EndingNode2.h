// The second ending presentation: a typed closing line that waits for its button, then four small
// icons and one larger picture popping up in rhythm, and a cover fading in over everything. The
// node ends covered; the owner removes it. Its pop-ups keep their times whatever the frame length.
// Depends on TextDrawNode, MessageWaitButton and MyAPI.
#pragma once

#include "commonlib/ForwardedTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

class TextDrawNode;
class MessageWaitButton;

class EndingNode2 : public engine::Node, public ForwardedTouches {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitShowText = 1,
        kStateShowText = 2,
        kStateInitShowImage = 3,
        kStateShowImage = 4,
        kStateInitFadeOut = 5,
        kStateFadeOut = 6,
    };
    static constexpr int kPopupCount = 5;

    static EndingNode2* create() { return engine::createAutoreleased<EndingNode2>(); }
    bool init() override { return Init(); }
    bool Init();

    void tick(float dt);
    bool IsStateIdle() const { return m_state == kStateIdle; }

    // While the text shows, to its wait button.
    void TouchesBegan(engine::TouchSet* touches) override;
    void TouchesMoved(engine::TouchSet* touches) override;
    void TouchesEnded(engine::TouchSet* touches) override;
    // Releases the wait button's press without tapping it.
    void TouchesCancelled(engine::TouchSet* touches) override;

    int GetState() const { return m_state; }
    int GetStep() const { return m_step; }
    // How many pop-ups are shown.
    int GetPopupCount() const { return m_popups; }
    engine::Sprite* GetPopup(int i) const; // 0-based
    engine::Sprite* GetCover() const { return m_cover; }
    TextDrawNode* GetText() const { return m_text; }
    MessageWaitButton* GetWaitButton() const { return m_waitButton; }

private:
    void tickStateInitShowText(float dt);
    void tickStateShowText(float dt);
    void tickStateInitShowImage(float dt);
    void tickStateShowImage(float dt);
    void tickStateInitFadeOut(float dt);
    void tickStateFadeOut(float dt);
    void AddCover();
    void ShowPopup();

    engine::SpriteBatchNode* m_batchMain = nullptr;
    engine::SpriteBatchNode* m_batchChar = nullptr;
    engine::SpriteBatchNode* m_batchEventChar = nullptr;
    engine::Sprite* m_cover = nullptr;
    TextDrawNode* m_text = nullptr;
    MessageWaitButton* m_waitButton = nullptr;
    int m_popups = 0;
    int m_state = kStateInitShowText;
    int m_step = 0;
    float m_timer = 0;
};
