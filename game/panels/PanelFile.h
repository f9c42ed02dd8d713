// PanelFile: a panel's scene file ("studio/*.csb") while the panel binds it: the node tree, the
// timeline, and typed lookup of the nodes the panel binds by name. Content is allowed to be
// damaged: a file that cannot be loaded gives an empty node and an empty timeline with one log
// line, and in a file that loaded, a node that is missing or of another kind gives null with
// one log line naming the file and the node. A panel over broken content still opens and
// closes; its handlers skip what is null.
#pragma once

#include <string>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/Timeline.h"
#include "game/ui/StudioUiExporter.h"

class PanelFile {
public:
    explicit PanelFile(std::string file);

    engine::Node* getRoot() const { return root_.get(); }
    engine::Timeline* getTimeline() const { return timeline_.get(); }
    bool isLoaded() const { return loaded_; }

    // The first node named `name` in `within`'s subtree when it is a T, otherwise null. A null
    // `within` gives null without a line (its own lookup was logged).
    template <typename T>
    T* Find(engine::Node* within, const std::string& name) const {
        if (!within) return nullptr;
        engine::Node* node = StudioUiExporter::GetNodeByName(within, name);
        T* typed = dynamic_cast<T*>(node);
        if (!typed && loaded_)
            engine::log("%s: node \"%s\" %s", file_.c_str(), name.c_str(),
                        node ? "is not of the kind the panel needs" : "is missing");
        return typed;
    }

private:
    std::string file_;
    engine::RefPtr<engine::Node> root_;
    engine::RefPtr<engine::Timeline> timeline_;
    bool loaded_ = false;
};
