#include "tools/bake/Atlas.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace bake {

namespace {

// Ring around each frame holding copies of its edge pixels, so that filtering at a frame's edge
// samples the frame's own colour, never a neighbour nor an empty gap (an empty gap fades the
// edges of a small picture stretched across the screen).
constexpr int kBorder = 1;
constexpr int kPadding = 2 * kBorder;
constexpr int kMaxWidth = 4096;

struct Placement {
    size_t index;
    int x, y;
};

// Shelf packing: frames sorted by height, rows filled left to right.
std::vector<Placement> pack(const std::vector<Frame>& frames, int& width, int& height) {
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return frames[a].image.height() > frames[b].image.height(); });
    double area = 0;
    int widest = 0;
    for (const auto& frame : frames) {
        area += double(frame.image.width() + kPadding) * (frame.image.height() + kPadding);
        widest = std::max(widest, frame.image.width() + kPadding);
    }
    width = 256;
    while (width < kMaxWidth && (width < widest || double(width) * width < area * 1.15)) width *= 2;
    if (width < widest) throw std::runtime_error("frame wider than an atlas");

    std::vector<Placement> placements;
    int x = 0, y = 0, rowHeight = 0;
    for (size_t index : order) {
        const Image& image = frames[index].image;
        if (x + image.width() + kPadding > width) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        placements.push_back({index, x + kBorder, y + kBorder});
        x += image.width() + kPadding;
        rowHeight = std::max(rowHeight, image.height() + kPadding);
    }
    height = std::max(1, y + rowHeight);
    return placements;
}

}  // namespace

void AtlasSet::add(const std::string& atlas, const std::string& frame, Image image) {
    if (contains(atlas, frame)) throw std::runtime_error("frame \"" + frame + "\" twice in atlas " + atlas);
    atlases_[atlas].push_back({frame, std::move(image)});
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
        std::vector<Placement> placements = pack(frames, width, height);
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
            return frames[a.index].name < frames[b.index].name;
        });
        for (const Placement& p : byName) {
            const Frame& frame = frames[p.index];
            texture.pasteWithBorder(frame.image, p.x, p.y, kBorder);
            writer.Key(frame.name.c_str());
            writer.StartObject();
            writer.Key("x"), writer.Int(p.x);
            writer.Key("y"), writer.Int(p.y);
            writer.Key("w"), writer.Int(frame.image.width());
            writer.Key("h"), writer.Int(frame.image.height());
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
