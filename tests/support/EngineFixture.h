// EngineFixture: a test fixture that starts and ends every test with a fresh Director (no scene,
// no timers, actions or listeners, default settings) and an empty autorelease pool, and helpers
// to run a scene and step frames with a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::getInstance()->reset(); }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    engine::Director* director() const { return engine::Director::getInstance(); }

    // Creates a scene and makes it the running scene.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }

    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) director()->mainLoop(dt);
    }
};

}  // namespace testing_support
