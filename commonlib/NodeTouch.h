// The one-touch capture for plain nodes that get touches forwarded by their layer, with the sprite
// the captured touch holds down.
//
// EndCapture and CancelCapture are the capture's own bookkeeping, named apart from the forwarded
// TouchesEnded / TouchesCancelled of ForwardedTouches so that the one cannot be called for the
// other. A cancelled touch (the system took it: a call, a gesture) releases the capture and the held
// sprite without firing anything. A subclass with presses of its own overrides CancelCapture, drops
// them when IsCapturedIn(touches), then calls this one.
#pragma once

#include "engine/base/Color.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
}

class NodeTouch : public engine::Node {
public:
    // Releases the captured touch if it is in the set.
    virtual void EndCapture(engine::TouchSet* touches);
    // Releases the captured touch and the held sprite, without firing, when the captured touch
    // is in the set; a null set cancels whatever is held.
    virtual void CancelCapture(engine::TouchSet* touches);
    virtual engine::Touch* GetTouch(engine::TouchSet* touches, bool allowNew);
    void ClearTouchCache() { m_touch = nullptr; }
    engine::Touch* GetCapturedTouch() const { return m_touch; }
    // Whether a cancel of this set concerns this node: the captured touch is in it, or the set is
    // null (everything is cancelled).
    bool IsCapturedIn(const engine::TouchSet* touches) const;

    // Holds the sprite down, tinted; a release tints it white again. One sprite at a time.
    void SetPressedSprite(engine::Sprite* sprite, const engine::Color3B& tint);
    engine::Sprite* GetPressedSprite() const { return m_pressedSprite; }
    void ReleasePressedSprite();

private:
    engine::Touch* m_touch = nullptr;
    engine::Sprite* m_pressedSprite = nullptr;
};
