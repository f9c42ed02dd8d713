/*
 * Adds shapes to a cairo context and fills them with colours and gradients. The path helpers only
 * append a closed outline, leaving the caller to fill or stroke it; candyFill paints such a path
 * and uses it up, while gloss and softShadow draw complete spots of their own. The colour and
 * gradient setters change the context's source, so they come before the fill they are meant for.
 */
#include "tools/bake/Draw.h"

#include <cmath>

namespace bake {

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The radius is cut to half the shorter side so that the corners cannot overlap: a 40 by 20 box
// asked for 15 gets 10. Cairo joins the four arcs with the straight sides.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The scale is undone before the caller strokes, so the outline keeps an even width. Empty radii
// are skipped because a zero scale would put the cairo context into an error state.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Passes a closed Catmull-Rom curve through every point, each span written as a Bezier whose
// control points lie a sixth of the neighbours' difference away. Indices wrap round, so with 4
// points the first span uses points 3, 0, 1 and 2. Fewer than three points draw nothing.
void smoothClosed(cairo_t* cr, const std::vector<Point>& p) {
    size_t n = p.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 0; i < n; ++i) {
        const Point& p0 = p[(i + n - 1) % n];
        const Point& p1 = p[i];
        const Point& p2 = p[(i + 1) % n];
        const Point& p3 = p[(i + 2) % n];
        cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                       p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                       p2.second);
    }
    cairo_close_path(cr);
}

// Outer and inner corners alternate, starting with an outer one straight up when rotation is 0; 5
// points make 10 corners 36 degrees apart.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        double angle = rotation - M_PI / 2 + i * M_PI / points;
        double r = i % 2 ? inner : outer;
        corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    polygon(cr, corners);
}

void polygon(cairo_t* cr, const std::vector<Point>& points) {
    if (points.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].first, points[i].second);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so ours can be dropped at once.
    cairo_pattern_destroy(pattern);
}

void candyFill(cairo_t* cr, const Colour& base, double y0, double y1, const Colour& outline, double width) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    Colour top = base.lighter(0.35), deep = base.darker(0.18);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 0.45, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, deep.r, deep.g, deep.b, deep.a);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    if (width > 0) {
        // Keeps the path for the outline, which is centred on the edge and so reaches half its
        // width outside the shape.
        cairo_fill_preserve(cr);
        setColour(cr, outline);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // A unit circle under the scaled context turns the round fade into an ellipse that reaches
    // full transparency exactly at its rim.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 1, 1, 1, 0);
    cairo_set_source(cr, pattern);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 0, 0, 0, alpha);
    // The middle stop keeps the shadow dense before it drops faster towards the rim: with alpha
    // 0.5 it is still 0.3 at 60% of the radius.
    cairo_pattern_add_color_stop_rgba(pattern, 0.6, 0, 0, 0, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 0, 0, 0, 0);
    cairo_set_source(cr, pattern);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

}  // namespace bake
