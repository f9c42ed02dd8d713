// TextAtlasNode: a "TextAtlas" node of a JSON layout file: a character-map label's map file, its
// first character and item size (the font name and text are read but not used).
#pragma once

#include <string>

#include "game/ui/MyNode.h"

struct TextAtlasNode : MyNode {
    std::string fontName;
    std::string contentValue;
    std::string charMapFile;
    char startCharMap = '\0';
    int itemWidth = 0;
    int itemHeight = 0;
};
