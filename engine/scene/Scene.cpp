#include "engine/scene/Scene.h"

#include "engine/base/Create.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() { return engine::create<Scene>(); }

Scene* Scene::createWithPhysics() {
    return engine::createWith<Scene>([](Scene* scene) { return scene->initWithPhysics(); });
}

Scene::Scene() = default;

// The world goes first: it takes every body out of its space while the nodes still exist.
Scene::~Scene() = default;

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics() {
    if (!Scene::init()) return false;
    physicsWorld_ = std::make_unique<PhysicsWorld>();
    return true;
}

}  // namespace engine
