// Shapes: interprets a recipe's list of drawing operations ("rrect", "circle", "ellipse", "poly",
// "star", "line", "arc", "gloss", "shadow", "icon") in the recipe's own coordinate box. Colours may
// be "#rrggbb[aa]" or the placeholders "$fg", "$fg_dark", "$fg_light" bound by the caller; "clear"
// punches a hole, which is why icons are painted on their own layer.
#pragma once

#include <map>
#include <string>

#include "tools/bake/Colour.h"
#include "tools/bake/Image.h"
#include "tools/bake/Json.h"

namespace bake {

class ShapeLibrary {
public:
    // Reads named operation lists: {"name": {"box": [w, h], "ops": [...]}, ...}.
    void load(const std::string& path);
    bool has(const std::string& name) const { return shapes_.count(name) != 0; }

    // Paints the named shape scaled so its box fits `size` (square), centred at (cx, cy).
    void drawNamed(cairo_t* cr, const std::string& name, double cx, double cy, double size, const Colour& fg) const;
    // Paints an operation list; coordinates are multiplied by the current cairo matrix.
    void drawOps(cairo_t* cr, const JsonValue& ops, const Colour& fg) const;

private:
    rapidjson::Document document_;
    std::map<std::string, const JsonValue*> shapes_;
};

}  // namespace bake
