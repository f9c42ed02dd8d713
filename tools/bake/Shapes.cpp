/*
 * Turns JSON drawing operations into cairo paint. Loading keeps pointers from shape names into the
 * parsed document, so it must come before drawing, where an unknown name throws. Drawing a named
 * shape scales its box onto a private layer, runs its operations in list order and then composites
 * the layer onto the caller's context. An icon operation goes back through the same lookup, so
 * shapes can nest, each on its own layer.
 */
#include "tools/bake/Shapes.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "tools/bake/Draw.h"

namespace bake {

namespace {

// Placeholders are matched first; any other string goes to Colour::parse.
Colour resolve(const std::string& colourName, const Colour& fg) {
    if (colourName == "$fg") return fg;
    if (colourName == "$fg_dark") return fg.darker(0.35);
    if (colourName == "$fg_light") return fg.lighter(0.5);
    return Colour::parse(colourName);
}

// Reads the flat list as x, y pairs. An unpaired last number is dropped, so [1, 2, 3] gives the
// single point (1, 2), and an empty list gives no points.
std::vector<Point> points(const JsonValue& op) {
    std::vector<double> flat = numbers(op, "pts");
    std::vector<Point> result;
    for (size_t i = 0; i + 1 < flat.size(); i += 2) result.push_back({flat[i], flat[i + 1]});
    return result;
}

// Builds the op's path; returns false for ops that paint by themselves.
bool buildPath(cairo_t* cr, const JsonValue& op, const std::string& kind) {
    if (kind == "rrect") {
        roundedRect(cr, number(op, "x", 0), number(op, "y", 0), number(op, "w", 10), number(op, "h", 10),
                    number(op, "r", 0));
    } else if (kind == "circle") {
        ellipsePath(cr, number(op, "cx", 0), number(op, "cy", 0), number(op, "r", 10), number(op, "r", 10));
    } else if (kind == "ellipse") {
        ellipsePath(cr, number(op, "cx", 0), number(op, "cy", 0), number(op, "rx", 10), number(op, "ry", 10));
    } else if (kind == "poly") {
        if (flag(op, "smooth", false)) smoothClosed(cr, points(op));
        else polygon(cr, points(op));
    } else if (kind == "star") {
        starPath(cr, number(op, "cx", 0), number(op, "cy", 0), number(op, "r", 10), number(op, "ri", 5),
                 integer(op, "n", 5), number(op, "rot", 0) * M_PI / 180);
    } else if (kind == "line") {
        std::vector<Point> pts = points(op);
        // Still true, because the operation is known; the caller then fills or strokes an empty
        // path, which paints nothing.
        if (pts.empty()) return true;
        cairo_move_to(cr, pts[0].first, pts[0].second);
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
    } else if (kind == "arc") {
        // Without a new sub-path cairo_arc would first draw a straight line from the current
        // point. Angles are in degrees and grow clockwise on a y-down surface; cairo raises an end
        // below the start by full turns, so 270 to 90 runs from the top through the right to the
        // bottom.
        cairo_new_sub_path(cr);
        cairo_arc(cr, number(op, "cx", 0), number(op, "cy", 0), number(op, "r", 10), number(op, "a0", 0) * M_PI / 180,
                  number(op, "a1", 360) * M_PI / 180);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void ShapeLibrary::load(const std::string& path) {
    document_ = loadJson(path);
    if (!document_.IsObject()) throw std::runtime_error(path + ": not an object");
    // The map points into document_, so its entries are valid only while that document stays
    // unchanged. If a name occurs twice, the later shape wins.
    for (const auto& item : document_.GetObject()) shapes_[item.name.GetString()] = &item.value;
}

void ShapeLibrary::drawNamed(cairo_t* cr, const std::string& name, double cx, double cy, double size,
                             const Colour& fg) const {
    auto found = shapes_.find(name);
    if (found == shapes_.end()) throw std::runtime_error("no shape \"" + name + "\"");
    const JsonValue& shape = *found->second;
    std::vector<double> box = numbers(shape, "box");
    // One number means a square box, and none means 100 by 100.
    double bw = box.size() > 0 ? box[0] : 100, bh = box.size() > 1 ? box[1] : bw;
    // The longer side decides, which keeps the proportions: a 200 by 100 box at size 50 gets scale
    // 0.25 and covers 50 by 25.
    double scale = size / std::max(bw, bh);
    // Painted on its own layer so "clear" operations only cut the shape itself.
    int side = int(std::ceil(size)) + 4;
    Image layer(side, side);
    cairo_t* lc = layer.context();
    // Translating before scaling keeps the offset in layer pixels. In that example the layer is 54
    // wide, so the box starts at (2, 14.5) and is centred, with a margin for strokes that overhang
    // the box.
    cairo_translate(lc, side / 2.0 - bw * scale / 2, side / 2.0 - bh * scale / 2);
    cairo_scale(lc, scale, scale);
    drawOps(lc, member(shape, "ops"), fg);
    cairo_destroy(lc);
    cairo_save(cr);
    // The layer's centre lands on (cx, cy) in the caller's coordinates, so a matrix already set on
    // cr also scales the finished layer.
    cairo_set_source_surface(cr, layer.surface(), cx - side / 2.0, cy - side / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void ShapeLibrary::drawOps(cairo_t* cr, const JsonValue& ops, const Colour& fg) const {
    for (const auto& op : ops.GetArray()) {
        std::string kind = text(op, "op");
        // Each operation has its own save and restore, so a rotation, operator or source set for
        // one does not reach the next.
        cairo_save(cr);
        // Turns around the pivot (px, py), not the origin: with the default pivot, 90 degrees
        // moves (60, 50) to (50, 60).
        if (bake::has(op, "rotate")) {
            double px = number(op, "px", 50), py = number(op, "py", 50);
            cairo_translate(cr, px, py);
            cairo_rotate(cr, number(op, "rotate", 0) * M_PI / 180);
            cairo_translate(cr, -px, -py);
        }
        if (kind == "gloss") {
            gloss(cr, number(op, "cx", 0), number(op, "cy", 0), number(op, "rx", 10), number(op, "ry", 10),
                  number(op, "alpha", 0.6));
        } else if (kind == "shadow") {
            softShadow(cr, number(op, "cx", 0), number(op, "cy", 0), number(op, "rx", 10), number(op, "ry", 10),
                       number(op, "alpha", 0.3));
        } else if (kind == "shade") {
            // Side light over everything drawn so far on the shape's layer: lit at x0, shadowed
            // toward x1; ATOP keeps the shape's own coverage, so nothing outside it darkens.
            double x0 = number(op, "x0", 0), x1 = number(op, "x1", 100);
            cairo_pattern_t* side = cairo_pattern_create_linear(x0, 0, x1, 0);
            cairo_pattern_add_color_stop_rgba(side, 0, 1, 1, 1, number(op, "light", 0.3));
            cairo_pattern_add_color_stop_rgba(side, 0.42, 1, 1, 1, 0);
            // Both middle stops have zero alpha, so the switch from white to the dark tint is
            // invisible and the band from 42 to 60 percent of the way is left unchanged.
            cairo_pattern_add_color_stop_rgba(side, 0.6, 0.1, 0.03, 0.2, 0);
            cairo_pattern_add_color_stop_rgba(side, 1, 0.1, 0.03, 0.2, number(op, "dark", 0.3));
            cairo_set_source(cr, side);
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            cairo_paint(cr);
            cairo_pattern_destroy(side);
        } else if (kind == "icon") {
            // The fill is resolved against this shape's own foreground and becomes the nested
            // shape's "$fg"; without a fill the foreground passes through.
            drawNamed(cr, text(op, "name"), number(op, "cx", 50), number(op, "cy", 50), number(op, "size", 50),
                      bake::has(op, "fill") ? resolve(text(op, "fill"), fg) : fg);
        } else if (buildPath(cr, op, kind)) {
            double alpha = number(op, "alpha", 1);
            bool clear = flag(op, "clear", false);
            // The operator stays set until the restore, so a stroke on the same operation erases
            // too. CLEAR ignores the source colour, hence the dummy fill below.
            if (clear) cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            bool stroked = bake::has(op, "stroke");
            double width = number(op, "lw", 2);
            if (bake::has(op, "fill") || clear) {
                Colour fill = clear ? Colour{0, 0, 0, 1} : resolve(text(op, "fill"), fg);
                // Multiplies the colour's own alpha instead of replacing it: 0.5 in the colour and
                // 0.5 on the operation give 0.25.
                fill.a *= alpha;
                if (flag(op, "candy", false)) {
                    double y0 = number(op, "y0", 0), y1 = number(op, "y1", 100);
                    Colour outline = stroked ? resolve(text(op, "stroke"), fg) : fill;
                    // The outline goes in here with its width, zero when there is no stroke, so
                    // the general stroke below is skipped. Leaving early needs its own restore to
                    // balance the save.
                    candyFill(cr, fill, y0, y1, outline, stroked ? width : 0);
                    cairo_restore(cr);
                    continue;
                }
                if (bake::has(op, "fill2")) {
                    Colour bottom = resolve(text(op, "fill2"), fg);
                    bottom.a *= alpha;
                    verticalGradient(cr, number(op, "y0", 0), number(op, "y1", 100), fill, bottom);
                } else {
                    setColour(cr, fill);
                }
                // cairo_fill consumes the path, so it is preserved when a stroke follows. The
                // stroke comes second and its inner half covers the edge of the fill.
                if (stroked) cairo_fill_preserve(cr);
                else cairo_fill(cr);
            }
            if (stroked) {
                Colour stroke = resolve(text(op, "stroke"), fg);
                stroke.a *= alpha;
                setColour(cr, stroke);
                cairo_set_line_width(cr, width);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            }
            // The path is not part of the state that cairo_restore brings back, so leftovers would
            // join the next operation's shape.
            cairo_new_path(cr);
        } else {
            cairo_restore(cr);
            throw std::runtime_error("unknown shape operation \"" + kind + "\"");
        }
        cairo_restore(cr);
    }
}

}  // namespace bake
