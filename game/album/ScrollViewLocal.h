// The album's scroll view: the engine's, with a way to stop its coasting at once and a switch for
// the player's touches that still lets a drag in progress end cleanly (the engine only delivers
// touches to enabled layers, so switching the layer itself off mid-drag would strand the drag).
#pragma once

#include "engine/nodes/ScrollView.h"

class ScrollViewLocal : public engine::ScrollView {
public:
    static ScrollViewLocal* create(const engine::Size& viewSize, engine::Node* container) {
        return engine::createAutoreleased<ScrollViewLocal>(viewSize, container);
    }

    // Inertial scrolling stops where it is.
    void StopScroll() { stopDeceleration(); }

    // Off: new drags are refused, a drag in progress stops moving the list, nothing coasts.
    void SetEnableTouch(bool enable);
    bool IsEnableTouch() const { return m_enableTouch; }

    void touchesBegan(engine::TouchSet* touches, engine::Event* event) override;
    void touchesMoved(engine::TouchSet* touches, engine::Event* event) override;
    void touchesEnded(engine::TouchSet* touches, engine::Event* event) override;
    void touchesCancelled(engine::TouchSet* touches, engine::Event* event) override;

private:
    bool m_enableTouch = true;
};
