// ClipRegion: an area of the design plane that geometry is cut to before it is drawn, used by
// ClippingNode. A region is a union of disjoint convex pieces, each the intersection of
// half-planes, so the inside of a transformed rectangle, its outside (the complement of a
// convex quad splits into four convex pieces) and their intersections are all exact. Clipping
// happens on the CPU, so it works the same on every SDL renderer; attributes (colour, texture
// coordinate) are interpolated linearly along cut edges.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/render/Vertex.h"

namespace engine {

class ClipRegion {
public:
    static ClipRegion everything();
    static ClipRegion nothing();
    // The inside or the outside of the quad with these corners, in order around it (either
    // direction). A quad of no area has nothing inside and everything outside.
    static ClipRegion insideQuad(const Vec2 (&corners)[4]);
    static ClipRegion outsideQuad(const Vec2 (&corners)[4]);

    ClipRegion intersect(const ClipRegion& other) const;
    bool isEverything() const;
    bool isNothing() const { return pieces_.empty(); }

    // Cuts the convex polygon `polygon` to this region and hands each non-empty convex part
    // (three or more vertices, in the polygon's winding) to `emit`.
    void clipPolygon(const std::vector<Vertex>& polygon,
                     const std::function<void(const std::vector<Vertex>&)>& emit) const;

private:
    // Inside when a*x + b*y + c >= 0.
    struct HalfPlane {
        float a, b, c;
        float eval(const Vec2& p) const { return a * p.x + b * p.y + c; }
    };
    using Piece = std::vector<HalfPlane>;

    static bool edgesOf(const Vec2 (&corners)[4], HalfPlane (&edges)[4]);

    std::vector<Piece> pieces_;
};

}  // namespace engine
