// PhysicsShape: one collision shape of a body, a circle or an axis-aligned box, placed at an offset
// from the body's centre, with a material. It owns its Chipmunk shape. A shape belongs to at most
// one body for its whole life: once removed from its body it cannot be attached again.
// Changing the material takes effect from the next world step; a density change re-derives the
// body's mass unless the body's mass was set explicitly.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpShape;

namespace engine {

class PhysicsBody;

class PhysicsShape : public Ref {
public:
    enum class Kind { Circle, Box };

    static PhysicsShape* createCircle(float radius, const PhysicsMaterial& material = {},
                                      const Vec2& offset = Vec2::ZERO);
    static PhysicsShape* createBox(const Size& size, const PhysicsMaterial& material = {},
                                   const Vec2& offset = Vec2::ZERO);
    ~PhysicsShape() override;

    Kind getKind() const { return kind_; }
    // Circle radius; 0 for a box.
    float getRadius() const { return radius_; }
    // Box size; the circle's bounding square for a circle.
    Size getSize() const;
    const Vec2& getOffset() const { return offset_; }
    float getArea() const;

    const PhysicsMaterial& getMaterial() const { return material_; }
    void setMaterial(const PhysicsMaterial& material);

    // The body this shape is attached to, or null.
    PhysicsBody* getBody() const { return body_; }

    // Moment of inertia of this shape about the body's centre for the given mass.
    float momentForMass(float mass) const;

    cpShape* getCpShape() const { return shape_; }

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;
    friend class Creator;
    PhysicsShape(Kind kind, float radius, const Size& box, const PhysicsMaterial& material, const Vec2& offset);

    Kind kind_;
    float radius_;
    Size box_;
    Vec2 offset_;
    PhysicsMaterial material_;
    cpShape* shape_ = nullptr;
    PhysicsBody* body_ = nullptr;
    bool detached_ = false;  // was removed from a body; may not be attached again
};

}  // namespace engine
