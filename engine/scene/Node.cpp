/*
 * Implements the scene tree: ownership and order of children, transforms, drawing and the running
 * state. Attaching a child to a running node makes it enter, and entering or exiting spreads
 * through the subtree, resuming or pausing actions and timers and moving physics bodies in and out
 * of the world. Callbacks may change the tree while it is being walked, so onEnter, onExit and
 * cleanup work on retained copies of the child list. children_ must stay sorted by local z-order,
 * since both insertion and visit depend on it.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
// Shared by scheduleUpdate and unscheduleUpdate; a timer scheduled on the same node under this key
// would collide with the update timer.
const std::string kUpdateKey = "Node::update";

// The physics world of the scene at the root of the node's tree, if any.
PhysicsWorld* physicsWorldOf(const Node* node) {
    while (node->getParent()) node = node->getParent();
    // A tree whose root is not a Scene has no world, so bodies in it stay out of any simulation.
    const auto* scene = dynamic_cast<const Scene*>(node);
    return scene ? scene->getPhysicsWorld() : nullptr;
}
}  // namespace

Node::Node()
    : scheduler_(Director::getInstance()->getScheduler()),
      actionManager_(Director::getInstance()->getActionManager()),
      eventDispatcher_(Director::getInstance()->getEventDispatcher()) {}

Node* Node::create() { return engine::create<Node>(); }

Node::~Node() {
    // Listeners hold a plain pointer to their node.
    eventDispatcher_->removeEventListenersForTarget(this);
    // Goes through the setter so that the body forgets this node and leaves its world before the
    // reference is dropped.
    setPhysicsBody(nullptr);
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node and must not keep a pointer to it.
        child->parent_ = nullptr;
        child->release();
    }
}

// --- tree -----------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        log("Node::addChild: null child");
        return;
    }
    if (child->parent_ != nullptr || child == this) {
        log("Node::addChild: node '%s' already has a parent", child->name_.c_str());
        return;
    }
    child->retain();
    child->parent_ = this;
    insertChild(child, localZOrder);
    // Done last, so the child's onEnter already sees its parent and its place among the siblings.
    // Under a stopped parent the child waits for the parent's own onEnter.
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before attaching, so an onEnter triggered by addChild can already read the tag.
    if (child) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    // The binary search needs a sorted list and returns the slot after equal values. Adding z 0 to
    // -1, 0, 0, 2 gives index 3, in front of the existing zeros and behind the 2.
    auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                               [](int z, const Node* sibling) { return z < sibling->localZOrder_; });
    children_.insert(at, child);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    // The child keeps its parent and its reference during onExit and cleanup, so both can still
    // reach the tree.
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit of a subclass may have rearranged the children; find the child again.
    auto at = std::find(children_.begin(), children_.end(), child);
    if (at != children_.end()) children_.erase(at);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto at = std::find(children_.begin(), children_.end(), child);
    if (at == children_.end()) return;
    detachChild(static_cast<std::size_t>(at - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto at = std::find(children_.begin(), children_.end(), child);
    if (at == children_.end()) return;
    // The list's reference moves with the pointer, so there is no retain, release, onExit or
    // onEnter here. Erasing first keeps the list sorted for insertChild's search.
    children_.erase(at);
    insertChild(child, localZOrder);
}

void Node::setLocalZOrder(int z) {
    // Without this check, setting the same value would move the node in front of its equals.
    if (z == localZOrder_) return;
    if (parent_) parent_->reorderChild(this, z);
    else localZOrder_ = z;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::getDescendantByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        if (Node* found = child->getDescendantByName(name)) return found;
    }
    return nullptr;
}

// --- placement and appearance ---------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    // Keeps the body in step when game code moves the node; setRotation does the same.
    if (physicsBody_) physicsBody_->followNode();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    if (physicsBody_) physicsBody_->followNode();
}

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->parent_)
        if (!node->visible_) return false;
    return true;
}

DrawState Node::handDown(const DrawState& inherited, const DrawState& displayed) const {
    // Opacity 128 under an inherited 128 displays as (128 * 128 + 127) / 255 = 64. Children
    // inherit 64 with cascading on and 128 with it off.
    return {cascadeOpacity_ ? displayed.opacity : inherited.opacity, cascadeColor_ ? displayed.color : inherited.color};
}

DrawState Node::getDisplayedState() const {
    std::vector<const Node*> ancestors;
    // Collected upwards but combined from the root down, because each ancestor's cascade flags
    // decide what the next one inherits. The result has to match what visit passes along.
    for (const Node* node = parent_; node; node = node->parent_) ancestors.push_back(node);
    // From the root down, each ancestor hands down to the next.
    DrawState inherited;
    for (auto at = ancestors.rbegin(); at != ancestors.rend(); ++at)
        inherited = (*at)->handDown(inherited, inherited.combine((*at)->opacity_, (*at)->color_));
    return inherited.combine(opacity_, color_);
}

// --- transforms -----------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // Clockwise rotation with y up: x' = x cos + y sin, y' = -x sin + y cos.
    // Unrotated nodes (most of them) skip the trigonometry; cos 0 and sin 0 are exact anyway.
    const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const float cosine = rotation_ == 0.0f ? 1.0f : static_cast<float>(std::cos(radians));
    const float sine = rotation_ == 0.0f ? 0.0f : static_cast<float>(std::sin(radians));
    // Scale applies before rotation. At 90 degrees cosine is 0 and sine is 1, so with unit scale
    // the point (1, 0) maps to (0, -1), a clockwise turn.
    AffineTransform t{cosine * scaleX_, -sine * scaleX_, sine * scaleY_, cosine * scaleY_, 0.0f, 0.0f};
    const Vec2 anchor(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    const Vec2 mappedAnchor = t.apply(anchor);
    // The translation puts the anchor exactly on position_. A 100 x 50 node with anchor (0.5,
    // 0.5), scale 2 and no rotation maps its anchor to (100, 50); at position (200, 100) the
    // translation is therefore (100, 50).
    t.tx = position_.x - mappedAnchor.x;
    t.ty = position_.y - mappedAnchor.y;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each step puts the parent's transform outside the one built so far, so a point passes
    // through the nearest parent first and the root last.
    for (const Node* node = parent_; node; node = node->parent_)
        t = AffineTransform::concat(node->getNodeToParentTransform(), t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // A world point lying on the anchor gives (0, 0).
    return convertToNodeSpace(worldPoint) -
           Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint +
                               Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height));
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Rect Node::getBoundingBox() const {
    // Covers this node's own content box only; children that stick out of it are not counted.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- drawing --------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld, const DrawState& parent) {
    if (!visible_) return;
    const AffineTransform nodeToWorld = AffineTransform::concat(parentToWorld, getNodeToParentTransform());
    const DrawState state = parent.combine(opacity_, color_);
    // The node draws with its displayed state, while children get handedDown, which differs when a
    // cascade flag is off.
    const DrawState handedDown = handDown(parent, state);
    // One index serves both loops, which works because children are sorted. With z values -2, -1,
    // 0, 3 the first two are drawn behind the node and the others in front of it.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, nodeToWorld, handedDown);
    draw(renderer, nodeToWorld, state);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, nodeToWorld, handedDown);
}

void Node::draw(Renderer*, const AffineTransform&, const DrawState&) {}

// --- running state --------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added to this node by one of their callbacks
    // enters at once through addChild.
    running_ = true;
    if (physicsBody_) {
        if (PhysicsWorld* world = physicsWorldOf(this)) world->addBody(physicsBody_);
    }
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    // A snapshot: an onEnter may add or remove siblings.
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // Skips a child that an earlier callback removed, and one that is already running, so it
        // does not enter twice.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
    for (Node* child : children) child->release();
}

void Node::onExit() {
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    // Children stop before this node does, the reverse of onEnter, so their onExit still finds the
    // parent running.
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    for (Node* child : children) child->release();
    if (physicsBody_) {
        // Asks the body for its world instead of searching from the root, so removal does not
        // depend on the shape of the tree.
        if (PhysicsWorld* world = physicsBody_->getWorld()) world->removeBody(physicsBody_);
    }
    running_ = false;
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher_->removeEventListenersForTarget(this);
    // Copied and retained because a child's cleanup may change the list or drop the last other
    // reference to a sibling.
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children) child->cleanup();
    for (Node* child : children) child->release();
}

// --- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // An action given to a stopped node starts paused and begins when onEnter resumes the target.
    // The schedule methods pass the same flag for timers.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) { actionManager_->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }
void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return actionManager_->getNumberOfRunningActionsInTarget(this); }

// --- timers ---------------------------------------------------------------------------------

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    scheduler_->schedule(std::move(callback), this, interval, !running_, key);
}

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler_->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    // Zero interval and zero repeats leave only the first firing, after the delay.
    scheduler_->schedule(std::move(callback), this, 0.0f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }
void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, const_cast<Node*>(this)); }

void Node::scheduleUpdate() {
    // Capturing a plain this relies on the scheduler retaining the node while it holds a timer for
    // it. The call is virtual, so a subclass's update runs.
    scheduler_->schedule([this](float dt) { update(dt); }, this, 0.0f, !running_, kUpdateKey);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::update(float) {}

// --- physics --------------------------------------------------------------------------------

void Node::setPhysicsBody(PhysicsBody* body) {
    // Without this return, setting the current body again would reach the check below and be
    // refused, since that body already has a node.
    if (body == physicsBody_) return;
    // Checked before the old body is detached, so a refusal leaves the node as it was.
    if (body && body->getNode()) {
        log("Node::setPhysicsBody refuses a body that already belongs to another node");
        return;
    }
    if (PhysicsBody* old = std::exchange(physicsBody_, nullptr)) {
        // Detached first, so a removal queued during a step does not hold on to this node (which
        // may be in its destructor).
        old->setNode(nullptr);
        if (PhysicsWorld* world = old->getWorld()) world->removeBody(old);
        // Balances the retain made when the body was set, and comes last because the calls above
        // still use the body.
        old->release();
    }
    if (!body) return;
    body->retain();
    physicsBody_ = body;
    body->setNode(this);
    // Needs the node set just above, and places the body at the node before it can join a world.
    body->followNode();
    // On a stopped node the body waits here, and onEnter adds it to the world.
    if (running_) {
        if (PhysicsWorld* world = physicsWorldOf(this)) world->addBody(body);
    }
}

}  // namespace engine
