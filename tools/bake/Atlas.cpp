#include "tools/bake/Atlas.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bake {

namespace {

// Ring around each frame holding copies of its edge pixels, so that filtering at a frame's edge
// samples the frame's own colour, never a neighbour nor an empty gap (an empty gap fades the
// edges of a small picture stretched across the screen).
constexpr int kBorder = 1;
constexpr int kPadding = 2 * kBorder;
constexpr int kMaxWidth = 4096;

// The part of a frame that is stored: the frame's ink and one transparent pixel around it, so
// that a filtered edge still fades as it did in the whole picture. A frame with nothing to trim
// is stored whole; a wholly transparent one keeps one pixel. A frame of a lower density is
// stored scaled down by it (`scaled`); `width` and `height` are always the stored pixels.
struct Piece {
    size_t index;
    int fromX, fromY, pictureWidth, pictureHeight;
    int width, height;
    std::shared_ptr<const Image> scaled;
    bool trimmed(const Image& image) const {
        return pictureWidth != image.width() || pictureHeight != image.height() || scaled;
    }
};

Piece pieceOf(const Frame& frame, size_t index) {
    const Image& image = frame.image;
    const auto [x, y, width, height] = image.inkBounds();
    if (width == 0) return {index, 0, 0, 1, 1, 1, 1, nullptr};
    const int left = std::max(0, x - 1), top = std::max(0, y - 1);
    const int right = std::min(image.width(), x + width + 1), bottom = std::min(image.height(), y + height + 1);
    Piece piece{index, left, top, right - left, bottom - top, right - left, bottom - top, nullptr};
    if (frame.density < 1.0) {
        Image ink(piece.pictureWidth, piece.pictureHeight);
        ink.pasteWithBorder(image, left, top, piece.pictureWidth, piece.pictureHeight, 0, 0, 0);
        piece.width = std::max(1, int(std::ceil(piece.pictureWidth * frame.density)));
        piece.height = std::max(1, int(std::ceil(piece.pictureHeight * frame.density)));
        auto scaled = std::make_shared<Image>(piece.width, piece.height);
        scaled->paste(ink, 0, 0, double(piece.width) / piece.pictureWidth);
        piece.scaled = std::move(scaled);
    }
    return piece;
}

struct Placement {
    Piece piece;
    int x, y;
};

// Skyline packing at one width: each piece, tallest first, goes where its top ends lowest on
// the skyline of those placed before it (leftmost on a tie). The height it needs.
int skyline(const std::vector<Piece>& sorted, int width, std::vector<Placement>* placements) {
    struct Segment {
        int x, y, width;
    };
    std::vector<Segment> line{{0, 0, width}};
    int height = 1;
    for (const Piece& piece : sorted) {
        const int w = piece.width + kPadding, h = piece.height + kPadding;
        size_t bestIndex = line.size();
        int bestTop = 0, bestY = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i].x + w > width) break;
            int y = 0;
            for (size_t j = i; j < line.size() && line[j].x < line[i].x + w; ++j) y = std::max(y, line[j].y);
            if (bestIndex == line.size() || y + h < bestTop) bestIndex = i, bestTop = y + h, bestY = y;
        }
        if (bestIndex == line.size()) return kMaxWidth + 1;
        const int x = line[bestIndex].x;
        if (placements) placements->push_back({piece, x + kBorder, bestY + kBorder});
        height = std::max(height, bestTop);
        // The new segment replaces what it covers; a segment it covers in part keeps its rest.
        std::vector<Segment> next;
        for (const Segment& segment : line) {
            const int end = segment.x + segment.width;
            if (end <= x || segment.x >= x + w) {
                next.push_back(segment);
                continue;
            }
            if (segment.x < x) next.push_back({segment.x, segment.y, x - segment.x});
            if (segment.x <= x) next.push_back({x, bestTop, w});
            if (end > x + w) next.push_back({x + w, segment.y, end - x - w});
        }
        line.clear();
        for (const Segment& segment : next)
            if (!line.empty() && line.back().y == segment.y) line.back().width += segment.width;
            else line.push_back(segment);
    }
    return height;
}

