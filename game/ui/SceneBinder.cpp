/*
 * Loads a scene file once in the constructor and keeps its root and timeline for the binder's
 * lifetime. Both are replaced by empty objects when loading gives none, so addTo and runTimeline
 * need no checks. Failed lookups from Find end in KeepStandIn, which parks the substitute in the
 * same tree.
 */
#include "game/ui/SceneBinder.h"

#include "engine/base/Log.h"
#include "engine/scenefile/SceneLoader.h"
#include "game/ui/StudioUiExporter.h"

SceneBinder::SceneBinder(std::string file) : file_(std::move(file)) {
    root_ = engine::SceneLoader::createNode(file_);
    loaded_ = root_ != nullptr;
    if (loaded_) {
        timeline_ = engine::SceneLoader::createTimeline(file_);
    } else {
        engine::log("%s: cannot be loaded, its screen stays empty", file_.c_str());
        root_ = engine::Node::create();
    }
    if (!timeline_) timeline_ = engine::Timeline::create();
}

engine::Node* SceneBinder::addTo(engine::Node* parent) {
    parent->addChild(root_.get());
    return root_.get();
}

void SceneBinder::runTimeline() {
    // Stopping first keeps a repeated call from adding the same timeline action to the root twice.
    root_->stopAction(timeline_.get());
    root_->runAction(timeline_.get());
}

engine::Node* SceneBinder::Lookup(engine::Node* within, const std::string& name) const {
    return StudioUiExporter::GetNodeByName(within, name);
}

void SceneBinder::KeepStandIn(engine::Node* standIn, const std::string& name, bool wrongKind) {
    if (!standIns_) {
        standIns_ = engine::Node::create();
        standIns_->setVisible(false);
        root_->addChild(standIns_);
    }
    standIns_->addChild(standIn);
    // insert reports true only for a name not seen before, which limits the log to one line per
    // name.
    if (loaded_ && logged_.insert(name).second)
        engine::log("%s: node \"%s\" %s; a hidden stand-in takes its place", file_.c_str(), name.c_str(),
                    wrongKind ? "is not of the kind the screen needs" : "is missing");
}
