// The third ending presentation: the cast's picture again, where eight figures fade in one by one
// while seven visitors come in turn to say their line; then the main character speaks over a
// second picture and a cover fades in. The node ends covered; the owner removes it. It owns the
// visitor figure and the main character's figure and deletes them with itself.
// Depends on TalkNodeChar, TalkNodeSerif, CharInfoDefine and MyAPI.
#pragma once

#include "commonlib/ForwardedTouches.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "game/story/TalkNodeChar.h"

class TalkNodeSerif;

class EndingNode3 : public engine::Node, public ForwardedTouches {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitFadeInChar = 1,
        kStateFadeInChar = 2,
        kStateInitTalk = 3,
        kStateTalk = 4,
    };
    static constexpr int kFigureCount = 8;
    static constexpr int kVisitorCount = 7;
    static constexpr int kTagFigure = 10; // figure i has the tag 10 + i
    enum Tag : int { kTagPicture = 99, kTagCover = 100 };

    static EndingNode3* create() { return engine::createAutoreleased<EndingNode3>(); }
    bool init() override { return Init(); }
    bool Init();
    ~EndingNode3() override;

    void tick(float dt);
    bool IsStateIdle() const { return m_state == kStateIdle; }

    // To the bubble on stage, if any.
    void TouchesBegan(engine::TouchSet* touches) override;
    void TouchesMoved(engine::TouchSet* touches) override;
    void TouchesEnded(engine::TouchSet* touches) override;
    // Releases the bubble's wait button without going on.
    void TouchesCancelled(engine::TouchSet* touches) override;

    int GetState() const { return m_state; }
    int GetStep() const { return m_step; }
    // The visitor being shown (0..6), or 7 once the last figure is on.
    int GetIndex() const { return m_index; }
    engine::Sprite* GetFigure(int i) const;
    TalkNodeChar* GetVisitor() const { return m_visitor.get(); }
    TalkNodeChar* GetMainFigure() const { return m_mainFigure.get(); }
    TalkNodeSerif* GetBubble() const { return m_bubble; }

private:
    void tickStateInitFadeInChar(float dt);
    void tickStateFadeInChar(float dt);
    void tickStateInitTalk(float dt);
    void tickStateTalk(float dt);
    // A visitor on its way out: ticked, and deleted once it has gone.
    void tickLeavingVisitor(float dt);
    void ShowBubble(const char* key, float x);
    // Ticks the bubble; true once it is done and removed.
    bool tickBubble(float dt);
    bool tickFade(float dt, float seconds, float& a);

    engine::SpriteBatchNode* m_batchMain = nullptr;
    engine::SpriteBatchNode* m_batchChar = nullptr;
    engine::SpriteBatchNode* m_batchEventChar = nullptr;
    engine::RefPtr<TalkNodeChar> m_visitor;
    engine::RefPtr<TalkNodeChar> m_mainFigure;
    TalkNodeSerif* m_bubble = nullptr;
    int m_state = kStateInitFadeInChar;
    int m_step = 0;
    int m_index = 0;
    float m_timer = 0;
};
