// The one-touch capture for plain nodes that get touches forwarded by their layer.
#pragma once

#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"

class NodeTouch : public engine::Node {
public:
    // Releases the captured touch if it is in the set.
    virtual void touchesEnded(engine::TouchSet* touches);
    // With a set: the touches-ended handler with it; with none: releases the captured touch.
    virtual void touchesCancelled(engine::TouchSet* touches);
    virtual engine::Touch* GetTouch(engine::TouchSet* touches, bool allowNew);
    void ClearTouchCache() { m_touch = nullptr; }
    engine::Touch* GetCapturedTouch() const { return m_touch; }

private:
    engine::Touch* m_touch = nullptr;
};
