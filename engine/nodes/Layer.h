// Layers take input: touch sets when touch-enabled, the back and menu keys when keypad-enabled.
// A layer fills the design screen and places its origin at its position.
#pragma once

#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create() { return createAutoreleased<Layer>(); }
    bool init() override;
    Layer* asLayer() override { return this; }

    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setKeypadEnabled(bool enabled) { m_keypadEnabled = enabled; }
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    // A null set is allowed (a cancel with nothing to report).
    virtual void touchesBegan(TouchSet* /*touches*/, Event* /*event*/) {}
    virtual void touchesMoved(TouchSet* /*touches*/, Event* /*event*/) {}
    virtual void touchesEnded(TouchSet* /*touches*/, Event* /*event*/) {}
    virtual void touchesCancelled(TouchSet* /*touches*/, Event* /*event*/) {}
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

private:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
};

} // namespace engine
