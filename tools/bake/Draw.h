// Draw: cairo path and paint helpers shared by the painters (rounded shapes, smooth closed
// curves, stars, the candy shading used across the game's art).
#pragma once

#include <cairo.h>

#include <utility>
#include <vector>

#include "tools/bake/Colour.h"

namespace bake {

using Point = std::pair<double, double>;

void setColour(cairo_t* cr, const Colour& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// A closed curve through the points (Catmull-Rom converted to Bezier segments).
void smoothClosed(cairo_t* cr, const std::vector<Point>& points);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
void polygon(cairo_t* cr, const std::vector<Point>& points);

// Vertical gradient from `top` at y0 to `bottom` at y1 as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom);
// Fills the current path with candy shading (light top, base middle, deep bottom) between y0 and
// y1, then strokes it with `outline` (width 0: no stroke). The path is consumed.
void candyFill(cairo_t* cr, const Colour& base, double y0, double y1, const Colour& outline, double width);
// A soft white highlight ellipse (the glossy spot of a candy shape).
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
// A blurred-looking drop shadow: concentric fading ellipses.
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

}  // namespace bake