// Packs the pieces at the width, in steps of 16 pixels, that needs the least texture.
std::vector<Placement> pack(std::vector<Piece> pieces, int& width, int& height) {
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.height > b.height; });
    int widest = 0;
    for (const Piece& piece : pieces) widest = std::max(widest, piece.width + kPadding);
    if (widest > kMaxWidth) throw std::runtime_error("frame wider than an atlas");
    double best = 0;
    for (int candidate = (widest + 15) / 16 * 16; candidate <= kMaxWidth; candidate += 16) {
        const int needed = skyline(pieces, candidate, nullptr);
        const double area = double(candidate) * needed;
        if (needed <= kMaxWidth && (best == 0 || area < best)) best = area, width = candidate, height = needed;
    }
    if (best == 0) throw std::runtime_error("frames do not fit an atlas");
    std::vector<Placement> placements;
    skyline(pieces, width, &placements);
    return placements;
}

}  // namespace

void AtlasSet::add(const std::string& atlas, const std::string& frame, Image image, double density) {
    if (contains(atlas, frame)) throw std::runtime_error("frame \"" + frame + "\" twice in atlas " + atlas);
    if (!(density > 0.0 && density <= 1.0)) throw std::runtime_error("frame \"" + frame + "\": density not in (0, 1]");
    atlases_[atlas].push_back({frame, std::move(image), density});
}

bool AtlasSet::contains(const std::string& atlas, const std::string& frame) const {
    auto found = atlases_.find(atlas);
    if (found == atlases_.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(), [&](const Frame& f) { return f.name == frame; });
}

const Image* AtlasSet::find(const std::string& frame) const {
    for (const auto& [name, frames] : atlases_)
        for (const auto& f : frames)
            if (f.name == frame) return &f.image;
    return nullptr;
}

std::vector<std::string> AtlasSet::atlasNames() const {
    std::vector<std::string> names;
    for (const auto& [name, frames] : atlases_) names.push_back(name);
    return names;
}

const std::vector<Frame>& AtlasSet::frames(const std::string& atlas) const {
    auto found = atlases_.find(atlas);
    if (found == atlases_.end()) throw std::runtime_error("no atlas " + atlas);
    return found->second;
}

void AtlasSet::write(const std::string& imageDir) const {
    std::vector<Image> textures;
    std::vector<std::string> paths;
    textures.reserve(atlases_.size());
    for (const auto& [name, frames] : atlases_) {
        int width = 0, height = 0;
        std::vector<Piece> pieces;
        for (size_t i = 0; i < frames.size(); ++i) pieces.push_back(pieceOf(frames[i], i));
        std::vector<Placement> placements = pack(std::move(pieces), width, height);
        textures.emplace_back(width, height);
        Image& texture = textures.back();
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        writer.Key("texture");
        writer.String((name + ".png").c_str());
        writer.Key("frames");
        writer.StartObject();
        std::vector<Placement> byName = placements;
        std::sort(byName.begin(), byName.end(), [&frames = frames](const Placement& a, const Placement& b) {
            return frames[a.piece.index].name < frames[b.piece.index].name;
        });
        for (const Placement& p : byName) {
            const Frame& frame = frames[p.piece.index];
            const Piece& piece = p.piece;
            if (piece.scaled)
                texture.pasteWithBorder(*piece.scaled, 0, 0, piece.width, piece.height, p.x, p.y, kBorder);
            else
                texture.pasteWithBorder(frame.image, piece.fromX, piece.fromY, piece.width, piece.height, p.x, p.y,
                                        kBorder);
            writer.Key(frame.name.c_str());
            writer.StartObject();
            writer.Key("x"), writer.Int(p.x);
            writer.Key("y"), writer.Int(p.y);
            writer.Key("w"), writer.Int(piece.width);
            writer.Key("h"), writer.Int(piece.height);
            if (piece.trimmed(frame.image)) {
                writer.Key("ox"), writer.Int(piece.fromX);
                writer.Key("oy"), writer.Int(piece.fromY);
                writer.Key("ow"), writer.Int(frame.image.width());
                writer.Key("oh"), writer.Int(frame.image.height());
                if (piece.scaled) {
                    writer.Key("pw"), writer.Int(piece.pictureWidth);
                    writer.Key("ph"), writer.Int(piece.pictureHeight);
                }
            }
            writer.EndObject();
        }
        writer.EndObject();
        writer.EndObject();
        paths.push_back(imageDir + "/" + name + ".png");
        std::filesystem::create_directories(imageDir);
        std::ofstream out(imageDir + "/" + name + ".plist", std::ios::binary);
        out << buffer.GetString() << "\n";
        if (!out) throw std::runtime_error("cannot write atlas " + name);
    }
    std::vector<std::pair<const Image*, std::string>> jobs;
    for (size_t i = 0; i < textures.size(); ++i) jobs.push_back({&textures[i], paths[i]});
    writePngs(jobs);
}

}  // namespace bake
