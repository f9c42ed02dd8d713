// ButtonNode: a "Button" node of a JSON layout file: the common fields and the optional caption.
#pragma once

#include <string>

#include "game/ui/MyNode.h"

struct ButtonNode : MyNode {
    int fontType = 0;  // 0: no caption
    std::string fontName;
    std::string contentValue;
};
