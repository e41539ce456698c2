/*
 * Interval actions turn accumulated frame time into a fraction for update(). Starting an action
 * resets its progress, so the same object can run again.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(duration, 0.0f);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // A zero duration goes straight to 1, which also avoids dividing by zero.
    float t = m_duration > 0 ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    if (m_duration <= 0) m_elapsed = std::max(m_elapsed, 0.0f);
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

} // namespace engine
