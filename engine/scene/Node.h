// Node: one element of the scene graph. A node owns (retains) its children, kept in draw order:
// ascending local z-order, ties in the order they were added or last reordered. It carries its
// placement (position of its anchor point in the parent, anchor point as a fraction of the content
// size, scale per axis, rotation in clockwise degrees), visibility, opacity and colour (inherited
// by the subtree unless cascading is turned off) and a global z-order for the renderer.
//
// Running state: a node is running while it is in the running scene's tree; onEnter/onExit follow
// attachment. Its actions and timers (kept by the Director's ActionManager and Scheduler, which
// retain the node while they hold entries for it) run only while it is running. Removing a node
// with clean-up stops its actions, timers and event listeners for good; without clean-up they
// resume when the node enters a running tree again.
//
// Drawing: visit(renderer, parentToWorld, parentState) skips an invisible node and its subtree,
// otherwise visits the children with local z < 0, then draws the node itself, then visits the
// rest. draw() does nothing here; drawable nodes override it and hand the renderer a command
// tagged with getGlobalZOrder().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Create.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/DrawState.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class PhysicsBody;
class Renderer;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- tree -------------------------------------------------------------------------------
    // Adding a child that already has a parent is refused with a log line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // Moves `child` to its new z-order, after (in front of) every sibling that already has it.
    void reorderChild(Node* child, int localZOrder);

    // Direct children only; the first match in draw order, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The whole subtree below this node, depth first, each node before its children (in draw
    // order): the first descendant named `name`, or null. The node itself is not a candidate.
    Node* getDescendantByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // Reorders among the siblings only when the value changes.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Orders draw commands across the whole frame (stable: ties keep tree order).
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }

    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- placement --------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Fractions of the content size; (0, 0) is the bottom-left corner.
    virtual void setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setContentSize(const Size& size) { contentSize_ = size; }
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScale(float scaleX, float scaleY) { setScaleX(scaleX), setScaleY(scaleY); }
    virtual void setScaleX(float scaleX) { scaleX_ = scaleX; }
    virtual void setScaleY(float scaleY) { scaleY_ = scaleY; }
    // The x scale; meaningful as "the" scale when both axes agree.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Clockwise, in degrees.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- appearance -------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Visible in itself and through every ancestor.
    bool isVisibleInTree() const;

    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    // When off, the subtree inherits what this node inherited, not this node's own value.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity and colour as drawn: own values times what the ancestors hand down.
    DrawState getDisplayedState() const;

    // --- transforms -------------------------------------------------------------------------
    // Maps node-local points (origin at the bottom-left of the content box) into the parent.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, with node points measured from the anchor point instead of the bottom-left.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // A touch's current location (design points) in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content box in the parent's space (axis-aligned bounds when rotated).
    Rect getBoundingBox() const;

    // --- drawing ----------------------------------------------------------------------------
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld, const DrawState& parent);
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state);

    // --- running state ----------------------------------------------------------------------
    // Overrides must call the base. Node::onEnter marks the node running, then lets the children
    // enter; Node::onExit lets the children exit, then marks the node stopped.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops this node's and its subtree's actions, timers and event listeners.
    virtual void cleanup();

    // --- actions ----------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers -----------------------------------------------------------------------------
    using TimerCallback = std::function<void(float dt)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    // Calls `callback` every `interval` seconds (every frame when 0) under `key`. Scheduling a
    // key that is already scheduled changes its callback and interval, keeping its elapsed time.
    void schedule(TimerCallback callback, float interval, const std::string& key);
    // Fires after `delay`, then every `interval`, `repeat` more times after the first.
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- physics ----------------------------------------------------------------------------
    // Gives the node a body (null takes the current one away). The body follows the node's world
    // position and rotation and drives them back after every physics step; while the node runs
    // in a scene made with physics the body is part of that scene's world. A body that belongs
    // to another node is refused with a log line.
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return physicsBody_; }

protected:
    friend class Creator;
    Node();

    std::vector<Node*> children_;
    Node* parent_ = nullptr;

private:
    void insertChild(Node* child, int localZOrder);
    // What the children inherit, given what this node inherited and its displayed state.
    DrawState handDown(const DrawState& inherited, const DrawState& displayed) const;
    void detachChild(std::size_t index, bool cleanup);

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;

    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;
    std::string name_;
    int tag_ = INVALID_TAG;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool running_ = false;
    PhysicsBody* physicsBody_ = nullptr;  // retained
};

}  // namespace engine
