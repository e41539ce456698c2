// The status bar at the top of the room: the month's point bar with its "points/needed" label, the
// money with a count-up animation and its sound, and the month number. The owner ticks it.
// Depends on the engine's nodes and actions, ValueSprite and MyAPI's sound cues.
#pragma once

#include "commonlib/ValueSprite.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

#include <memory>

class StatusBarNode : public engine::Node {
public:
    enum State : int {
        kStateIdle = 0,
        kStateInitCountMoney = 1,
        kStateCountMoney = 2,
    };

    static StatusBarNode* create() { return engine::createAutoreleased<StatusBarNode>(); }
    bool init() override;

    // The bar grows to point / max of its full width, over a short scale action when animated.
    void SetPoint(int point, int max, bool animate);
    // Animated: counts from the money shown now to `money`. Not animated: shows it at once and
    // leaves a running count alone.
    void SetMoney(int money, bool animate);
    void SetMonth(int month);
    void tick(float dt);

    bool IsStateIdle() const;
    bool IsStateCountUp() const;
    // Where collected items fly to: the bar's right end in the owner's coordinates.
    engine::Point GetPointBarRightPos() const;

    // The count in progress, which the owner saves.
    int GetCountFrom() const { return m_countFrom; }
    int GetCountTo() const { return m_countTo; }
    int GetState() const { return m_state; }
    int GetMoneyShown() const { return m_moneyDigits ? m_moneyDigits->GetValue() : 0; }
    int GetMonthShown() const { return m_monthDigits ? m_monthDigits->GetValue() : 0; }
    const engine::Sprite* GetPointBar() const { return m_pointBar; }
    const engine::Label* GetPointLabel() const { return m_pointLabel; }

private:
    void tickStateInitCountMoney(float dt);
    void tickStateCountMoney(float dt);
    void tickWaitPlayEffect(float dt);
    void PlayEffect();

    engine::SpriteBatchNode* m_batch = nullptr;
    engine::Sprite* m_pointBar = nullptr;
    std::unique_ptr<ValueSprite> m_monthDigits;
    std::unique_ptr<ValueSprite> m_moneyDigits;
    engine::Label* m_pointLabel = nullptr;
    int m_state = kStateIdle;
    int m_countFrom = 0;
    int m_countTo = 0;
    int m_countValue = 0;
    float m_countTime = 0;
    float m_soundLock = 0;
};
