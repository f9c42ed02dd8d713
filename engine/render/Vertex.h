// Vertex: one corner of the geometry nodes hand to the Renderer: a position in design points
// (y up), a colour that multiplies the texture (alpha 255 is opaque) and a texture coordinate
// in 0..1 with (0, 0) at the texture's top-left corner.
#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/Vec2.h"

namespace engine {

struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

}  // namespace engine
