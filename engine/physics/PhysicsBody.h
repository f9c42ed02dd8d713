// PhysicsBody: one rigid body of a PhysicsWorld, made of PhysicsShapes, owning its Chipmunk body.
// A body belongs to at most one node, whose world position (and, with rotation enabled, world
// rotation) it drives: the world moves the node after every step, and moving the node moves the
// body. It joins its scene's world when its node enters a scene made with physics and leaves it
// when the node leaves. Units: points, seconds, clockwise degrees (as nodes use them).
// Mass: set explicitly (setMass/addMass), else the sum of density x area over the shapes, else 1.
// Bitmasks: two bodies collide when each one's category meets the other's collision mask; their
// contact is reported to listeners when either one's category meets the other's contact-test
// mask. Defaults: category and collision all bits, contact-test none.
// Changes made while the world steps (shapes added or removed, dynamic switched) are applied
// when the step ends; velocity, mass and materials apply at once; bitmasks count for pairs that
// start touching afterwards.
#pragma once

#include <cmath>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"

struct cpBody;

namespace engine {

class Node;
class PhysicsWorld;

class PhysicsBody : public Ref {
public:
    // A dynamic body without shapes.
    static PhysicsBody* create();
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {},
                                     const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = {},
                                  const Vec2& offset = Vec2::ZERO);
    ~PhysicsBody() override;

    // Attaches a shape that has never belonged to a body; anything else is logged and ignored.
    void addShape(PhysicsShape* shape);
    void removeAllShapes();
    const std::vector<RefPtr<PhysicsShape>>& getShapes() const { return shapes_; }
    PhysicsShape* getFirstShape() const { return shapes_.empty() ? nullptr : shapes_.front().get(); }

    // A static body never moves under the simulation; a dynamic one does.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return dynamic_; }
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return gravityEnabled_; }
    // With rotation disabled the body never turns (infinite moment) and the node keeps its own
    // rotation.
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return rotationEnabled_; }

    void setCategoryBitmask(int bitmask) { categoryBitmask_ = bitmask; }
    int getCategoryBitmask() const { return categoryBitmask_; }
    void setCollisionBitmask(int bitmask) { collisionBitmask_ = bitmask; }
    int getCollisionBitmask() const { return collisionBitmask_; }
    void setContactTestBitmask(int bitmask) { contactTestBitmask_ = bitmask; }
    int getContactTestBitmask() const { return contactTestBitmask_; }

    // Damping rates per second: velocity decays as exp(-damping x t). 0 means none.
    void setLinearDamping(float damping);
    float getLinearDamping() const { return linearDamping_; }
    void setAngularDamping(float damping);
    float getAngularDamping() const { return angularDamping_; }

    float getMass() const;
    // A mass that is not a positive finite number is logged and ignored.
    void setMass(float mass);
    void addMass(float delta) { setMass(getMass() + delta); }

    Vec2 getVelocity() const;
    void setVelocity(const Vec2& velocity);
    // The speed the body is clamped to after every step; infinite by default.
    void setVelocityLimit(float limit);
    float getVelocityLimit() const { return velocityLimit_; }

    // World position and clockwise rotation in degrees. A body with a node takes both from the
    // node: move the node instead.
    Vec2 getPosition() const;
    void setPosition(const Vec2& position);
    float getRotation() const;
    void setRotation(float degrees);

    Node* getNode() const { return node_; }
    // The game object this body stands for, so that contact callbacks reach it without walking
    // or casting nodes. Not retained: the owner clears it before it goes.
    void setOwner(Ref* owner) { owner_ = owner; }
    Ref* getOwner() const { return owner_; }
    // The world this body is in (or is about to join when a step ends), or null.
    PhysicsWorld* getWorld() const { return world_; }

    cpBody* getCpBody() const { return body_; }

private:
    friend class PhysicsShape;
    friend class PhysicsWorld;
    friend class Node;

    friend class Creator;
    PhysicsBody();
    void applyMass();
    void applyVelocityFunction();
    void setNode(Node* node) { node_ = node; }
    // Moves the body to its node's world position (and rotation); not while the world is moving
    // the nodes.
    void followNode();

    cpBody* body_ = nullptr;
    std::vector<RefPtr<PhysicsShape>> shapes_;
    Node* node_ = nullptr;
    Ref* owner_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    bool dynamic_ = true;
    bool gravityEnabled_ = true;
    bool rotationEnabled_ = true;
    int categoryBitmask_ = -1;
    int collisionBitmask_ = -1;
    int contactTestBitmask_ = 0;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.0f;
    float velocityLimit_ = INFINITY;
    float explicitMass_ = 0.0f;  // 0: not set explicitly
};

}  // namespace engine
