// ScenePainter: the planets (full-screen painted skies and grounds, and their round shop icons)
// and the buildings (field pictures and shop icons), from the scenes recipe.
#pragma once

#include "tools/bake/Image.h"
#include "tools/bake/Json.h"
#include "tools/bake/Shapes.h"

namespace bake {

class ScenePainter {
public:
    explicit ScenePainter(const ShapeLibrary& shapes) : shapes_(shapes) {}

    // A planet's background, `width` x `height`.
    Image background(const JsonValue& planet, int width, int height) const;
    // A planet's globe icon.
    Image globe(const JsonValue& planet, int size) const;
    // A building picture from its shape, `size` square, optionally on a round plate (shop icon).
    Image building(const JsonValue& building, int size, bool plate) const;

private:
    const ShapeLibrary& shapes_;
};

}  // namespace bake
