// PhysicsMaterial: what a shape is made of. Density is mass per square point (0 leaves the body's
// mass to be set explicitly), restitution is bounciness (0 dead, 1 elastic), friction is the
// Coulomb coefficient. Plain value type.
#pragma once

namespace engine {

struct PhysicsMaterial {
    float density = 0.0f;
    float restitution = 0.5f;
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float aDensity, float aRestitution, float aFriction)
        : density(aDensity), restitution(aRestitution), friction(aFriction) {}
    constexpr bool operator==(const PhysicsMaterial& o) const {
        return density == o.density && restitution == o.restitution && friction == o.friction;
    }
};

}  // namespace engine
