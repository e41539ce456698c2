// The month's bonus being picked up in the menu or the album: a banner grows over a dimmed screen
// with a fanfare, stays a moment and fades. Creating it records the pick-up in the game record at
// once, so that the money is paid even if the app is killed before the pop-up closes.
// The owner ticks it and removes it once it reports IsWaitDelete.
// Depends on the engine's sprites and actions, CSettings, ItemInfoDefine and MyAPI's sound cues.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

class BonusGetNode : public engine::Node {
public:
    enum State : int {
        kStateInitShow = 1,
        kStateShow = 2,
        kStateShowWait = 3,
        kStateInitHide = 4,
        kStateHide = 5,
        kStateWaitDelete = 6,
    };

    static BonusGetNode* create() { return engine::createAutoreleased<BonusGetNode>(); }
    bool init() override { return Init(); }
    bool Init();

    void tick(float dt);
    bool IsWaitDelete() const { return m_state == kStateWaitDelete; }

    int GetState() const { return m_state; }
    const engine::Sprite* GetDim() const { return m_dim; }
    const engine::Sprite* GetBanner() const { return m_banner; }

private:
    void tickStateInitShow(float dt);
    void tickStateShow(float dt);
    void tickStateShowWait(float dt);
    void tickStateInitHide(float dt);
    void tickStateHide(float dt);

    engine::SpriteBatchNode* m_batch = nullptr;
    engine::Sprite* m_dim = nullptr;
    engine::Sprite* m_banner = nullptr;
    int m_state = kStateInitShow;
    float m_timer = 0;
};
