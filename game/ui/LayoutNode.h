// LayoutNode: a "Layout" node of a JSON layout file: nine-slice flag and cap insets of its
// optional background picture.
#pragma once

#include "engine/base/Rect.h"
#include "game/ui/MyNode.h"

struct LayoutNode : MyNode {
    bool isScale9 = false;
    engine::Rect capInsets;
};
