// One finger (or the mouse) across its gesture: the same object from began to ended.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class Touch : public Ref {
public:
    explicit Touch(int id, Vec2 location)
        : m_id(id), m_location(location), m_previous(location), m_start(location) {}
    int getID() const { return m_id; }
    // Design coordinates (origin bottom left).
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    void moveTo(Vec2 location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location, m_previous, m_start;
};

// The touches of one input event, in the order the platform reported them.
using TouchSet = std::vector<Touch*>;

// Unused by the engine's own code; kept in handler signatures for the platform's event object.
class Event {};

} // namespace engine
