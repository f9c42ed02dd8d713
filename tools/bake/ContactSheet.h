// ContactSheet: review pictures laid out on a grid with captions (every alien at every level
// scale, every interface picture of a language), written beside the assets.
#pragma once

#include <string>
#include <vector>

#include "tools/bake/Image.h"
#include "tools/bake/TextPainter.h"

namespace bake {

struct SheetItem {
    std::string caption;
    const Image* image;
    std::vector<double> scales;  // drawn once per scale, side by side; empty means {1}
};

// Lays the items out in rows of `columns`, on a dark checker so transparency shows.
Image contactSheet(const std::vector<SheetItem>& items, int columns, TextPainter& text);

}  // namespace bake
