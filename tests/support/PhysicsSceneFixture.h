// PhysicsSceneFixture: an EngineFixture whose running scene is made with physics (no gravity
// unless a test sets it), and helpers to place bodies and step frames (test helper).
#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

class PhysicsSceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = engine::Scene::createWithPhysics();
        director()->runWithScene(scene_);
    }

    engine::Scene* scene() const { return scene_; }
    engine::PhysicsWorld* world() const { return scene_->getPhysicsWorld(); }

    // A node at `position` in the scene carrying `body`.
    engine::Node* place(engine::PhysicsBody* body, const engine::Vec2& position, engine::Node* parent = nullptr) {
        engine::Node* node = engine::Node::create();
        node->setPosition(position);
        node->setPhysicsBody(body);
        (parent ? parent : scene_)->addChild(node);
        return node;
    }

    // Frames of the Director at 1/60 s.
    void steps(int count) { frames(count, 1.0f / 60.0f); }

private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace testing_support
