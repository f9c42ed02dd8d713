// StudioUiExporter: node lookup by name for every panel, and the loader of the game's own JSON
// layout files (a "root" node object with nested "children"; each object names its class,
// picture, placement, colour, text and, for plain pictures, an optional looping animation).
// The loader keeps one scratch record per class and reuses it for every node of that class.
// Damaged input never crashes it: a file that cannot be read or parsed, or lacks "root" or its
// "name", gives null; a member of the wrong JSON type is logged and read as if it were missing.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "game/ui/ButtonNode.h"
#include "game/ui/FontNode.h"
#include "game/ui/ImageViewNode.h"
#include "game/ui/LayoutNode.h"
#include "game/ui/MyNode.h"
#include "game/ui/TextAtlasNode.h"

namespace engine {
class Node;
}

class StudioUiExporter {
public:
    // The first node named `name` in `root`'s subtree, depth first and pre-order (the root
    // itself first, then each child's subtree in child order); null when none is. Exact,
    // case-sensitive comparison. A null root gives null.
    static engine::Node* GetNodeByName(engine::Node* root, const std::string& name);

    // Moves the parent of the node named "background" so that the background's box is centred
    // in the visible area; nothing when there is no such node (or it has no parent).
    void CenterUI(engine::Node* root);

    engine::Node* CreateMyLayout(const std::string& path, bool centre);
    engine::Node* Build(const rapidjson::Value& object);
    void FillMyNodeData(MyNode& node, const rapidjson::Value& object);
    void FillMyNodeAniData(ImageViewNode* node, const rapidjson::Value& object);
    engine::Node* CreateWdgetByMyNode(MyNode* node);
    void SetWidgetDefaultData(engine::Node* node, MyNode* data);
    void clearTmpData(MyNode* node);

    // The most characters of each animation data string that are read; the rest is ignored.
    static constexpr std::size_t kMaxAniDataLength = 1023;

private:
    MyNode m_MyNode;
    FontNode m_FontNode;
    TextAtlasNode m_TextAtlasNode;
    ButtonNode m_ButtonNode;
    ImageViewNode m_ImageViewNode;
    LayoutNode m_LayoutNode;
};
