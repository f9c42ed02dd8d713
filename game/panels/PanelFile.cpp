/*
 * Loads the node tree, then its timeline, and puts an empty object in place of either one that is
 * missing.
 */
#include "game/panels/PanelFile.h"

#include "engine/scenefile/SceneLoader.h"

PanelFile::PanelFile(std::string file) : file_(std::move(file)) {
    root_ = engine::SceneLoader::createNode(file_);
    timeline_ = root_ ? engine::SceneLoader::createTimeline(file_) : nullptr;
    // Must be taken before the empty node replaces root_, or a failed load would count as loaded.
    loaded_ = root_ != nullptr;
    if (!root_) {
        engine::log("%s: cannot be loaded, the panel stays empty", file_.c_str());
        root_ = engine::Node::create();
    }
    if (!timeline_) timeline_ = engine::Timeline::create();
}
