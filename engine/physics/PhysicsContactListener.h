// PhysicsContactListener: the callbacks a PhysicsWorld calls for reported contacts (see
// PhysicsBody for which pairs are reported). It is registered on the world with a fixed priority;
// listeners are called in ascending priority, equal priorities in registration order.
// begin: the shapes start touching; false from any listener ignores the contact until they
//   separate (separate is still called).
// preSolve: every step while touching, before the collision is resolved; false from any listener
//   skips the collision response for this step, PhysicsContactPreSolve::ignore() until separation.
// postSolve: every step after the collision was resolved.
// separate: the shapes stopped touching.
// Empty callbacks are skipped. No callback is made for a pair once one of its bodies was removed
// from the world, even later in the same dispatch.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactPreSolve.h"

namespace engine {

class PhysicsContactListener : public Ref {
public:
    static PhysicsContactListener* create();

    std::function<bool(PhysicsContact& contact)> onContactBegin;
    std::function<bool(PhysicsContact& contact, PhysicsContactPreSolve& preSolve)> onContactPreSolve;
    std::function<void(PhysicsContact& contact)> onContactPostSolve;
    std::function<void(PhysicsContact& contact)> onContactSeparate;

private:
    friend class Creator;
    PhysicsContactListener() = default;
};

}  // namespace engine
