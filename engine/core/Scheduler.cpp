#include "engine/core/Scheduler.h"

#include "engine/nodes/Node.h"

#include <algorithm>

namespace engine {

void Scheduler::scheduleUpdate(Node* node) {
    if (std::find(m_nodes.begin(), m_nodes.end(), node) == m_nodes.end()) m_nodes.push_back(node);
}

void Scheduler::unscheduleUpdate(Node* node) {
    auto it = std::find(m_nodes.begin(), m_nodes.end(), node);
    if (it != m_nodes.end()) *it = nullptr; // erased after the walk; safe during update
}

void Scheduler::update(float dt) {
    size_t count = m_nodes.size();
    for (size_t i = 0; i < count; ++i) {
        Node* node = m_nodes[i];
        if (!node || !node->isRunning()) continue;
        RefPtr<Node> keep(node); // a node that removes itself lives to the end of its update
        node->update(dt);
    }
    std::erase(m_nodes, nullptr);
}

} // namespace engine
