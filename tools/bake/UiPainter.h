// UiPainter: draws the interface pictures from their recipes: chunky candy buttons (with an icon
// from the shape library and/or a caption in the current language), panels, bars, badges, text
// pictures and the empty picture.
#pragma once

#include <map>
#include <string>

#include "tools/bake/Image.h"
#include "tools/bake/Json.h"
#include "tools/bake/Shapes.h"
#include "tools/bake/Strings.h"
#include "tools/bake/TextPainter.h"

namespace bake {

class UiPainter {
public:
    UiPainter(const ShapeLibrary& shapes, const Strings& strings, TextPainter& text, const JsonValue& styles);

    // Paints one frame recipe (after range expansion) in `language`.
    Image paint(const JsonValue& recipe, const std::string& key, int language) const;
    TextStyle style(const std::string& name) const;

private:
    Image button(const JsonValue& recipe, const std::string& key, int language) const;
    Image panel(const JsonValue& recipe, const std::string& key, int language) const;
    Image bar(const JsonValue& recipe) const;
    Image badge(const JsonValue& recipe, const std::string& key, int language) const;
    Image icon(const JsonValue& recipe) const;
    Image ribbon(const JsonValue& recipe, const std::string& key, int language) const;
    Image note(const JsonValue& recipe, const std::string& key, int language) const;

    const ShapeLibrary& shapes_;
    const Strings& strings_;
    TextPainter& text_;
    const JsonValue& styles_;
};

// Expands "%d"-style patterns with one number ("Description_%02d.png", 7 -> "Description_07.png").
std::string formatIndex(const std::string& pattern, int index);

}  // namespace bake
