// The node tree: every visible thing is a Node. Children are kept ordered by z, then by the order
// in which their z was last set (adding and reordering both count), which is also the drawing order.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {

class Action;
class DrawList;
class Layer;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create() { return createAutoreleased<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    // --- tree ---
    void addChild(Node* child) {
        addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag);
    }
    void addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kInvalidTag); }
    virtual void addChild(Node* child, int zOrder, int tag);
    // cleanup stops the child's actions and per-frame tick (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    // Changes whenever a child is added, removed or given a z. Versions are never reused, by any
    // node: a node and a version name one list of children.
    uint64_t getChildrenVersion() const { return m_childrenVersion; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    int getZOrder() const { return m_zOrder; }
    // Sets z through the parent so that the new z also gives a new arrival number.
    void setZOrder(int zOrder);
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

    // --- kinds, without a dynamic_cast on every frame ---
    // The node as a layer, or null.
    virtual Layer* asLayer() { return nullptr; }
    // The node's colour and opacity interface, or null. Looked up once, so not to be asked while
    // the node is still being constructed.
    RGBAProtocol* asRGBA() {
        if (!m_rgbaKnown) {
            m_rgba = dynamic_cast<RGBAProtocol*>(this);
            m_rgbaKnown = true;
        }
        return m_rgba;
    }

    // --- geometry (points, in the parent's space) ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
    }
    // Layers and scenes place their origin at their position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    void setScale(float scale) { setScaleX(scale), setScaleY(scale); }
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }
    // The content rectangle in the parent's space.
    Rect boundingBox() const;

    // --- per-frame tick ---
    // update(dt) is called every frame while the node is in the running tree.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return m_updateScheduled; }
    virtual void update(float /*dt*/) {}

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops actions and the tick of this node and all its descendants.
    virtual void cleanup();

    // --- drawing ---
    virtual void visit(DrawList& list, const AffineTransform& parentToWorld);
    virtual void draw(DrawList& /*list*/, const AffineTransform& /*nodeToWorld*/) {}

    Node() = default;

protected:
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);
    void visitChildren(DrawList& list, const AffineTransform& world, bool front);

    std::vector<Node*> m_children;
    Node* m_parent = nullptr;

private:
    static uint64_t s_nextArrival;
    static uint64_t s_nextChildrenVersion;

    int m_zOrder = 0;
    uint64_t m_orderOfArrival = 0;
    int m_tag = kInvalidTag;
    void* m_userData = nullptr;
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1, m_rotation = 0;
    bool m_visible = true;
    bool m_ignoreAnchor = false;
    bool m_running = false;
    bool m_updateScheduled = false;
    uint64_t m_childrenVersion = 0;
    bool m_rgbaKnown = false;
    RGBAProtocol* m_rgba = nullptr;
};

} // namespace engine
