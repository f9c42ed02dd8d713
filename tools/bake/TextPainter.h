// TextPainter: renders a text picture with pango (per-language font, outline, shadow, wrapping,
// shrinking to fit a fixed box). Counts glyphs the fonts lack so the bake can refuse tofu boxes.
#pragma once

#include <pango/pangocairo.h>

#include <string>

#include "tools/bake/Colour.h"
#include "tools/bake/Image.h"
#include "tools/bake/Json.h"

namespace bake {

struct TextStyle {
    double size = 28;  // font size in pixels
    bool bold = true;
    Colour colour{1, 1, 1, 1};
    Colour outline{0, 0, 0, 0};
    double outlineWidth = 0;  // total stroke width in pixels
    Colour shadow{0, 0, 0, 0};
    double shadowOffset = 0;
    int width = 0;                 // fixed picture width (0: fit the text)
    int height = 0;                // fixed picture height (0: fit the text)
    int wrap = 0;                  // wrap width in pixels (0: one line)
    std::string align = "center";  // "left", "center", "right"
    int padding = 4;

    static TextStyle fromJson(const JsonValue& object, const TextStyle& base);
};

class TextPainter {
public:
    Image render(const std::string& text, const TextStyle& style, int language);
    // Draws text centred at (cx, cy) into an existing context, shrinking it to fit maxWidth.
    void drawInto(cairo_t* cr, const std::string& text, const TextStyle& style, int language, double cx, double cy,
                  double maxWidth);
    int unknownGlyphs() const { return unknownGlyphs_; }
    int rendered() const { return rendered_; }

private:
    PangoLayout* layout(cairo_t* cr, const std::string& text, const TextStyle& style, int language, double size);
    void paint(cairo_t* cr, PangoLayout* layout, const TextStyle& style, double x, double y);

    int unknownGlyphs_ = 0;
    int rendered_ = 0;
};

}  // namespace bake
