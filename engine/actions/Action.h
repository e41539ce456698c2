// Timed actions on nodes. An action is started on a target and stepped with each frame's dt,
// either by the ActionManager (Node::runAction) or by its owner, by hand (startWithTarget + step).
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) { m_target = target; }
    virtual void stop() { m_target = nullptr; }
    virtual bool isDone() const = 0;
    // Advances the action by dt seconds.
    virtual void step(float dt) = 0;
    // Applies the action at fraction t (0..1) of its duration.
    virtual void update(float /*t*/) {}

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;
    int m_tag = -1;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    float m_duration = 0;
};

// An action over a duration: step() accumulates the time and applies update(elapsed / duration).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_elapsed >= m_duration; }
    void step(float dt) override;
    float getElapsed() const { return m_elapsed; }

protected:
    bool initWithDuration(float duration);
    float m_elapsed = 0;
};

// An action that happens at once: its first step applies it and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_done; }
    void step(float /*dt*/) override {
        update(1);
        m_done = true;
    }

private:
    bool m_done = false;
};

} // namespace engine
