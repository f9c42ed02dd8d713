/*
 * Paints a rounded sky tile with border, stars and ground shadow, then scales the given picture
 * onto it; all measures are fractions of the size, with lower limits that keep thin lines visible
 * on small icons.
 */
#include "tools/bake/IconPainter.h"

#include <algorithm>

#include "tools/bake/Draw.h"

namespace bake {

const std::vector<int>& iconSizes() {
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

Image paintIcon(const Image& alien, int size) {
    Image icon(size, size);
    cairo_t* cr = icon.context();
    // At size 16 the inset would be 0.48, so the limit of 0.5 applies; at 256 it is 7.68.
    const double s = size, inset = std::max(0.5, s * 0.03), corner = s * 0.22;
    roundedRect(cr, inset, inset, s - 2 * inset, s - 2 * inset, corner);
    cairo_pattern_t* sky = cairo_pattern_create_radial(s * 0.5, s * 0.35, s * 0.05, s * 0.5, s * 0.5, s * 0.75);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.49, 0.36, 0.86);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.13, 0.10, 0.35);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    setColour(cr, Colour{1, 1, 1, 0.85});
    cairo_set_line_width(cr, std::max(1.0, s * 0.025));
    cairo_stroke(cr);
    // A few stars above the alien, left out where they would be smaller than a pixel.
    if (size >= 32) {
        setColour(cr, Colour{1, 0.95, 0.7, 0.9});
        struct Star {
            double x, y, r;
        };
        for (const Star& star : {Star{0.22, 0.2, 0.035}, Star{0.78, 0.26, 0.028}, Star{0.64, 0.13, 0.02}}) {
            starPath(cr, s * star.x, s * star.y, s * star.r, s * star.r * 0.45, 4, 0);
            cairo_fill(cr);
        }
    }
    softShadow(cr, s * 0.5, s * 0.86, s * 0.3, s * 0.05, 0.35);
    cairo_destroy(cr);
    // The alien fills most of the tile, standing on its shadow.
    const double scale = s * 0.86 / std::max(alien.width(), alien.height());
    // Centred, with the feet at 93% of the height. A 200 x 400 picture at size 128 gets scale
    // 110.08 / 400 = 0.2752, hence x = 36.48 and y = 8.96.
    icon.paste(alien, (s - alien.width() * scale) / 2, s * 0.93 - alien.height() * scale, scale);
    return icon;
}

}  // namespace bake
