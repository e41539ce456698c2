// Eases: reshape the time of an inner interval action with a power curve of the given rate.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class EaseRateAction : public ActionInterval {
public:
    bool init(ActionInterval* inner, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { m_inner->update(ease(t)); }
    virtual float ease(float t) const = 0;

protected:
    RefPtr<ActionInterval> m_inner;
    float m_rate = 1;
};

// t^rate
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* inner, float rate) {
        return createAutoreleased<EaseIn>(inner, rate);
    }
    float ease(float t) const override;
};

// t^(1/rate)
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* inner, float rate) {
        return createAutoreleased<EaseOut>(inner, rate);
    }
    float ease(float t) const override;
};

// 0.5 (2t)^rate in the first half, 1 - 0.5 (2 - 2t)^rate in the second.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* inner, float rate) {
        return createAutoreleased<EaseInOut>(inner, rate);
    }
    float ease(float t) const override;
};

} // namespace engine
