/*
 * Measures triangles in output pixels against the rasteriser's limit and cuts a triangle list into
 * grid cells when asked. The three functions share no state and don't call one another: isNeeded
 * and allUprightQuads only answer questions about a list, and cut does its work without consulting
 * either. Positions come in design points, so isNeeded scales areas up to pixels while cut scales
 * the cell down to points.
 */
#include "engine/render/SoftwareCut.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ClipRegion.h"

namespace engine {

namespace {

// Below this product (texel coordinate x twice the area in output pixels) the software
// rasteriser is exact; it overflows from about four times as much.
constexpr float kSoftwareTexelAreaLimit = static_cast<float>(1 << 28);
// Triangles are cut on a grid of cells this many output pixels wide, which keeps the product
// below the limit for textures up to 8192 pixels.
constexpr float kSoftwareCellPixels = 128.0f;

}  // namespace

bool SoftwareCut::isNeeded(const Vertex* vertices, const int* indices, std::size_t indexCount, int texturePixels,
                           float pixelsPerPoint) {
    const float texels = static_cast<float>(texturePixels);
    if (texels <= 1.0f) return false;
    // An area grows with the square of the scale: at 2 pixels per point a triangle covers 4 times
    // as many pixels as square points.
    const float points = pixelsPerPoint * pixelsPerPoint;
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        const Vec2& a = vertices[indices[i]].position;
        const Vec2& b = vertices[indices[i + 1]].position;
        const Vec2& c = vertices[indices[i + 2]].position;
        const float twiceArea = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * points;
        // With a 2048-pixel texture the limit is reached at a doubled area of 131072, such as a
        // right triangle with legs of 512 and 256 pixels. The absolute value above makes winding
        // irrelevant.
        if (twiceArea * texels >= kSoftwareTexelAreaLimit) return true;
    }
    return false;
}

// Corners are compared exactly, so even a slight rotation or a colour gradient makes the answer
// false. An empty list also gives false.
bool SoftwareCut::allUprightQuads(const Vertex* vertices, const int* indices, std::size_t indexCount) {
    if (indexCount == 0 || indexCount % 6 != 0) return false;
    for (std::size_t i = 0; i < indexCount; i += 6) {
        const int p = indices[i];
        if (indices[i + 1] != p + 1 || indices[i + 2] != p + 2 || indices[i + 3] != p + 2 || indices[i + 4] != p + 1 ||
            indices[i + 5] != p + 3)
            return false;
        const Vertex& bl = vertices[p];
        const Vertex& br = vertices[p + 1];
        const Vertex& tl = vertices[p + 2];
        const Vertex& tr = vertices[p + 3];
        const bool upright = bl.position.y == br.position.y && tl.position.y == tr.position.y &&
                             bl.position.x == tl.position.x && br.position.x == tr.position.x;
        const bool straightTexels = bl.texCoord.y == br.texCoord.y && tl.texCoord.y == tr.texCoord.y &&
                                    bl.texCoord.x == tl.texCoord.x && br.texCoord.x == tr.texCoord.x;
        const bool oneColour = bl.color == br.color && bl.color == tl.color && bl.color == tr.color;
        if (!upright || !straightTexels || !oneColour) return false;
    }
    return true;
}

// A piece lies within one 128-pixel cell, so its doubled area is at most 16384; times 8192 texels
// that is 2^27, half the limit. pixelsPerPoint must be positive, or the cell loops below would not
// advance.
void SoftwareCut::cut(const Vertex* vertices, const int* indices, std::size_t indexCount, float pixelsPerPoint,
                      const std::function<void(const Vertex&)>& emit) {
    // Cut in design space on cells of kSoftwareCellPixels output pixels.
    const float cell = kSoftwareCellPixels / pixelsPerPoint;
    std::vector<Vertex> triangle(3);
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        for (int k = 0; k < 3; ++k) triangle[k] = vertices[indices[i + k]];
        float minX = triangle[0].position.x, maxX = minX, minY = triangle[0].position.y, maxY = minY;
        for (const Vertex& v : triangle) {
            minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
        }
        // Cells start at multiples of the cell size, not at the triangle's own corner, so
        // neighbours are cut along the same grid lines and their shared edge is split at the same
        // places. With 64-point cells, a triangle from x 300 to 500 visits the columns at 256,
        // 320, 384 and 448.
        for (float y = std::floor(minY / cell) * cell; y < maxY; y += cell)
            for (float x = std::floor(minX / cell) * cell; x < maxX; x += cell) {
                const Vec2 cellCorners[4] = {{x, y}, {x + cell, y}, {x + cell, y + cell}, {x, y + cell}};
                // A triangle clipped to a square stays convex, so a fan from its first vertex
                // covers it: five corners give three triangles, nine emitted vertices. A part with
                // fewer than three corners emits nothing.
                ClipRegion::insideQuad(cellCorners).clipPolygon(triangle, [&](const std::vector<Vertex>& part) {
                    for (std::size_t k = 1; k + 1 < part.size(); ++k)
                        for (const Vertex* v : {&part[0], &part[k], &part[k + 1]}) emit(*v);
                });
            }
    }
}

}  // namespace engine
