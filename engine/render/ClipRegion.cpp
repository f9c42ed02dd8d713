#include "engine/render/ClipRegion.h"

#include <cmath>

namespace engine {

namespace {

Vertex lerp(const Vertex& from, const Vertex& to, float t) {
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    return {from.position + (to.position - from.position) * t,
            {mix(from.color.r, to.color.r), mix(from.color.g, to.color.g), mix(from.color.b, to.color.b),
             mix(from.color.a, to.color.a)},
            from.texCoord + (to.texCoord - from.texCoord) * t};
}

// Where the edge between `a` and `b` (at signed distances da and db from the cutting line)
// meets the line. Worked out from the same endpoint whichever way the edge is walked, so that
// two triangles sharing the edge get bit-identical points: a rasteriser that snaps vertices to
// its pixel grid could put points a rounding error apart a pixel apart and open or double the
// seam.
Vertex cut(const Vertex& a, float da, const Vertex& b, float db) {
    const bool aFirst = a.position.x != b.position.x ? a.position.x < b.position.x : a.position.y < b.position.y;
    return aFirst ? lerp(a, b, da / (da - db)) : lerp(b, a, db / (db - da));
}

}  // namespace

ClipRegion ClipRegion::everything() {
    ClipRegion region;
    region.pieces_.emplace_back();
    return region;
}

ClipRegion ClipRegion::nothing() { return {}; }

bool ClipRegion::edgesOf(const Vec2 (&corners)[4], HalfPlane (&edges)[4]) {
    float twiceArea = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vec2& p = corners[i];
        const Vec2& q = corners[(i + 1) % 4];
        twiceArea += p.x * q.y - q.x * p.y;
    }
    if (std::fabs(twiceArea) < 1e-6f) return false;
    // Inside lies to the left of each edge of the counter-clockwise walk.
    float orientation = twiceArea > 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
        const Vec2& p = corners[i];
        const Vec2& q = corners[(i + 1) % 4];
        float a = -(q.y - p.y) * orientation;
        float b = (q.x - p.x) * orientation;
        edges[i] = {a, b, -(a * p.x + b * p.y)};
    }
    return true;
}

ClipRegion ClipRegion::insideQuad(const Vec2 (&corners)[4]) {
    HalfPlane edges[4];
    if (!edgesOf(corners, edges)) return nothing();
    ClipRegion region;
    region.pieces_.push_back(Piece(std::begin(edges), std::end(edges)));
    return region;
}

ClipRegion ClipRegion::outsideQuad(const Vec2 (&corners)[4]) {
    HalfPlane edges[4];
    if (!edgesOf(corners, edges)) return everything();
    // Piece i: outside edge i, within the wedge that the rays from the quad's centre through
    // the edge's two corners bound. Neighbouring pieces meet along a whole ray, from a corner
    // outwards, so every seam has the same ends on both sides: a rasteriser that snaps
    // vertices to its grid (SDL's software one) opens or overlaps a seam that ends on the
    // middle of another piece's side.
    const Vec2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    // Ray i passes through the centre and corner i; its inside holds corner i + 1.
    HalfPlane rays[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 along = corners[i] - centre;
        HalfPlane ray{-along.y, along.x, along.y * centre.x - along.x * centre.y};
        if (ray.eval(corners[(i + 1) % 4]) < 0.0f) ray = {-ray.a, -ray.b, -ray.c};
        rays[i] = ray;
    }
    ClipRegion region;
    for (int i = 0; i < 4; ++i) {
        const HalfPlane& next = rays[(i + 1) % 4];
        region.pieces_.push_back({{-edges[i].a, -edges[i].b, -edges[i].c}, rays[i], {-next.a, -next.b, -next.c}});
    }
    return region;
}

ClipRegion ClipRegion::intersect(const ClipRegion& other) const {
    ClipRegion region;
    for (const Piece& mine : pieces_)
        for (const Piece& theirs : other.pieces_) {
            Piece both = mine;
            both.insert(both.end(), theirs.begin(), theirs.end());
            region.pieces_.push_back(std::move(both));
        }
    return region;
}

bool ClipRegion::isEverything() const { return pieces_.size() == 1 && pieces_.front().empty(); }

void ClipRegion::clipPolygon(const std::vector<Vertex>& polygon,
                             const std::function<void(const std::vector<Vertex>&)>& emit) const {
    std::vector<Vertex> current, next;
    for (const Piece& piece : pieces_) {
        current = polygon;
        for (const HalfPlane& plane : piece) {
            next.clear();
            for (std::size_t i = 0; i < current.size(); ++i) {
                const Vertex& from = current[i];
                const Vertex& to = current[(i + 1) % current.size()];
                float df = plane.eval(from.position), dt = plane.eval(to.position);
                if (df >= 0.0f) next.push_back(from);
                if ((df >= 0.0f) != (dt >= 0.0f)) next.push_back(cut(from, df, to, dt));
            }
            current.swap(next);
            if (current.size() < 3) break;
        }
        if (current.size() >= 3) emit(current);
    }
}

}  // namespace engine
