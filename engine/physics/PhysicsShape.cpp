/*
 * Wraps one Chipmunk circle or box and answers the size, area and moment questions its body asks
 * when working out mass. The geometry is fixed at construction, while the material can change
 * later and then reaches both the library shape and, through the body, the mass.
 */
#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>

#include <numbers>

#include "engine/base/Create.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

PhysicsShape* PhysicsShape::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    return engine::create<PhysicsShape>(Kind::Circle, radius, Size::ZERO, material, offset);
}

PhysicsShape* PhysicsShape::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    return engine::create<PhysicsShape>(Kind::Box, 0.0f, size, material, offset);
}

PhysicsShape::PhysicsShape(Kind kind, float radius, const Size& box, const PhysicsMaterial& material,
                           const Vec2& offset)
    : kind_(kind), radius_(radius), box_(box), offset_(offset), material_(material) {
    // The Chipmunk shape is made without a body; PhysicsBody::addShape binds it.
    if (kind_ == Kind::Circle) {
        shape_ = cpCircleShapeNew(nullptr, radius_, cpv(offset_.x, offset_.y));
    } else {
        cpFloat hw = box_.width * 0.5, hh = box_.height * 0.5;
        // The offset is the box's centre: size 40 x 20 at offset (10, 0) spans x from -10 to 30
        // and y from -10 to 10. The final 0.0 leaves the corners unrounded.
        shape_ = cpBoxShapeNew2(nullptr, cpBBNew(offset_.x - hw, offset_.y - hh, offset_.x + hw, offset_.y + hh), 0.0);
    }
    // Leads from a Chipmunk shape back to this object.
    cpShapeSetUserData(shape_, this);
    cpShapeSetElasticity(shape_, material_.restitution);
    cpShapeSetFriction(shape_, material_.friction);
}

PhysicsShape::~PhysicsShape() {
    // The world holds a reference to every shape it still has in its space, so by now it is out.
    cpShapeFree(shape_);
}

Size PhysicsShape::getSize() const { return kind_ == Kind::Box ? box_ : Size(radius_ * 2.0f, radius_ * 2.0f); }

float PhysicsShape::getArea() const {
    return kind_ == Kind::Box ? box_.width * box_.height : std::numbers::pi_v<float> * radius_ * radius_;
}

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    // Compared before material_ is overwritten, since only a new density can affect the body's
    // mass.
    bool densityChanged = material.density != material_.density;
    material_ = material;
    cpShapeSetElasticity(shape_, material_.restitution);
    cpShapeSetFriction(shape_, material_.friction);
    if (densityChanged && body_) body_->applyMass();
}

// Taken about the body's origin, so the offset adds mass times its squared length: a circle of
// mass 2 and radius 3 at (4, 0) gives 2 x (4.5 + 16) = 41.
float PhysicsShape::momentForMass(float mass) const {
    if (kind_ == Kind::Circle)
        return static_cast<float>(cpMomentForCircle(mass, 0.0, radius_, cpv(offset_.x, offset_.y)));
    cpFloat hw = box_.width * 0.5, hh = box_.height * 0.5;
    return static_cast<float>(
        cpMomentForBox2(mass, cpBBNew(offset_.x - hw, offset_.y - hh, offset_.x + hw, offset_.y + hh)));
}

}  // namespace engine
