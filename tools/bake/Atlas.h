// AtlasSet: collects named pictures per atlas, packs each atlas into one texture and writes the
// texture (PNG) with its frame list ("image/<atlas>.plist", JSON: texture name and each frame's
// top-left corner and size in texture pixels; no rotation). Each frame is stored trimmed to its
// ink, and a trimmed frame also names where the stored part lies in the whole picture ("ox",
// "oy") and the whole picture's size ("ow", "oh"); one stored at a lower density also names
// the stored part's size in the picture ("pw", "ph").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/bake/Image.h"

namespace bake {

struct Frame {
    std::string name;
    Image image;
    // Stored pixels per picture pixel: soft pictures (flat panels) may be stored at fewer pixels
    // and are drawn at their whole size, filtered.
    double density = 1.0;
};

class AtlasSet {
public:
    // Adds a picture to an atlas; a frame name used twice within one atlas is a bake error.
    void add(const std::string& atlas, const std::string& frame, Image image, double density = 1.0);
    bool contains(const std::string& atlas, const std::string& frame) const;
    const Image* find(const std::string& frame) const;
    std::vector<std::string> atlasNames() const;
    const std::vector<Frame>& frames(const std::string& atlas) const;

    // Packs and writes every atlas under `imageDir`.
    void write(const std::string& imageDir) const;

private:
    std::map<std::string, std::vector<Frame>> atlases_;
};

}  // namespace bake
