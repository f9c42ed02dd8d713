// FontNode: a "TextBMFont" node of a JSON layout file: the common fields, the bitmap-font file
// (under "fonts/") and the text.
#pragma once

#include <string>

#include "game/ui/MyNode.h"

struct FontNode : MyNode {
    std::string fontName;
    std::string contentValue;
};
