// Steps every action started with Node::runAction once per frame. An action added during a frame
// gets a step of 0 in that frame (it shows its start) and its first real dt on the next frame.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    void update(float dt);
    size_t size() const { return m_records.size(); }

private:
    struct Record {
        RefPtr<Action> action;
        RefPtr<Node> target; // kept alive while the action runs
        bool fresh = true;
        bool removed = false;
    };
    void compact();

    std::vector<Record> m_records;
    bool m_updating = false;
};

} // namespace engine
