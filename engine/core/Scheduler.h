// Calls update(dt) on every node that scheduled it, in the order they scheduled, while the node
// is in the running tree. Nodes may schedule, unschedule or remove themselves from inside update.
#pragma once

#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    void update(float dt);
    size_t size() const { return m_nodes.size(); }

private:
    std::vector<Node*> m_nodes; // not retained: a node unschedules itself when it goes
};

} // namespace engine
