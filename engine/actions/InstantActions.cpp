/*
 * These updates ignore the fraction and act on the current target; without one, as after stop(),
 * they do nothing.
 */
#include "engine/actions/InstantActions.h"

#include "engine/nodes/Node.h"

namespace engine {

void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParentAndCleanup(true);
}

} // namespace engine
