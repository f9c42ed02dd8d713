// IconPainter: the program's icon in the desktop's standard sizes: one of the game's aliens on a
// rounded night-sky tile. Every size is drawn afresh (tile and gloss as vectors, the alien
// scaled from its picture), so small sizes stay sharp instead of being shrunk from a big one.
#pragma once

#include <vector>

#include "tools/bake/Image.h"

namespace bake {

// The square sizes, in pixels, of the icon theme's "apps" folders that the program installs.
const std::vector<int>& iconSizes();

// The icon at `size` pixels with `alien` (a character picture) standing on it.
Image paintIcon(const Image& alien, int size);

}  // namespace bake
