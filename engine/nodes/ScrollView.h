// A clipped view onto a larger container that the player drags. Vertical or horizontal, with
// inertia after the finger lifts; without bounce the offset never leaves the content.
#pragma once

#include "engine/nodes/Layer.h"

namespace engine {

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };

    static ScrollView* create(const Size& viewSize, Node* container) {
        return createAutoreleased<ScrollView>(viewSize, container);
    }
    bool init(const Size& viewSize, Node* container);
    ~ScrollView() override;

    void setViewSize(const Size& size) { m_viewSize = size; }
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container; }
    // The container's size (the scrolled content), as the view's own size is the view size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;
    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool bounce) { m_bounceable = bounce; }
    bool isBounceable() const { return m_bounceable; }

    // The container's position inside the view; (0, 0) shows its bottom-left corner.
    void setContentOffset(Vec2 offset);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_velocity.x != 0 || m_velocity.y != 0; }
    // Stops inertial scrolling at once.
    void stopDeceleration() { m_velocity = Vec2(); }
    // The view's rectangle in world (design) coordinates.
    Rect viewRectInWorld() const;

    void touchesBegan(TouchSet* touches, Event* event) override;
    void touchesMoved(TouchSet* touches, Event* event) override;
    void touchesEnded(TouchSet* touches, Event* event) override;
    void touchesCancelled(TouchSet* touches, Event* event) override;
    void update(float dt) override;
    void onEnter() override;
    void visit(DrawList& list, const AffineTransform& parentToWorld) override;

private:
    Vec2 clampOffset(Vec2 offset) const;

    Node* m_container = nullptr; // child
    Size m_viewSize;
    Direction m_direction = Direction::Both;
    bool m_bounceable = false;
    Touch* m_touch = nullptr; // the finger dragging, while one is
    bool m_dragging = false;
    Vec2 m_velocity; // points per second
    Vec2 m_lastMove;
    float m_lastMoveDt = 0;
    float m_sinceMove = 0;
};

} // namespace engine
