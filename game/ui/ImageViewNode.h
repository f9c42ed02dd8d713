// ImageViewNode: an "ImageView" node of a JSON layout file: nine-slice flag and cap insets, and
// the two flip flags. Without nine-slice the node may carry the looping animations of MyNode.
#pragma once

#include "engine/base/Rect.h"
#include "game/ui/MyNode.h"

struct ImageViewNode : MyNode {
    bool isScale9 = false;
    engine::Rect capInsets;
    bool isFlipX = false;
    bool isFlipY = false;
};
