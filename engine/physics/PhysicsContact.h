// PhysicsContact: one touching pair of shapes, as handed to contact listeners. It lives only for
// the callback it is passed to. A and B keep their order for the whole contact.
#pragma once

#include "engine/physics/PhysicsShape.h"

namespace engine {

class PhysicsContact {
public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b) : shapeA_(a), shapeB_(b) {}

    PhysicsShape* getShapeA() const { return shapeA_; }
    PhysicsShape* getShapeB() const { return shapeB_; }

private:
    PhysicsShape* shapeA_;
    PhysicsShape* shapeB_;
};

}  // namespace engine
