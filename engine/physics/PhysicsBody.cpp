/*
 * Keeps a Chipmunk body in step with the engine's settings and its node. Settings are stored here
 * first and then pushed to the library: applyMass handles whatever alters mass or moment, and
 * applyVelocityFunction decides whether gravity, damping and the speed limit need the custom
 * integrator. Once the body is in a world, changes to its shapes or its static/dynamic type go
 * through that world, which may have to wait for a step to end. The library body's user data
 * points back here, which is how the integrator finds its settings.
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <numbers>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

// Gravity switch, damping and the velocity limit, applied where Chipmunk integrates velocities.
// It runs for every such body on every step, so it reads and clamps the body's velocity in the
// library's own structure instead of through the (checked) accessors.
void limitedVelocityUpdate(cpBody* cp, cpVect gravity, cpFloat damping, cpFloat dt) {
    // Relies on the constructor having stored the PhysicsBody as user data.
    auto* body = static_cast<PhysicsBody*>(cp->userData);
    cpFloat linear = damping, angular = damping;
    // The incoming damping is already the factor for this step, so the body's own decay multiplies
    // it: a rate of 2 over dt 0.5 gives exp(-1), about 0.37.
    if (body->getLinearDamping() > 0.0f) linear *= std::exp(-body->getLinearDamping() * dt);
    if (body->getAngularDamping() > 0.0f) angular *= std::exp(-body->getAngularDamping() * dt);
    // Saved first because cpBodyUpdateVelocity overwrites the angular velocity and clears the
    // torque.
    cpFloat angularVelocity = cp->w, torque = cp->t;
    cpBodyUpdateVelocity(cp, body->isGravityEnabled() ? gravity : cpvzero, linear, dt);
    // The library applies one damping factor to both velocities, so when the two differ the spin
    // is worked out again from the saved values.
    if (angular != linear) cp->w = angularVelocity * angular + torque * cp->i_inv * dt;
    cpFloat limit = body->getVelocityLimit();
    // Comparing squares avoids a square root; with an infinite limit the test is never true.
    if (cpvlengthsq(cp->v) > limit * limit) cp->v = cpvclamp(cp->v, limit);
}

}  // namespace

PhysicsBody* PhysicsBody::create() { return engine::create<PhysicsBody>(); }

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShape::createCircle(radius, material, offset));
    return body;
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShape::createBox(size, material, offset));
    return body;
}

// Starts with mass 1 and infinite moment, the same values applyMass arrives at for a body without
// shapes.
PhysicsBody::PhysicsBody() : body_(cpBodyNew(1.0, INFINITY)) {
    cpBodySetUserData(body_, this);
    applyMass();
}

PhysicsBody::~PhysicsBody() {
    // The world holds a reference to every body in its space, so by now this one is out of it.
    for (const RefPtr<PhysicsShape>& shape : shapes_) {
        // A shape retained elsewhere can outlive this body, so its pointers are cleared before the
        // Chipmunk body is freed.
        cpShapeSetBody(shape->shape_, nullptr);
        shape->body_ = nullptr;
        shape->detached_ = true;
    }
    cpBodyFree(body_);
}

void PhysicsBody::addShape(PhysicsShape* shape) {
    // detached_ stays set after removal, so a shape cannot be moved to a second body or added
    // back.
    if (!shape || shape->body_ || shape->detached_) {
        log("PhysicsBody::addShape ignores a shape that is null or already belonged to a body");
        return;
    }
    shape->body_ = this;
    cpShapeSetBody(shape->shape_, body_);
    shapes_.emplace_back(shape);
    applyMass();
    if (world_) world_->reconcile(this);
}

void PhysicsBody::removeAllShapes() {
    std::vector<RefPtr<PhysicsShape>> removed;
    // Emptying shapes_ first lets applyMass below see no shapes, while the local vector keeps them
    // alive through the loop.
    removed.swap(shapes_);
    for (const RefPtr<PhysicsShape>& shape : removed) {
        shape->body_ = nullptr;
        shape->detached_ = true;
        if (world_) {
            world_->removeShapeFromSpace(shape.get(), this);
        } else {
            // Chipmunk refuses to change the body of a shape that is in a space, so the link is
            // cut here only outside a world.
            cpShapeSetBody(shape->shape_, nullptr);
        }
    }
    applyMass();
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic_ == dynamic) return;
    dynamic_ = dynamic;
    if (world_) {
        world_->reconcile(this);
    } else {
        // Chipmunk gives a static body infinite mass and moment, so applyMass has to restore both
        // on the way back to dynamic.
        cpBodySetType(body_, dynamic_ ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC);
        applyMass();
    }
}

void PhysicsBody::setGravityEnable(bool enable) {
    gravityEnabled_ = enable;
    applyVelocityFunction();
}

void PhysicsBody::setRotationEnable(bool enable) {
    rotationEnabled_ = enable;
    applyMass();
}

void PhysicsBody::setLinearDamping(float damping) {
    linearDamping_ = damping;
    applyVelocityFunction();
}

void PhysicsBody::setAngularDamping(float damping) {
    angularDamping_ = damping;
    applyVelocityFunction();
}

float PhysicsBody::getMass() const {
    if (explicitMass_ > 0.0f) return explicitMass_;
    // A 10 x 20 box of density 0.5 gives 100; if every density is 0, the result falls back to 1.
    float fromShapes = 0.0f;
    for (const RefPtr<PhysicsShape>& shape : shapes_) fromShapes += shape->getMaterial().density * shape->getArea();
    return fromShapes > 0.0f ? fromShapes : 1.0f;
}

void PhysicsBody::setMass(float mass) {
    // Written as a negated comparison so that NaN is refused too. An accepted mass, also one from
    // addMass, overrides the shapes' densities from then on.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        log("PhysicsBody::setMass ignores the mass %g: a mass must be positive and finite", mass);
        return;
    }
    explicitMass_ = mass;
    applyMass();
}

Vec2 PhysicsBody::getVelocity() const {
    cpVect v = cpBodyGetVelocity(body_);
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    // Asks Chipmunk for the type because dynamic_ can already differ from it while a switch waits
    // for the step to end.
    if (cpBodyGetType(body_) == CP_BODY_TYPE_DYNAMIC) cpBodySetVelocity(body_, cpv(velocity.x, velocity.y));
}

void PhysicsBody::setVelocityLimit(float limit) {
    velocityLimit_ = limit;
    applyVelocityFunction();
}

Vec2 PhysicsBody::getPosition() const {
    cpVect p = cpBodyGetPosition(body_);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

void PhysicsBody::setPosition(const Vec2& position) {
    cpBodySetPosition(body_, cpv(position.x, position.y));
    // Chipmunk does not refresh the collision index of static shapes by itself during a step, so
    // the world has to be told.
    if (world_ && !dynamic_) world_->reconcile(this);
}

float PhysicsBody::getRotation() const { return -static_cast<float>(cpBodyGetAngle(body_)) * kDegreesPerRadian; }

void PhysicsBody::setRotation(float degrees) {
    // Nodes turn clockwise in degrees, Chipmunk counterclockwise in radians: 90 is stored as about
    // -1.57, and getRotation turns it back into 90.
    cpBodySetAngle(body_, -degrees / kDegreesPerRadian);
    if (world_ && !dynamic_) world_->reconcile(this);
}

void PhysicsBody::followNode() {
    // While the world copies bodies to nodes, following the node would write the result back into
    // the body.
    if (!node_ || (world_ && world_->syncingNodes_)) return;
    Vec2 position = node_->getPosition();
    float rotation = node_->getRotation();
    // Rotations add up along the ancestors: a node at 30 under a parent at 15 gives 45.
    for (Node* parent = node_->getParent(); parent; parent = parent->getParent()) rotation += parent->getRotation();
    if (Node* parent = node_->getParent()) position = parent->convertToWorldSpace(position);
    setPosition(position);
    setRotation(rotation);
}

// Mass and moment live in Chipmunk only for dynamic bodies (static ones are infinite there).
// The moment spreads the mass over the shapes by area; without rotation it is infinite.
void PhysicsBody::applyMass() {
    if (cpBodyGetType(body_) != CP_BODY_TYPE_DYNAMIC) return;
    float mass = getMass();
    cpBodySetMass(body_, mass);
    cpFloat moment = INFINITY;
    if (rotationEnabled_) {
        float area = 0.0f;
        for (const RefPtr<PhysicsShape>& shape : shapes_) area += shape->getArea();
        // Shares go by area even where densities differ: mass 3 over areas 100 and 200 is split
        // into 1 and 2.
        cpFloat sum = 0.0;
        for (const RefPtr<PhysicsShape>& shape : shapes_)
            if (area > 0.0f) sum += shape->momentForMass(mass * shape->getArea() / area);
        // Without any area the moment stays infinite and the body cannot turn.
        if (sum > 0.0) moment = sum;
    }
    cpBodySetMoment(body_, moment);
    applyVelocityFunction();
}

// Bodies that need none of the extras keep Chipmunk's own integrator.
void PhysicsBody::applyVelocityFunction() {
    bool plain = gravityEnabled_ && linearDamping_ == 0.0f && angularDamping_ == 0.0f && std::isinf(velocityLimit_);
    cpBodySetVelocityUpdateFunc(body_, plain ? cpBodyUpdateVelocity : limitedVelocityUpdate);
}

}  // namespace engine
