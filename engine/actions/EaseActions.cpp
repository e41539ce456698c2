/*
 * The ease keeps the time itself and hands the inner action only a reshaped fraction through
 * update(). The inner action is started and stopped along with it, but not stepped.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace engine {

bool EaseRateAction::init(ActionInterval* inner, float rate) {
    if (!inner) return false;
    m_inner = inner;
    m_rate = rate;
    return initWithDuration(inner->getDuration());
}

void EaseRateAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseRateAction::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

float EaseIn::ease(float t) const {
    return std::pow(t, m_rate);
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / m_rate);
}

float EaseInOut::ease(float t) const {
    float u = t * 2;
    if (u < 1) return 0.5f * std::pow(u, m_rate);
    // Mirrors the first half: at rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return 1.0f - 0.5f * std::pow(2 - u, m_rate);
}

} // namespace engine
