// SoftwareCut: keeps textured triangles within what SDL's software renderer draws exactly. Its
// rasteriser maps texels with 32-bit products of a texel coordinate and the triangle's area, so
// a large triangle that samples far into a big texture (a clipped piece of a stretched atlas
// picture) overflows them and draws wrong texels or reads outside the texture. isNeeded tells
// whether a triangle list has such a triangle; cut splits every triangle of the list on a grid
// of output-pixel cells small enough for textures up to 8192 pixels. The pieces keep the
// triangles' colours and texture coordinates, interpolated. A list is cut whole or not at all:
// cutting one triangle and not its neighbour would leave points on their shared edge that the
// neighbour does not have, and the rasteriser may then leave a seam open or draw it twice.
// Upright, unrotated quads need no cutting: SDL draws such a pair of triangles as a rectangle
// copy, which has no such limit, and cutting them would cost it that fast path.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/render/Vertex.h"

namespace engine {

class SoftwareCut {
public:
    // `indices` (a multiple of three) index `vertices`, given in design points that are drawn
    // `pixelsPerPoint` output pixels apart; `texturePixels` is the texture's larger side.
    static bool isNeeded(const Vertex* vertices, const int* indices, std::size_t indexCount, int texturePixels,
                         float pixelsPerPoint);
    // Whether the list is made only of quads as Renderer::addQuad gives them (indices p, p+1,
    // p+2, p+2, p+1, p+3) of one colour whose corners and texture coordinates are axis-aligned.
    static bool allUprightQuads(const Vertex* vertices, const int* indices, std::size_t indexCount);
    // Hands the pieces to `emit` as triangles, three vertices at a time, each triangle with
    // vertices of its own (see Renderer's clipping for why none are shared).
    static void cut(const Vertex* vertices, const int* indices, std::size_t indexCount, float pixelsPerPoint,
                    const std::function<void(const Vertex&)>& emit);
};

}  // namespace engine
