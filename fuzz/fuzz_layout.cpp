// Fuzzes the game's JSON layout loader: the input is a layout file. Whatever it holds, building
// it must neither crash nor hang; the tree it gives is put into a running scene, centred when the
// input's length is odd, run through a few frames of actions and released again. The game's
// atlases are loaded once so that picture names can find real frames.
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzSupport.h"
#include "game/ui/StudioUiExporter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogHook([](const std::string&) {});
    fuzz_support::startContentScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::scratchDir("layout") + "layout.json";
    fuzz_support::writeFile(path, data, size);
    engine::Director* director = engine::Director::getInstance();
    StudioUiExporter exporter;
    if (engine::Node* root = exporter.CreateMyLayout(path, size % 2 == 1)) {
        director->getRunningScene()->addChild(root);
        for (int frame = 0; frame < 3; ++frame) director->mainLoop(1.0f / 30.0f);
        root->removeFromParent();
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
