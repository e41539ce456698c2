// The first ending presentation: a picture of the room's cast, uncovered by its own cover, whose
// six figures fade away one by one. It takes no touches and stays on screen when it is done: the
// owner keeps it as the backdrop of what follows and removes it when the ending is cleared.
// Depends on the engine's sprites and CharInfoDefine's pictures.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

class EndingNode1 : public engine::Node {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitFadeIn = 1,
        kStateFadeIn = 2,
        kStateInitFadeOutChar = 3,
        kStateFadeOutChar = 4,
    };
    static constexpr int kFigureCount = 6;
    static constexpr int kTagFigure = 10; // figure i has the tag 10 + i

    static EndingNode1* create() { return engine::createAutoreleased<EndingNode1>(); }
    bool init() override { return Init(); }
    bool Init();

    void tick(float dt);
    bool IsStateIdle() const { return m_state == kStateIdle; }

    int GetState() const { return m_state; }
    engine::Sprite* GetCover() const { return m_cover; }
    // Figure i while it is on screen, else none.
    engine::Sprite* GetFigure(int i) const;

private:
    void tickStateInitFadeIn(float dt);
    void tickStateFadeIn(float dt);
    void tickStateInitFadeOutChar(float dt);
    void tickStateFadeOutChar(float dt);

    engine::SpriteBatchNode* m_batchMain = nullptr;
    engine::SpriteBatchNode* m_batchChar = nullptr;
    engine::Sprite* m_cover = nullptr;
    int m_state = kStateInitFadeIn;
    int m_step = 0;
    float m_timer = 0;
};
