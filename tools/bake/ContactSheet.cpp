/*
 * Draws captioned pictures on a checkered grid in two passes: the first measures the items to find
 * one cell size that holds the largest, the second places each item in its cell using the same
 * measurements.
 */
#include "tools/bake/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "tools/bake/Draw.h"

namespace bake {

Image contactSheet(const std::vector<SheetItem>& items, int columns, TextPainter& text) {
    const double maxCell = 420;
    int cellW = 0, cellH = 0;
    // Measures an item's drawings side by side, 8 pixels apart, and the factor that shrinks them
    // to maxCell; small items are never enlarged. A 150 by 150 picture at scales adding up to 4.3
    // is 685 wide with five gaps, so fit is about 0.61.
    auto scaled = [&](const SheetItem& item, double& w, double& h, double& fit) {
        std::vector<double> scales = item.scales.empty() ? std::vector<double>{1} : item.scales;
        w = 0, h = 0;
        for (double s : scales) w += item.image->width() * s + 8, h = std::max(h, item.image->height() * s);
        fit = std::min(1.0, maxCell / std::max(w, h));
    };
    for (const auto& item : items) {
        double w, h, fit;
        scaled(item, w, h, fit);
        cellW = std::max(cellW, int(w * fit) + 16);
        cellH = std::max(cellH, int(h * fit) + 44);
    }
    // Rounds up, so 9 items in 4 columns take 3 rows.
    int rows = (int(items.size()) + columns - 1) / columns;
    Image sheet(std::max(1, cellW * columns), std::max(1, cellH * rows));
    cairo_t* cr = sheet.context();
    for (int y = 0; y < sheet.height(); y += 16)
        for (int x = 0; x < sheet.width(); x += 16) {
            bool dark = ((x + y) / 16) % 2;
            cairo_rectangle(cr, x, y, 16, 16);
            cairo_set_source_rgb(cr, dark ? 0.22 : 0.27, dark ? 0.22 : 0.27, dark ? 0.26 : 0.31);
            cairo_fill(cr);
        }
    cairo_destroy(cr);
    TextStyle caption;
    caption.size = 15;
    caption.colour = {1, 1, 1, 1};
    caption.bold = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const SheetItem& item = items[i];
        double w, h, fit;
        scaled(item, w, h, fit);
        double x = (i % columns) * cellW + 8, y = (i / columns) * cellH + 8;
        std::vector<double> scales = item.scales.empty() ? std::vector<double>{1} : item.scales;
        for (double s : scales) {
            double drawn = s * fit;
            // Lines the drawings up along their bottom edges, the tallest reaching the top.
            sheet.paste(*item.image, x, y + (h * fit - item.image->height() * drawn), drawn);
            x += item.image->width() * drawn + 8 * fit;
        }
        Image label = text.render(item.caption, caption, 2);
        sheet.paste(label, (i % columns) * cellW + 6, (i / columns) * cellH + cellH - 36);
    }
    return sheet;
}

}  // namespace bake
