#include "engine/physics/PhysicsContactListener.h"

namespace engine {

PhysicsContactListener* PhysicsContactListener::create() {
    auto* listener = new PhysicsContactListener();
    listener->autorelease();
    return listener;
}

}  // namespace engine
