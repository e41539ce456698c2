/*
 * Lets a finger drag a container inside a clipped view and coasts on after release. The touch
 * handlers follow one touch at a time and move the container through setContentOffset; the end of
 * the touch turns the last move into a velocity. During a drag, update measures the time since the
 * last move, and otherwise it plays out the coast. It depends on the tick that onEnter schedules.
 */
#include "engine/nodes/ScrollView.h"

#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDecelerationPerSecond = 0.05f; // velocity left after one second of coasting
constexpr float kStopSpeed = 4.0f;              // points per second
} // namespace

bool ScrollView::init(const Size& viewSize, Node* container) {
    Layer::init();
    setIgnoreAnchorPointForPosition(true);
    m_viewSize = viewSize;
    m_container = container ? container : Node::create();
    m_container->setIgnoreAnchorPointForPosition(true);
    m_container->setPosition(0, 0);
    Node::addChild(m_container, 0, kInvalidTag);
    // Called on Node by name because m_container is already set, and the override would resize the
    // container instead.
    Node::setContentSize(viewSize);
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() {
    if (m_touch) m_touch->release();
}

void ScrollView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void ScrollView::setContentSize(const Size& size) {
    if (m_container) {
        m_container->setContentSize(size);
        // Clamps the offset again, as its limits depend on the container's size.
        setContentOffset(getContentOffset());
    } else {
        Node::setContentSize(size);
    }
}

// Node's function of this name is not virtual, so a call through a Node pointer gives the view's
// own stored size instead.
const Size& ScrollView::getContentSize() const {
    return m_container->getContentSize();
}

// A view 100 wide over content 300 wide at scale 1 gives -200; content narrower than the view
// gives 0, which leaves a clamped offset no room to move.
Vec2 ScrollView::minContainerOffset() const {
    const Size& c = m_container->getContentSize();
    return {std::min(0.0f, m_viewSize.width - c.width * m_container->getScaleX()),
            std::min(0.0f, m_viewSize.height - c.height * m_container->getScaleY())};
}

Vec2 ScrollView::maxContainerOffset() const {
    return {0, 0};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    if (m_bounceable) return offset;
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(Vec2 offset) {
    m_container->setPosition(clampOffset(offset));
}

Vec2 ScrollView::getContentOffset() const {
    return m_container->getPosition();
}

Rect ScrollView::viewRectInWorld() const {
    AffineTransform t = nodeToWorldTransform();
    return t.applyToRect(Rect(0, 0, m_viewSize.width, m_viewSize.height));
}

void ScrollView::touchesBegan(TouchSet* touches, Event*) {
    if (!touches || !isTouchEnabled() || !isVisible() || m_touch) return;
    for (Touch* t : *touches) {
        if (viewRectInWorld().containsPoint(t->getLocation())) {
            m_touch = t;
            // Keeps the touch alive between events; touchesEnded or the destructor gives the
            // reference back.
            m_touch->retain();
            m_dragging = true;
            m_velocity = Vec2();
            m_lastMove = Vec2();
            m_sinceMove = 0;
            return;
        }
    }
}

void ScrollView::touchesMoved(TouchSet* touches, Event*) {
    if (!touches || !m_touch || !isTouchEnabled()) return;
    if (std::find(touches->begin(), touches->end(), m_touch) == touches->end()) return;
    Vec2 delta = m_touch->getLocation() - m_touch->getPreviousLocation();
    if (m_direction == Direction::Vertical) delta.x = 0;
    if (m_direction == Direction::Horizontal) delta.y = 0;
    setContentOffset(getContentOffset() + delta);
    m_lastMove = delta;
    // With no tick since the previous move the time would be 0; the floor of 1/120 second makes a
    // 5-point move count as 600 points per second.
    m_lastMoveDt = std::max(m_sinceMove, 1.0f / 120.0f);
    m_sinceMove = 0;
}

void ScrollView::touchesEnded(TouchSet* touches, Event*) {
    if (!m_touch) return;
    if (touches && std::find(touches->begin(), touches->end(), m_touch) == touches->end()) return;
    // Coast with the speed of the last move, unless the finger rested before lifting.
    if (isTouchEnabled() && m_sinceMove < 0.1f && m_lastMoveDt > 0)
        m_velocity = m_lastMove * (1.0f / m_lastMoveDt);
    m_dragging = false;
    m_touch->release();
    m_touch = nullptr;
}

void ScrollView::touchesCancelled(TouchSet* touches, Event* event) {
    touchesEnded(touches, event);
}

void ScrollView::update(float dt) {
    if (m_dragging) {
        m_sinceMove += dt;
        return;
    }
    if (!isDecelerating() || dt <= 0) return;
    Vec2 before = getContentOffset();
    setContentOffset(before + m_velocity * dt);
    Vec2 after = getContentOffset();
    // Hitting an end of the content stops the coast on that axis.
    if (after.x == before.x) m_velocity.x = 0;
    if (after.y == before.y) m_velocity.y = 0;
    // Raising to the power dt makes the decay independent of the frame rate: two steps of half a
    // second multiply by about 0.224 each, 0.05 together.
    m_velocity = m_velocity * std::pow(kDecelerationPerSecond, dt);
    // The decay only creeps towards zero, so without this cut-off isDecelerating would stay true
    // long after visible motion ends.
    if (m_velocity.length() < kStopSpeed) m_velocity = Vec2();
}

void ScrollView::visit(DrawList& list, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    // Pushed after the visibility test, so that the early return leaves no clip without its pop.
    list.pushClip(world.applyToRect(Rect(0, 0, m_viewSize.width, m_viewSize.height)));
    visitChildren(list, world, false);
    draw(list, world);
    visitChildren(list, world, true);
    list.popClip();
}

} // namespace engine
