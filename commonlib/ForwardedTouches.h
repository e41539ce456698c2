// A node that takes the touch sets its layer forwards to it (the engine delivers touches only to
// layers). The layer decides per state which nodes get them; a cancelled set goes to every such
// node that exists, since each may hold a press of its own.
#pragma once

#include "engine/core/Touch.h"

class ForwardedTouches {
public:
    virtual void TouchesBegan(engine::TouchSet* touches) = 0;
    virtual void TouchesMoved(engine::TouchSet* touches) = 0;
    virtual void TouchesEnded(engine::TouchSet* touches) = 0;
    virtual void TouchesCancelled(engine::TouchSet* touches) = 0;

protected:
    // Nodes are reference counted: nothing deletes one through this interface.
    ~ForwardedTouches() = default;
};
