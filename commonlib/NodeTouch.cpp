#include "commonlib/NodeTouch.h"

#include <algorithm>

void NodeTouch::touchesEnded(engine::TouchSet* touches) {
    if (touches && std::find(touches->begin(), touches->end(), m_touch) != touches->end()) m_touch = nullptr;
}

void NodeTouch::touchesCancelled(engine::TouchSet* touches) {
    if (touches)
        touchesEnded(touches);
    else
        m_touch = nullptr;
}

engine::Touch* NodeTouch::GetTouch(engine::TouchSet* touches, bool allowNew) {
    if (!touches) return nullptr; // the owners always pass a set; a null one matches nothing
    for (engine::Touch* t : *touches) {
        if ((allowNew && !m_touch) || t == m_touch) {
            m_touch = t;
            return t;
        }
    }
    return nullptr;
}
