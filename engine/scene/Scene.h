// Scene: the root of a tree the Director runs. It covers the design area: its content size is the
// Director's design size when created, its anchor point is the bottom-left corner.
// A scene made with physics owns a PhysicsWorld for its lifetime; the Director steps it every
// frame after the timers, and the bodies of the nodes running in the scene belong to it.
#pragma once

#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithPhysics();
    bool init() override;
    // init() plus a physics world; subclasses made with physics call it from their init().
    bool initWithPhysics();
    ~Scene() override;

    // The scene's world, or null for a scene made without physics.
    PhysicsWorld* getPhysicsWorld() const { return physicsWorld_.get(); }

protected:
    friend class Creator;
    Scene();

private:
    std::unique_ptr<PhysicsWorld> physicsWorld_;
};

}  // namespace engine
