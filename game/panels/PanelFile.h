// PanelFile: how a panel reads its scene file ("studio/*.csb"): the node tree, the timeline and
// typed lookup of the nodes it binds by name. Content is allowed to be damaged: a file that
// cannot be loaded gives an empty node and an empty timeline, and a node that is missing or of
// another kind gives null, each with one log line naming the file, so a panel over broken
// content still opens and closes and its handlers skip what is null.
#pragma once

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/Timeline.h"
#include "game/ui/StudioUiExporter.h"

class PanelFile {
public:
    // The file's tree (autoreleased), or an empty node with a log line.
    static engine::Node* LoadNode(const std::string& file);
    // The file's timeline (autoreleased), or an empty timeline with a log line.
    static engine::Timeline* LoadTimeline(const std::string& file);

    // The first node named `name` in `within`'s subtree when it is a T; otherwise null and a
    // log line naming `file`.
    template <typename T>
    static T* Find(engine::Node* within, const std::string& name, const std::string& file) {
        engine::Node* node = StudioUiExporter::GetNodeByName(within, name);
        T* typed = dynamic_cast<T*>(node);
        if (!typed)
            engine::log("%s: node \"%s\" %s", file.c_str(), name.c_str(),
                        node ? "is not of the kind the panel needs" : "is missing");
        return typed;
    }
};
