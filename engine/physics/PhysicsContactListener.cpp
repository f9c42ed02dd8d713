/*
 * Creates contact listeners whose callbacks start empty, for the caller to fill in.
 */
#include "engine/physics/PhysicsContactListener.h"

#include "engine/base/Create.h"

namespace engine {

PhysicsContactListener* PhysicsContactListener::create() { return engine::create<PhysicsContactListener>(); }

}  // namespace engine
