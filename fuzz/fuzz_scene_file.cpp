// Fuzzes the scene-file loader: the input is a scene file ("studio/*.csb", JSON). Whatever it
// holds, reading its node tree and its timeline must neither crash nor hang; a tree that comes
// back is put into a running scene with its timeline playing (from a frame, an animation and
// with looping chosen by the input's length) for a few frames, so key frames and frame events
// are applied, then released. The game's atlases and fonts are at hand, so names can find real
// content.
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/EventFrame.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/Timeline.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Keeps the frame-event reads from being optimised away.
volatile std::size_t sink = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogHook([](const std::string&) {});
    fuzz_support::startContentScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::scratchDir("scene") + "scene.csb";
    fuzz_support::writeFile(path, data, size);
    engine::Director* director = engine::Director::getInstance();
    engine::Node* root = engine::SceneLoader::createNode(path);
    engine::Timeline* timeline = engine::SceneLoader::createTimeline(path);
    if (root) {
        director->getRunningScene()->addChild(root);
        if (timeline) {
            timeline->setFrameEventCallFunc([](engine::EventFrame* frame) { sink = sink + frame->getEvent().size(); });
            root->runAction(timeline);
            timeline->gotoFrameAndPlay(static_cast<int>(size % 7), size % 2 == 1);
            const auto& animations = timeline->getAnimations();
            if (!animations.empty()) timeline->play(animations[size % animations.size()].name, size % 3 == 0);
        }
        for (int frame = 0; frame < 6; ++frame) director->mainLoop(1.0f / 30.0f);
        root->removeFromParent();
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
