#include "game/panels/PanelFile.h"

#include "engine/scenefile/SceneLoader.h"

engine::Node* PanelFile::LoadNode(const std::string& file) {
    if (engine::Node* root = engine::SceneLoader::createNode(file)) return root;
    engine::log("%s: panel left empty", file.c_str());
    return engine::Node::create();
}

engine::Timeline* PanelFile::LoadTimeline(const std::string& file) {
    if (engine::Timeline* timeline = engine::SceneLoader::createTimeline(file)) return timeline;
    return engine::Timeline::create();
}
