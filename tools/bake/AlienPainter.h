// AlienPainter: draws the alien pictures from their recipes: a body silhouette (super-ellipse with
// lobes, taper and stretch), candy shading, belly, face (eyes, mouth, cheeks) and details
// (antennae, ears, wings, crowns ...). A merged type's recipe names its two ingredient types
// ("parents"): what it leaves out it takes from them (silhouette and mouth from the first, eyes
// from the second) and it copies the parents' details whose kinds it lists under "inherit".
#pragma once

#include <map>
#include <string>

#include "tools/bake/Image.h"
#include "tools/bake/Json.h"

namespace bake {

class AlienPainter {
public:
    // `recipes` is the whole aliens recipe document ({"frame": {...}, "aliens": [...]}).
    explicit AlienPainter(const JsonValue& recipes);

    // Picture numbers (1..40) in recipe order.
    std::vector<int> pictures() const;
    int typeOfPicture(int picture) const;
    Image paint(int picture) const;
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }

private:
    struct Resolved {
        const JsonValue* shape = nullptr;
        const JsonValue* eyes = nullptr;
        const JsonValue* mouth = nullptr;
        std::vector<const JsonValue*> details;
    };
    Resolved resolve(int type, int depth) const;

    std::map<int, const JsonValue*> byType_;
    std::map<int, const JsonValue*> byPicture_;
    int width_ = 150, height_ = 150;
    double radius_ = 56;
};

}  // namespace bake
