/*
 * Runs a frame of physics as equal Chipmunk steps and, after each, writes the dynamic bodies'
 * places back to their nodes. Adding or removing a body changes the world's own list at once;
 * reconcile then brings the space into line, immediately or when the running step ends. Chipmunk's
 * callbacks find the world through the handler's userData: begin works out from the bitmasks
 * whether a pair collides or is reported and stores that in the arbiter, and the later callbacks
 * read it back. Two queues hold changes back, one for the space while it steps and one for the
 * listener list while it is walked.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "engine/scene/Node.h"

namespace engine {

namespace {

constexpr int kMaxSubsteps = 16;

// What the world decided about a pair when it began touching, kept in the arbiter.
constexpr std::uintptr_t kCollides = 1;
// The two flags are separate bits, so a pair may be reported without colliding, or collide without
// a listener hearing of it. A pair with neither is refused in onBegin.
constexpr std::uintptr_t kReported = 2;

// The library announces itself on stdout when it creates its first space. Make that first space
// here with stdout pointed at /dev/null, so the banner never mixes into the program's output.
void swallowLibraryBanner() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Text the program has already buffered must go out first, or it would be written to
        // /dev/null along with the banner.
        std::fflush(stdout);
        int saved = dup(STDOUT_FILENO);
        int null = open("/dev/null", O_WRONLY);
        // Stdout is redirected only if a copy of it could be saved, since otherwise it could not
        // be put back. If something fails here the space is still made and the banner simply
        // shows.
        bool redirected = saved >= 0 && null >= 0 && dup2(null, STDOUT_FILENO) >= 0;
        cpSpaceFree(cpSpaceNew());
        // The banner may still sit in the stdio buffer, so it is flushed while the descriptor
        // points at /dev/null.
        std::fflush(stdout);
        if (redirected) dup2(saved, STDOUT_FILENO);
        if (null >= 0) close(null);
        if (saved >= 0) close(saved);
    });
}

void ignorePostSolve(cpArbiter*, cpSpace*, cpDataPointer) {}

// Sum of the ancestors' rotations: the node's world rotation minus its own.
float parentWorldRotation(const Node* parent) {
    float degrees = 0.0f;
    for (; parent; parent = parent->getParent()) degrees += parent->getRotation();
    return degrees;
}

}  // namespace

// Static functions with the C signatures Chipmunk calls. Each casts the data pointer back to the
// world, so userData must hold exactly the PhysicsWorld pointer set in the constructor.
struct PhysicsWorldCallbacks {
    static cpBool begin(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        return static_cast<PhysicsWorld*>(data)->onBegin(arbiter);
    }
    static cpBool preSolve(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        return static_cast<PhysicsWorld*>(data)->onPreSolve(arbiter);
    }
    static void postSolve(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        static_cast<PhysicsWorld*>(data)->onPostSolve(arbiter);
    }
    static void separate(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        static_cast<PhysicsWorld*>(data)->onSeparate(arbiter);
    }
};

PhysicsWorld::PhysicsWorld() {
    swallowLibraryBanner();
    space_ = cpSpaceNew();
    cpSpaceSetIterations(space_, kSolverIterations);
    // The post-solve function is left out here because update picks it before it steps, depending
    // on the listeners present.
    handler_ = cpSpaceAddDefaultCollisionHandler(space_);
    handler_->beginFunc = PhysicsWorldCallbacks::begin;
    handler_->preSolveFunc = PhysicsWorldCallbacks::preSolve;
    handler_->separateFunc = PhysicsWorldCallbacks::separate;
    handler_->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    // From here isLive is false for every shape, so taking the bodies out cannot call a listener
    // on a world that is being destroyed.
    closing_ = true;
    while (!bodies_.empty()) removeBody(bodies_.back().get());
    // Freeing a space does not free or detach what it holds. Bodies can outlive the world through
    // other references, so they have to be out of the space by now.
    cpSpaceFree(space_);
}

void PhysicsWorld::setGravity(const Vec2& gravity) { cpSpaceSetGravity(space_, cpv(gravity.x, gravity.y)); }

Vec2 PhysicsWorld::getGravity() const {
    cpVect g = cpSpaceGetGravity(space_);
    return {static_cast<float>(g.x), static_cast<float>(g.y)};
}

void PhysicsWorld::setRestingSleep(float seconds, float restSpeed) {
    sleepTimeThreshold_ = seconds > 0.0f ? seconds : 0.0f;
    // An infinite threshold is how Chipmunk is told that bodies never fall asleep; a threshold of
    // 0 would mean something else, so 0 is translated here.
    cpSpaceSetSleepTimeThreshold(space_, sleepTimeThreshold_ > 0.0f ? sleepTimeThreshold_ : INFINITY);
    cpSpaceSetIdleSpeedThreshold(space_, std::max(restSpeed, 0.0f));
    if (sleepTimeThreshold_ > 0.0f) return;
    for (const RefPtr<PhysicsBody>& body : bodies_)
        if (body->dynamic_ && cpBodyGetSpace(body->body_) == space_ && cpBodyIsSleeping(body->body_))
            cpBodyActivate(body->body_);
}

bool PhysicsWorld::isStepping() const { return cpSpaceIsLocked(space_); }

void PhysicsWorld::update(float dt) {
    double simulated = static_cast<double>(speed_) * dt;
    // Written as negated comparisons so that NaN is turned away together with zero and negative
    // values; no step is taken then and the last sub-step count stays as it was.
    if (!(simulated > 0.0) || !(substepLimit_ > 0.0f)) return;
    const double longest = shortestSubstep_ > 0.0f ? adaptiveSubstep(simulated) : substepLimit_;
    // Taking off 1e-9 keeps rounding noise from adding a step: a ratio of 2.0000000001 gives 2
    // sub-steps, while 2.5 still gives 3.
    int substeps = static_cast<int>(std::ceil(simulated / longest - 1e-9));
    substeps = std::clamp(substeps, 1, kMaxSubsteps);
    // The minimum matters only when the count was capped. A 0.5 s frame at a 1/60 s limit needs 30
    // sub-steps and gets 16; 0.5 / 16 would be 0.031 s, so 1/60 s is used and about 0.23 s is
    // dropped.
    double substep = std::min(simulated / substeps, longest);
    lastSubsteps_ = substeps;
    // Post-solve runs for every touching pair on every step; leave it to the library when no
    // listener wants it.
    bool postSolve = std::any_of(listeners_.begin(), listeners_.end(),
                                 [](const ListenerEntry& e) { return e.listener && e.listener->onContactPostSolve; });
    handler_->postSolveFunc = postSolve ? PhysicsWorldCallbacks::postSolve : ignorePostSolve;
    for (int i = 0; i < substeps; ++i) {
        {
            // This scope closes straight after the step, so queued changes are applied before the
            // nodes are synced and before the next sub-step begins.
            DeferredChanges::Walk walk(spaceChanges_);
            cpSpaceStep(space_, substep);
        }
        syncNodes();
    }
}

void PhysicsWorld::setAdaptiveSubsteps(float shortest, float radiusShare) {
    shortestSubstep_ = shortest > 0.0f ? shortest : 0.0f;
    radiusShare_ = radiusShare > 0.0f ? radiusShare : 1.0f;
}

namespace {

// Half the narrowest extent of the body's shapes: a circle's radius, half a box's shorter side.
double smallestRadius(const std::vector<RefPtr<PhysicsShape>>& shapes) {
    // A circle's size is its bounding square, so one formula serves both kinds; a 20 x 8 box gives
    // 4. A body without shapes gives infinity and so does not affect the caller's minimum.
    double radius = INFINITY;
    for (const RefPtr<PhysicsShape>& shape : shapes) {
        const Size size = shape->getSize();
        radius = std::min(radius, 0.5 * std::min(size.width, size.height));
    }
    return radius;
}

// Whether anything but the body itself touches it or lies within `reach` of its shapes.
struct Reach {
    cpSpace* space;
    cpBody* self;
    double distance;
    bool found;
};

void markTouching(cpBody*, cpArbiter*, void* data) { static_cast<Reach*>(data)->found = true; }

void markOther(cpShape* shape, void* data) {
    auto* reach = static_cast<Reach*>(data);
    // The box query also finds the searching body's own shapes, which must not count as
    // neighbours.
    if (cpShapeGetBody(shape) != reach->self) reach->found = true;
}

void searchAround(cpBody*, cpShape* shape, void* data) {
    auto* reach = static_cast<Reach*>(data);
    if (reach->found) return;
    // The shape's bounding box is widened by the distance on all four sides. This is a coarse
    // test: a neighbour whose box overlaps counts even if the two would miss each other, which
    // errs towards shorter sub-steps.
    const cpBB bb = cpShapeGetBB(shape);
    const double d = reach->distance;
    cpSpaceBBQuery(reach->space, cpBBNew(bb.l - d, bb.b - d, bb.r + d, bb.t + d), CP_SHAPE_FILTER_ALL, markOther,
                   reach);
}

bool meetsAnything(cpSpace* space, cpBody* body, double distance) {
    Reach reach{space, body, distance, false};
    // Existing contacts are checked first because that costs less than a spatial query for each
    // shape.
    cpBodyEachArbiter(body, markTouching, &reach);
    if (!reach.found) cpBodyEachShape(body, searchAround, &reach);
    return reach.found;
}

}  // namespace

double PhysicsWorld::adaptiveSubstep(double seconds) const {
    const double longest = substepLimit_;
    // The smallest body that moves, and the speed that would carry it past its share in the longest sub-step.
    double radius = INFINITY;
    for (const RefPtr<PhysicsBody>& body : bodies_)
        if (body->dynamic_ && cpBodyGetSpace(body->body_) == space_ && !cpBodyIsSleeping(body->body_))
            radius = std::min(radius, smallestRadius(body->shapes_));
    // Still infinite when no awake dynamic body in the space has a shape, so there is nothing to
    // shorten the sub-step for.
    if (!std::isfinite(radius)) return longest;
    const double allowed = radiusShare_ * radius;
    // The speed up to which the longest sub-step is good enough. With radius 10, share 0.5 and a
    // limit of 1/60 s, allowed is 5 and quick is 150; a body at 300 that can meet something brings
    // the sub-step down to 5 / 600, or 1/120 s.
    const double quick = allowed / (2.0 * longest);
    double fastest = 0.0;
    for (const RefPtr<PhysicsBody>& body : bodies_) {
        cpBody* cp = body->body_;
        if (!body->dynamic_ || cpBodyGetSpace(cp) != space_ || cpBodyIsSleeping(cp)) continue;
        const double speed = cpvlength(cp->v);
        // Only a body faster than both quick and the fastest found so far can change the result,
        // so the costly neighbour search is skipped for the others.
        if (speed <= std::max(quick, fastest)) continue;
        // The reach is the distance covered in the whole frame, not in one sub-step, because the
        // length chosen here holds for all of the frame's sub-steps.
        if (meetsAnything(space_, cp, speed * seconds)) fastest = speed;
    }
    if (fastest <= quick) return longest;
    return std::clamp(allowed / (2.0 * fastest), static_cast<double>(shortestSubstep_), longest);
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body || body->world_ == this) return;
    if (body->world_) body->world_->removeBody(body);
    // This must be set before reconcile, because apply reads world_ to decide whether the body
    // goes into the space or out of it.
    body->world_ = this;
    bodies_.emplace_back(body);
    body->followNode();
    reconcile(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body || body->world_ != this) return;
    // The list may hold the last reference, so the body is kept alive until reconcile has used it
    // or queued its own reference.
    RefPtr<PhysicsBody> keep(body);
    // Clearing this at once makes isLive fail for the body's shapes, which silences further
    // callbacks even while Chipmunk still holds them until the step ends.
    body->world_ = nullptr;
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), body));
    reconcile(body);
}

void PhysicsWorld::addContactListener(PhysicsContactListener* listener, int fixedPriority) {
    if (!listener) return;
    listenerChanges_.request([this, keep = RefPtr<PhysicsContactListener>(listener), fixedPriority] {
        // The duplicate test runs when the change is applied, not when it is asked for, so two
        // additions of one listener during the same dispatch still leave a single entry.
        if (std::any_of(listeners_.begin(), listeners_.end(),
                        [&](const ListenerEntry& e) { return e.listener == keep; }))
            return;
        // Lower priorities come first and equal ones keep the order of arrival: with 1, 5, 5 in
        // the list, a new 5 goes last and a 3 goes between 1 and the first 5.
        auto after = std::upper_bound(listeners_.begin(), listeners_.end(), fixedPriority,
                                      [](int priority, const ListenerEntry& e) { return priority < e.priority; });
        listeners_.insert(after, ListenerEntry{keep, fixedPriority});
    });
}

void PhysicsWorld::removeContactListener(PhysicsContactListener* listener) {
    // Blanked at once, so a running dispatch calls it no more; the entry goes when it ends.
    for (ListenerEntry& e : listeners_)
        if (e.listener == listener) e.listener.reset();
    // Matching the listener itself as well as blank entries also catches one whose addition was
    // still queued when the loop above ran.
    listenerChanges_.request([this, gone = RefPtr<PhysicsContactListener>(listener)] {
        std::erase_if(listeners_, [&](const ListenerEntry& e) { return !e.listener || e.listener == gone; });
    });
}

void PhysicsWorld::removeAllContactListeners() {
    for (ListenerEntry& e : listeners_) e.listener.reset();
    listenerChanges_.request([this] { listeners_.clear(); });
}

// --- structural changes ---------------------------------------------------------------------

void PhysicsWorld::reconcile(PhysicsBody* body) {
    if (!spaceChanges_.isWalking()) {
        apply(body);
        return;
    }
    // A waiting change keeps the body, and a leaving body's node, alive until it is applied.
    spaceChanges_.request(
        [this, keep = RefPtr<PhysicsBody>(body), node = RefPtr<Ref>(body->node_)] { apply(keep.get()); });
}

void PhysicsWorld::removeShapeFromSpace(PhysicsShape* shape, PhysicsBody* formerBody) {
    if (!spaceChanges_.isWalking()) {
        applyShapeRemoval(shape);
        return;
    }
    // The former body is captured only to keep it alive: until applyShapeRemoval runs, the
    // Chipmunk shape still points at that body's cpBody.
    spaceChanges_.request([this, keep = RefPtr<PhysicsShape>(shape), body = RefPtr<PhysicsBody>(formerBody)] {
        applyShapeRemoval(keep.get());
    });
}

// Each step checks the space first, so a queue that asks for the same thing twice, or for
// something already undone, applies cleanly.
void PhysicsWorld::apply(PhysicsBody* body) {
    cpBody* cp = body->body_;
    if (body->world_ == this) {
        cpSpace* current = cpBodyGetSpace(cp);
        if (current && current != space_) return;  // still leaving another world's space
        cpBodyType type = body->dynamic_ ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC;
        if (cpBodyGetType(cp) != type) {
            cpBodySetType(cp, type);
            // Changing the type makes Chipmunk replace mass and moment, infinite for a static body
            // and recomputed from the shapes for a dynamic one, so the body's own values have to
            // be set again.
            body->applyMass();
        }
        if (!current) cpSpaceAddBody(space_, cp);
        for (const RefPtr<PhysicsShape>& shape : body->shapes_)
            if (!cpSpaceContainsShape(space_, shape->shape_)) cpSpaceAddShape(space_, shape->shape_);
        // Chipmunk does not refresh static shapes in its index while stepping, so a static body
        // that was moved would otherwise be hit at its old place.
        if (type == CP_BODY_TYPE_STATIC) cpSpaceReindexShapesForBody(space_, cp);
    } else {
        // Shapes leave before their body, so none stays in the space attached to a body that is no
        // longer there.
        for (const RefPtr<PhysicsShape>& shape : body->shapes_)
            if (cpSpaceContainsShape(space_, shape->shape_)) cpSpaceRemoveShape(space_, shape->shape_);
        if (cpSpaceContainsBody(space_, cp)) cpSpaceRemoveBody(space_, cp);
        // A type switch and a removal may both be asked for in one step; by the time they are
        // applied the body has no world, and without this branch the switch would be lost.
        if (!body->world_) {
            cpBodyType type = body->dynamic_ ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC;
            if (cpBodyGetType(cp) != type) {
                cpBodySetType(cp, type);
                body->applyMass();
            }
        }
    }
}

void PhysicsWorld::applyShapeRemoval(PhysicsShape* shape) {
    if (cpSpaceContainsShape(space_, shape->shape_)) cpSpaceRemoveShape(space_, shape->shape_);
    // The link is cut last: Chipmunk uses the shape's body while taking the shape out, and refuses
    // to change the body of a shape that is still in a space.
    cpShapeSetBody(shape->shape_, nullptr);
}

// Bodies usually sit on nodes that share their grandparent (sprites of aliens under one
// manager), so the grandparent's world transform is computed once per run of them.
void PhysicsWorld::syncNodes() {
    syncingNodes_ = true;
    const Node* grandparent = nullptr;
    AffineTransform grandparentToWorld;
    for (const RefPtr<PhysicsBody>& body : bodies_) {
        Node* node = body->node_;
        // The simulation does not move static bodies, so their nodes are left alone.
        if (!node || !body->dynamic_) continue;
        Vec2 position = body->getPosition();
        Node* parent = node->getParent();
        if (parent) {
            const Node* above = parent->getParent();
            if (above && above != grandparent) {
                grandparent = above;
                grandparentToWorld = above->getNodeToWorldTransform();
            }
            AffineTransform parentToWorld =
                above ? AffineTransform::concat(grandparentToWorld, parent->getNodeToParentTransform())
                      : parent->getNodeToParentTransform();
            // A node's position is relative to its parent. With an unrotated, unscaled parent at
            // (100, 50), a body at (130, 90) puts its node at (30, 40); without a parent the world
            // position is used as it is.
            position = parentToWorld.inverse().apply(position);
        }
        node->setPosition(position);
        // Only the node's own share of the rotation is set: a body at 90 degrees under ancestors
        // that add up to 45 gives its node 45.
        if (body->rotationEnabled_) node->setRotation(body->getRotation() - parentWorldRotation(parent));
    }
    syncingNodes_ = false;
}

// --- contact dispatch -----------------------------------------------------------------------

bool PhysicsWorld::isLive(const PhysicsShape* shape) const {
    // A shape can still be in the Chipmunk space after its body has left this world, so membership
    // is judged by the world's own pointers.
    return !closing_ && shape->body_ && shape->body_->world_ == this;
}

namespace {

struct ArbiterShapes {
    PhysicsShape* a;
    PhysicsShape* b;
};

// These run for every touching pair on every step, so they read the arbiter's own structure
// (with the library's A/B order, as cpArbiterGetShapes gives it) instead of calling accessors.
ArbiterShapes shapesOf(const cpArbiter* arbiter) {
    const cpShape* a = arbiter->swapped ? arbiter->b : arbiter->a;
    const cpShape* b = arbiter->swapped ? arbiter->a : arbiter->b;
    return {static_cast<PhysicsShape*>(a->userData), static_cast<PhysicsShape*>(b->userData)};
}

// The flags are stored as the pointer value itself, so there is no memory to free and a null
// pointer reads as no flags.
std::uintptr_t flagsOf(const cpArbiter* arbiter) { return reinterpret_cast<std::uintptr_t>(arbiter->data); }

}  // namespace

bool PhysicsWorld::onBegin(cpArbiter* arbiter) {
    // A pair that touches again may get an arbiter that still carries old flags. Clearing them
    // first means the early returns below leave 0, and onSeparate then stays silent for the pair.
    cpArbiterSetUserData(arbiter, nullptr);
    auto [a, b] = shapesOf(arbiter);
    if (!isLive(a) || !isLive(b)) return false;
    const PhysicsBody& ba = *a->body_;
    const PhysicsBody& bb = *b->body_;
    std::uintptr_t flags = 0;
    // Colliding needs both bodies to agree, reporting needs only one. If A has category 1 and
    // collision mask 2, and B has category 2 and collision mask 0, then 1 & 0 is 0 and they pass
    // through each other; a contact-test mask of 2 on A still gets the pair reported.
    if ((ba.categoryBitmask_ & bb.collisionBitmask_) && (bb.categoryBitmask_ & ba.collisionBitmask_))
        flags |= kCollides;
    if ((ba.categoryBitmask_ & bb.contactTestBitmask_) || (bb.categoryBitmask_ & ba.contactTestBitmask_))
        flags |= kReported;
    if (!flags) return false;
    cpArbiterSetUserData(arbiter, reinterpret_cast<cpDataPointer>(flags));
    if (!(flags & kReported)) return true;

    bool proceed = true;
    PhysicsContact contact(a, b);
    {
        DeferredChanges::Walk walk(listenerChanges_);
        // Liveness is tested again before each call because the previous listener may have removed
        // either body. Indexing holds because additions and removals wait for the walk to end.
        for (std::size_t i = 0; i < listeners_.size() && isLive(a) && isLive(b); ++i) {
            // A listener that removes itself blanks its entry in the list; this copy keeps it
            // alive until its callback returns.
            RefPtr<PhysicsContactListener> listener = listeners_[i].listener;
            if (listener && listener->onContactBegin && !listener->onContactBegin(contact)) proceed = false;
        }
    }
    // One refusal is enough to turn the pair down, though the remaining listeners are still
    // called. A pair that is only reported gets true here, since false would also end its
    // pre-solve calls; onPreSolve is what stops it from colliding.
    return proceed && isLive(a) && isLive(b);
}

bool PhysicsWorld::onPreSolve(cpArbiter* arbiter) {
    std::uintptr_t flags = flagsOf(arbiter);
    if (!(flags & kReported)) return flags & kCollides;
    auto [a, b] = shapesOf(arbiter);
    if (!isLive(a) || !isLive(b)) return false;

    bool proceed = true;
    PhysicsContact contact(a, b);
    PhysicsContactPreSolve preSolve;
    {
        DeferredChanges::Walk walk(listenerChanges_);
        for (std::size_t i = 0; i < listeners_.size() && isLive(a) && isLive(b); ++i) {
            RefPtr<PhysicsContactListener> listener = listeners_[i].listener;
            if (listener && listener->onContactPreSolve && !listener->onContactPreSolve(contact, preSolve))
                proceed = false;
        }
    }
    if (preSolve.isIgnored()) {
        // Ignoring lasts until the two shapes separate, whereas returning false alone drops the
        // collision for this step only.
        cpArbiterIgnore(arbiter);
        return false;
    }
    return proceed && (flags & kCollides) && isLive(a) && isLive(b);
}

void PhysicsWorld::onPostSolve(cpArbiter* arbiter) {
    if (!(flagsOf(arbiter) & kReported)) return;
    auto [a, b] = shapesOf(arbiter);
    PhysicsContact contact(a, b);
    DeferredChanges::Walk walk(listenerChanges_);
    for (std::size_t i = 0; i < listeners_.size() && isLive(a) && isLive(b); ++i) {
        RefPtr<PhysicsContactListener> listener = listeners_[i].listener;
        if (listener && listener->onContactPostSolve) listener->onContactPostSolve(contact);
    }
}

void PhysicsWorld::onSeparate(cpArbiter* arbiter) {
    // A pair refused by the masks has no flags and ends here. One that a listener refused keeps
    // its flag, so its separation is still reported.
    if (!(flagsOf(arbiter) & kReported)) return;
    auto [a, b] = shapesOf(arbiter);
    PhysicsContact contact(a, b);
    DeferredChanges::Walk walk(listenerChanges_);
    for (std::size_t i = 0; i < listeners_.size() && isLive(a) && isLive(b); ++i) {
        RefPtr<PhysicsContactListener> listener = listeners_[i].listener;
        if (listener && listener->onContactSeparate) listener->onContactSeparate(contact);
    }
}

}  // namespace engine
