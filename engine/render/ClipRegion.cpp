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
    // Piece i: outside edge i while inside every earlier edge; together they tile the complement.
    ClipRegion region;
    for (int i = 0; i < 4; ++i) {
        Piece piece(edges, edges + i);
        piece.push_back({-edges[i].a, -edges[i].b, -edges[i].c});
        region.pieces_.push_back(std::move(piece));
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
                if ((df >= 0.0f) != (dt >= 0.0f)) next.push_back(lerp(from, to, df / (df - dt)));
            }
            current.swap(next);
            if (current.size() < 3) break;
        }
        if (current.size() >= 3) emit(current);
    }
}

}  // namespace engine
