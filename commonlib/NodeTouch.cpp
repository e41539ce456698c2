/*
 * Tracks one touch and one tinted sprite for a node. GetTouch captures a touch, and EndCapture or
 * CancelCapture lets it go; only the cancel also restores the sprite, so after a normal end the
 * subclass calls ReleasePressedSprite itself.
 */
#include "commonlib/NodeTouch.h"

#include "engine/nodes/Sprite.h"

#include <algorithm>

void NodeTouch::EndCapture(engine::TouchSet* touches) {
    if (touches && std::find(touches->begin(), touches->end(), m_touch) != touches->end()) m_touch = nullptr;
}

bool NodeTouch::IsCapturedIn(const engine::TouchSet* touches) const {
    if (!touches) return true;
    return m_touch && std::find(touches->begin(), touches->end(), m_touch) != touches->end();
}

void NodeTouch::CancelCapture(engine::TouchSet* touches) {
    if (!IsCapturedIn(touches)) return;
    ReleasePressedSprite();
    m_touch = nullptr;
}

engine::Touch* NodeTouch::GetTouch(engine::TouchSet* touches, bool allowNew) {
    if (!touches) return nullptr; // the owners always pass a set; a null one matches nothing
    for (engine::Touch* t : *touches) {
        // While a touch is captured, other fingers are passed over even with allowNew set.
        if ((allowNew && !m_touch) || t == m_touch) {
            m_touch = t;
            return t;
        }
    }
    return nullptr;
}

void NodeTouch::SetPressedSprite(engine::Sprite* sprite, const engine::Color3B& tint) {
    // Restores the previous sprite first, or it would stay tinted.
    ReleasePressedSprite();
    m_pressedSprite = sprite;
    if (sprite) sprite->setColor(tint);
}

void NodeTouch::ReleasePressedSprite() {
    if (!m_pressedSprite) return;
    m_pressedSprite->setColor(engine::Color3B::white());
    m_pressedSprite = nullptr;
}
