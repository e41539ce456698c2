/*
 * Each record retains an action and its target while update() steps the action. Removing an action
 * only marks its record, because a loop further up the stack may be using the list. Marked records
 * are erased at once outside update(), or at its end.
 */
#include "engine/core/ActionManager.h"

#include "engine/nodes/Node.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    Record record{RefPtr<Action>(action), RefPtr<Node>(target)};
    action->startWithTarget(target);
    m_records.push_back(std::move(record));
}

void ActionManager::removeAction(Action* action) {
    for (Record& r : m_records) {
        if (!r.removed && r.action.get() == action) {
            r.removed = true;
            // Keeps the action alive through stop(), and the call no longer depends on r, which
            // may move if records are added.
            RefPtr<Action> keep = r.action;
            keep->stop();
            break;
        }
    }
    if (!m_updating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Collected first and stopped afterwards, because a stop() that changes m_records would upset
    // the loop.
    std::vector<RefPtr<Action>> stopped;
    for (Record& r : m_records) {
        if (!r.removed && r.target.get() == target) {
            r.removed = true;
            stopped.push_back(r.action);
        }
    }
    for (auto& a : stopped)
        a->stop();
    if (!m_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Record& r : m_records) {
        if (!r.removed && r.target.get() == target && r.action->getTag() == tag) {
            removeAction(r.action.get());
            // Must leave at once: removeAction() may have erased records, which invalidates r and
            // the loop.
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Record& r : m_records)
        if (!r.removed && r.target.get() == target && r.action->getTag() == tag) return r.action.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    return std::count_if(m_records.begin(), m_records.end(),
                         [&](const Record& r) { return !r.removed && r.target.get() == target; });
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Actions added while stepping wait for the next frame (they get their zero step then).
    size_t count = m_records.size();
    for (size_t i = 0; i < count; ++i) {
        // Actions of a target that is not running stay in place and gain no time.
        if (m_records[i].removed || !m_records[i].target->isRunning()) continue;
        RefPtr<Action> action = m_records[i].action;
        // A new action gets a zero step first, so it begins at fraction 0 instead of skipping
        // ahead by a frame.
        float step = m_records[i].fresh ? 0.0f : dt;
        m_records[i].fresh = false;
        action->step(step);
        // The vector may have grown (and moved) during the step: index again.
        if (!m_records[i].removed && action->isDone()) {
            m_records[i].removed = true;
            action->stop();
        }
    }
    m_updating = false;
    // Erasing waits until here because it would shift the indices that the loop relies on.
    compact();
}

void ActionManager::compact() {
    std::erase_if(m_records, [](const Record& r) { return r.removed; });
}

} // namespace engine
