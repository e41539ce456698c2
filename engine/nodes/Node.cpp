/*
 * Keeps a tree in which a parent holds one reference to each child and the child points back
 * without one. Additions and z changes all go through insertChild, which keeps the list sorted,
 * and removals through detachChild, which undoes the link and drops the reference. Entering and
 * leaving the running tree spread from a node to its children, while ticks and actions are handed
 * to the director's scheduler and action manager. Drawing walks the same sorted list, multiplying
 * transforms on the way down.
 */
#include "engine/nodes/Node.h"

#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace engine {

// Both counters are shared by all nodes and raised before use, so the first number given out is 1
// and 0 means none was given yet.
uint64_t Node::s_nextArrival = 0;
uint64_t Node::s_nextChildrenVersion = 0;

namespace {
bool drawsBefore(const Node* a, int z, uint64_t arrival) {
    return a->getZOrder() < z || (a->getZOrder() == z && a->getOrderOfArrival() < arrival);
}
} // namespace

Node::~Node() {
    // The scheduler holds a plain pointer, so it has to be dropped before the memory goes.
    if (m_updateScheduled) Director::shared()->getScheduler()->unscheduleUpdate(this);
    for (Node* child : m_children) {
        // A child retained elsewhere outlives this node and must not keep a dangling parent.
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = ++s_nextArrival;
    // The children stay sorted by z, then arrival, and the newest arrival goes after every child
    // of the same z: a binary search, so that adding n children in a row (a text of n characters)
    // is not quadratic.
    auto it = std::partition_point(m_children.begin(), m_children.end(), [&](const Node* c) {
        // With children of z -1, 0, 0, 5, a new child of z 0 lands at index 3: both older zeros
        // have smaller arrival numbers.
        return drawsBefore(c, zOrder, child->m_orderOfArrival);
    });
    m_children.insert(it, child);
    m_childrenVersion = ++s_nextChildrenVersion;
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this || child->m_parent) {
        std::fprintf(stderr, "engine: addChild refused (%s)\n",
                     !child          ? "null child"
                     : child == this ? "child is the node itself"
                                     : "child already has a parent");
        assert(false && "addChild of a null node, of itself, or of a node that already has a parent");
        return;
    }
    child->retain();
    child->m_tag = tag;
    // Parent and list position are set before onEnter, so the child's handler already finds itself
    // in the tree.
    child->m_parent = this;
    insertChild(child, zOrder);
    if (m_running) child->onEnter();
}

void Node::detachChild(Node* child, bool cleanup) {
    // From the back: removing every child goes last first, so that is one step each.
    auto found = std::find(m_children.rbegin(), m_children.rend(), child);
    if (found == m_children.rend()) return;
    // A reverse iterator's base is one element past the one it names, hence the step: for the last
    // of three children, base() alone gives end, after the step index 2.
    auto it = std::next(found).base();
    // Exit and cleanup run while the child still has its parent; the release comes last because it
    // may destroy the child.
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    m_children.erase(it);
    m_childrenVersion = ++s_nextChildrenVersion;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (child->m_parent != this) {
        std::fprintf(stderr, "engine: removeChild of a node that is not a child\n");
        assert(false && "removeChild of a node that is not a child");
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Calls detachChild directly, so an override of removeChild is not consulted here.
    while (!m_children.empty())
        detachChild(m_children.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // The parent's reference carries over, and the child neither exits nor enters. Even with an
    // unchanged z it moves behind its equals, as it gets a new arrival number.
    m_children.erase(it);
    insertChild(child, zOrder);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

void Node::setZOrder(int zOrder) {
    if (m_parent)
        m_parent->reorderChild(this, zOrder);
    else
        m_zOrder = zOrder;
}

void Node::setPosition(const Vec2& position) {
    m_position = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
}
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}
void Node::setScaleX(float scale) {
    m_scaleX = scale;
}
void Node::setScaleY(float scale) {
    m_scaleY = scale;
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
}

AffineTransform Node::nodeToParentTransform() const {
    float rad = m_rotation * float(M_PI) / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    // Clockwise rotation in a y-up space, then scale, about the anchor.
    t.a = cs * m_scaleX;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, so the point (1, 0) goes to (0, -1):
    // right turns to down.
    t.b = -sn * m_scaleX;
    t.c = sn * m_scaleY;
    t.d = cs * m_scaleY;
    Vec2 anchor = m_ignoreAnchor ? Vec2() : getAnchorPointInPoints();
    // Chosen so that the anchor lands exactly on the position. Size 100 x 50, anchor (0.5, 0.5),
    // scale 2, position (200, 100), no rotation: the origin goes to (100, 50).
    t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->nodeToParentTransform().concat(t);
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

void Node::scheduleUpdate() {
    // The flag lets unscheduleUpdate and the destructor skip the scheduler's linear search for
    // nodes that never asked for ticks.
    m_updateScheduled = true;
    Director::shared()->getScheduler()->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (!m_updateScheduled) return;
    m_updateScheduled = false;
    Director::shared()->getScheduler()->unscheduleUpdate(this);
}

Action* Node::runAction(Action* action) {
    Director::shared()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::shared()->getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    Director::shared()->getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::shared()->getActionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::shared()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::numberOfRunningActions() const {
    return Director::shared()->getActionManager()->numberOfRunningActionsInTarget(this);
}

void Node::onEnter() {
    // Set before the walk: a child added by a handler during it is entered at once by addChild,
    // and the check below then keeps it from entering twice.
    m_running = true;
    // Children may be added or removed by an onEnter: walk a retained copy.
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children)
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onExit() {
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children)
        if (child->m_parent == this && child->m_running) child->onExit();
    // Children leave first, so their handlers still see this node as running.
    m_running = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleUpdate();
    std::vector<RefPtr<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children)
        child->cleanup();
}

void Node::visitChildren(DrawList& list, const AffineTransform& world, bool front) {
    for (size_t i = 0; i < m_children.size(); ++i) {
        Node* child = m_children[i];
        // Negative z is the back pass, zero and above the front pass.
        if ((child->m_zOrder >= 0) == front) child->visit(list, world);
    }
}

void Node::visit(DrawList& list, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, not just this node's own drawing.
    if (!m_visible) return;
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    // Children with z -1, 0 and 3 give the order -1, this node, 0, 3.
    visitChildren(list, world, false);
    draw(list, world);
    visitChildren(list, world, true);
}

} // namespace engine
