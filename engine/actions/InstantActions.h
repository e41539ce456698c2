// Actions that happen at once inside sequences.
#pragma once

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

// Calls its function at most once per start, however often update() runs. Starting it again
// re-arms it, so inside a repeated sequence it can fire once in each round.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn) { return createAutoreleased<CallFunc>(std::move(fn)); }
    bool init(std::function<void()> fn) {
        m_fn = std::move(fn);
        return true;
    }
    void update(float /*t*/) override {
        // An empty function is accepted by init() and simply skipped here.
        if (m_fn && !m_called) {
            // Set before the call, so that an update() re-entered from the function does not call
            // it a second time.
            m_called = true;
            m_fn();
        }
    }
    void startWithTarget(Node* target) override {
        ActionInstant::startWithTarget(target);
        m_called = false;
    }

private:
    std::function<void()> m_fn;
    bool m_called = false;
};

class Show : public ActionInstant {
public:
    static Show* create() { return createAutoreleased<Show>(); }
    bool init() { return true; }
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create() { return createAutoreleased<Hide>(); }
    bool init() { return true; }
    void update(float t) override;
};

// Removes the target from its parent (with clean-up).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create() { return createAutoreleased<RemoveSelf>(); }
    bool init() { return true; }
    void update(float t) override;
};

} // namespace engine
