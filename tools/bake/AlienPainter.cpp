/*
 * Draws cartoon aliens with cairo from JSON recipes, one image per picture number. The constructor
 * indexes the recipes; paint() resolves what a recipe takes from its parents, computes the
 * silhouette, measures it into a Body and draws in layers. Details behind the body come first,
 * then the body with its shading, then spots and stripes, the face, and last the remaining front
 * details. Each detail function is called once per pass and draws just in the passes it belongs
 * to, placing itself by the Body's measurements. Unknown detail kinds, ear styles, mark shapes and
 * mouth styles throw instead of leaving a part out.
 */
#include "tools/bake/AlienPainter.h"

#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>

#include "tools/bake/Draw.h"

namespace bake {

namespace {

// Everything a detail needs to know about the body it sits on.
struct Body {
    // Cairo's y grows downward, so top is smaller than bottom, and details subtract from top to
    // rise above the head.
    double cx, cy;       // centre of the picture (the physics centre)
    double rx, ry;       // half extents of the silhouette
    double top, bottom;  // y of the head top and of the lowest point at the centre line
    Colour colour, outline, accent;
    // Kept so that the body's path can be built again: cairo's fill, stroke and clip calls consume
    // the current path.
    std::vector<Point> outlinePoints;
};

// Back is painted before the body, which then hides the roots of the parts; Front is painted over
// the body.
enum class Pass { Back, Front };

constexpr double kLine = 3.5;  // outline width of every part

Colour detailColour(const JsonValue& d, const char* key, const Colour& fallback) { return colour(d, key, fallback); }

// Strokes whatever path is current and clears it. Width, join and cap stay set on the context
// afterwards.
void strokeOutline(cairo_t* cr, const Body& body, double width = kLine) {
    setColour(cr, body.outline);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Fills the path the caller has just built. y0 and y1 are in the current coordinates, so a caller
// that has translated the context passes a range around 0, such as -size to size.
void fillCandy(cairo_t* cr, const Colour& c, double y0, double y1, const Body& body) {
    candyFill(cr, c, y0, y1, body.outline, kLine);
}

// Narrows the clip until the next cairo_restore, so the caller must call cairo_save first.
void clipToBody(cairo_t* cr, const Body& body) {
    smoothClosed(cr, body.outlinePoints);
    cairo_clip(cr);
}

// ---- details ---------------------------------------------------------------------------------

void antenna(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    int count = integer(d, "count", 2);
    double length = number(d, "length", 21), spread = number(d, "spread", 22), droop = number(d, "droop", 0);
    Colour stem = detailColour(d, "colour", b.colour.darker(0.1));
    Colour bulb = detailColour(d, "bulb", b.accent);
    for (int i = 0; i < count; ++i) {
        // A lone antenna stands on the centre line; with two, the first goes left and the second
        // right.
        double side = count == 1 ? 0 : (i == 0 ? -1 : 1);
        double baseX = b.cx + side * spread * 0.5, baseY = b.top + 8;
        // With the default spread of 22 the base is 11 from the centre and the tip 24.2. Droop
        // pushes the tip outward and, 1.2 times as much, down.
        double tipX = baseX + side * (spread * 0.6 + droop), tipY = b.top - length + droop * 1.2;
        // The stem starts 8 below the head's top and the body covers that end; the bulb waits for
        // the front pass.
        if (pass == Pass::Back) {
            cairo_move_to(cr, baseX, baseY);
            cairo_curve_to(cr, baseX, baseY - length * 0.5, tipX - side * 4, tipY + length * 0.3, tipX, tipY);
            setColour(cr, b.outline);
            cairo_set_line_width(cr, 7.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // The path is kept and stroked again with a thinner line. Widths 7.5 and 3.5 leave a
            // rim of 2 on each side. Other line-shaped parts use the same trick.
            cairo_stroke_preserve(cr);
            setColour(cr, stem);
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
        } else {
            double r = number(d, "bulbSize", 7);
            ellipsePath(cr, tipX, tipY, r, r);
            fillCandy(cr, bulb, tipY - r, tipY + r, b);
            gloss(cr, tipX - r * 0.35, tipY - r * 0.35, r * 0.45, r * 0.35, 0.9);
        }
    }
}

void ears(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Back) return;
    std::string style = text(d, "style", "cat");
    Colour c = detailColour(d, "colour", b.colour);
    Colour inner = detailColour(d, "inner", b.accent.lighter(0.3));
    double size = number(d, "size", 22);
    // Side is -1 for left and 1 for right and multiplies the horizontal offsets, so one set of
    // numbers gives a mirrored pair. The other paired details do the same.
    for (int side : {-1, 1}) {
        double bx = b.cx + side * b.rx * 0.55, by = b.top + size * 0.55;
        if (style == "cat") {
            // The lower corners lie below the head's top, so the body, painted later, covers the
            // ear's foot.
            polygon(cr, {{bx - side * size * 0.55, by + 4},
                         {bx + side * size * 0.35, b.top - size * 0.55},
                         {bx + side * size * 0.7, by + 8}});
            fillCandy(cr, c, b.top - size * 0.5, by, b);
            polygon(cr, {{bx - side * size * 0.25, by + 2},
                         {bx + side * size * 0.3, b.top - size * 0.2},
                         {bx + side * size * 0.45, by + 4}});
            setColour(cr, inner);
            cairo_fill(cr);
        } else if (style == "bunny") {
            double ex = bx + side * 6, ey = b.top - size * 0.55;
            // The ear is drawn around a local origin so that it turns about its own centre; 0.25
            // radians lean each ear outward. The fill range is local too.
            cairo_save(cr);
            cairo_translate(cr, ex, ey);
            cairo_rotate(cr, side * 0.25);
            ellipsePath(cr, 0, 0, size * 0.32, size * 0.95);
            fillCandy(cr, c, -size, size, b);
            ellipsePath(cr, 0, size * 0.08, size * 0.15, size * 0.65);
            setColour(cr, inner);
            cairo_fill(cr);
            cairo_restore(cr);
        } else if (style == "round") {
            double ex = b.cx + side * b.rx * 0.72, ey = b.top + size * 0.35;
            ellipsePath(cr, ex, ey, size * 0.55, size * 0.55);
            fillCandy(cr, c, ey - size * 0.55, ey + size * 0.55, b);
            ellipsePath(cr, ex, ey, size * 0.3, size * 0.3);
            setColour(cr, inner);
            cairo_fill(cr);
        } else if (style == "fin") {
            double ey = b.cy - b.ry * 0.1, ex = b.cx + side * b.rx * 0.92;
            // Fins sit at the sides near the body's middle, not on the head, with a notch between
            // their two points.
            polygon(cr, {{ex, ey - size * 0.7},
                         {ex + side * size * 0.95, ey - size * 0.9},
                         {ex + side * size * 0.6, ey},
                         {ex + side * size * 0.9, ey + size * 0.7},
                         {ex, ey + size * 0.5}});
            fillCandy(cr, c, ey - size, ey + size, b);
        } else {
            // Reached in the back pass, before anything of the body is painted.
            throw std::runtime_error("unknown ear style \"" + style + "\"");
        }
    }
}

void horns(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Back) return;
    Colour c = detailColour(d, "colour", Colour{1, 0.95, 0.85, 1});
    double size = number(d, "size", 18), spread = number(d, "spread", 0.5);
    for (int side : {-1, 1}) {
        double bx = b.cx + side * b.rx * spread, by = b.top + size * 0.6;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, bx - side * size * 0.35, by);
        // One curve runs up the inner edge to the tip, the next comes back down the outer edge. At
        // size 18 the foot is 13.5 wide, and it is sunk below the head's top.
        cairo_curve_to(cr, bx - side * size * 0.3, by - size * 0.8, bx + side * size * 0.2, b.top - size * 0.8,
                       bx + side * size * 0.75, b.top - size * 0.95);
        cairo_curve_to(cr, bx + side * size * 0.35, b.top - size * 0.3, bx + side * size * 0.45, by - size * 0.2,
                       bx + side * size * 0.4, by + 2);
        cairo_close_path(cr);
        fillCandy(cr, c, b.top - size, by, b);
    }
}

void spikes(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Back) return;
    int count = integer(d, "count", 5);
    double size = number(d, "size", 14);
    Colour c = detailColour(d, "colour", b.accent);
    double span = number(d, "span", 110) * M_PI / 180;
    for (int i = 0; i < count; ++i) {
        // Angles are measured from straight up, which is -90 degrees here. Five spikes over 110
        // degrees stand at -145, -117.5, -90, -62.5 and -35. A single spike takes the middle,
        // which also avoids dividing by zero.
        double a = -M_PI / 2 - span / 2 + span * (count == 1 ? 0.5 : double(i) / (count - 1));
        // The base lies at 0.85 of the radii, inside the body, so no gap shows between spike and
        // outline.
        double bx = b.cx + std::cos(a) * b.rx * 0.85, by = b.cy + std::sin(a) * b.ry * 0.85;
        double tx = b.cx + std::cos(a) * (b.rx + size), ty = b.cy + std::sin(a) * (b.ry + size);
        // A vector at right angles to the spike, half its base wide: at size 14 it is 7.7 long, so
        // the base measures 15.4.
        double nx = -std::sin(a) * size * 0.55, ny = std::cos(a) * size * 0.55;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, bx + nx, by + ny);
        // The second control point equals the end point, and the next curve starts the same way,
        // which makes a sharp tip.
        cairo_curve_to(cr, bx + nx * 0.6 + (tx - bx) * 0.6, by + ny * 0.6 + (ty - by) * 0.6, tx, ty, tx, ty);
        cairo_curve_to(cr, tx, ty, bx - nx * 0.6 + (tx - bx) * 0.6, by - ny * 0.6 + (ty - by) * 0.6, bx - nx, by - ny);
        cairo_close_path(cr);
        // The spikes share one shading range instead of having one each, so the colour runs on
        // across the whole fan.
        fillCandy(cr, c, b.top - size, b.cy, b);
    }
}

void spots(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour c = detailColour(d, "colour", b.colour.darker(0.2));
    int count = integer(d, "count", 5);
    double size = number(d, "size", 7);
    // A fixed seed makes the spots the same in each bake. Every spot draws three numbers in order:
    // angle, distance, size. One more or one fewer draw would move all the spots after it.
    std::minstd_rand random(integer(d, "seed", 7));
    std::uniform_real_distribution<double> unit(0, 1);
    cairo_save(cr);
    clipToBody(cr, b);
    for (int i = 0; i < count; ++i) {
        // Spots avoid the face: they sit on the sides and the top.
        double a = unit(random) * 2 * M_PI;
        // From 0.55 to 0.95 of the way to the edge; the clip cuts off what hangs over.
        double dist = 0.55 + unit(random) * 0.4;
        double x = b.cx + std::cos(a) * b.rx * dist, y = b.cy + std::sin(a) * b.ry * dist;
        // A spot in the face's band and within 0.45 rx of the centre line is moved outward by 0.45
        // rx, so one at 0.1 rx ends at 0.55. A spot exactly on the line goes right.
        if (std::fabs(x - b.cx) < b.rx * 0.45 && y > b.cy - b.ry * 0.45 && y < b.cy + b.ry * 0.4)
            x += (x < b.cx ? -1 : 1) * b.rx * 0.45;
        // The size varies from 0.6 to 1.2 times the recipe's, so 7 gives radii from 4.2 to 8.4.
        double r = size * (0.6 + unit(random) * 0.6);
        ellipsePath(cr, x, y, r, r * 0.9);
        setColour(cr, c);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void stripes(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    // The recipe's alpha replaces the one of the chosen colour, so the body's shading shows
    // through by default.
    Colour c = detailColour(d, "colour", b.colour.darker(0.15)).withAlpha(number(d, "alpha", 0.8));
    int count = integer(d, "count", 3);
    cairo_save(cr);
    clipToBody(cr, b);
    bool vertical = text(d, "direction", "horizontal") == "vertical";
    for (int i = 0; i < count; ++i) {
        if (vertical) {
            // Centres of equal columns across the body. With three they lie at -0.67, 0 and 0.67
            // rx, and the middle one is skipped to leave the forehead free.
            double x = b.cx - b.rx + (i + 0.5) * 2 * b.rx / count;
            if (std::fabs(x - b.cx) < b.rx * 0.3) continue;
            cairo_rectangle(cr, x - 4, b.top - 5, 8, 30);
        } else {
            // Bands start at 0.35 ry below the centre and follow 0.22 apart: 0.35, 0.57 and 0.79
            // for three. They run 5 past each side and the clip trims them.
            double y = b.cy + b.ry * (0.35 + 0.22 * i);
            cairo_move_to(cr, b.cx - b.rx - 5, y);
            cairo_curve_to(cr, b.cx - b.rx * 0.3, y + 6, b.cx + b.rx * 0.3, y + 6, b.cx + b.rx + 5, y);
            cairo_line_to(cr, b.cx + b.rx + 5, y + 6);
            cairo_curve_to(cr, b.cx + b.rx * 0.3, y + 12, b.cx - b.rx * 0.3, y + 12, b.cx - b.rx - 5, y + 6);
            cairo_close_path(cr);
        }
        setColour(cr, c);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void leaf(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour c = detailColour(d, "colour", Colour::parse("#6fcf4a"));
    double size = number(d, "size", 16);
    double bx = b.cx, by = b.top + 3;
    cairo_move_to(cr, bx, by);
    // The stalk is a single stroke in the outline colour, rooted 3 below the head's top. The
    // leaves start at its upper end and are painted after it, so they cover the joint.
    cairo_curve_to(cr, bx, by - size * 0.5, bx + 2, by - size * 0.8, bx + 1, by - size);
    setColour(cr, b.outline);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        double tx = bx + side * size * 1.1, ty = by - size * 1.25;
        cairo_move_to(cr, bx + 1, by - size);
        // The upper edge runs out to the leaf's tip and the lower edge returns to the stalk. At
        // size 16 the tip is 17.6 to the side and 20 above the root.
        cairo_curve_to(cr, bx + side * size * 0.2, ty - size * 0.3, tx - side * size * 0.2, ty - size * 0.35, tx, ty);
        cairo_curve_to(cr, tx - side * size * 0.2, ty + size * 0.45, bx + side * size * 0.3, by - size * 0.55, bx + 1,
                       by - size);
        cairo_close_path(cr);
        fillCandy(cr, c, ty - size * 0.4, by - size * 0.5, b);
    }
}

void flame(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Back) return;
    Colour c = detailColour(d, "colour", Colour::parse("#ff8a1f"));
    Colour core = detailColour(d, "core", Colour::parse("#ffe34d"));
    double size = number(d, "size", 26);
    // The foot is 10 below the head's top, where the body hides it.
    double bx = b.cx, by = b.top + 10;
    // Every offset is taken from the foot and multiplied by scale, so the core is the same shape
    // at 55 percent standing on the same spot.
    auto tongue = [&](double scale, const Colour& colour) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, bx - size * 0.55 * scale, by);
        cairo_curve_to(cr, bx - size * 0.7 * scale, by - size * 0.6 * scale, bx - size * 0.1 * scale,
                       by - size * 0.7 * scale, bx - size * 0.15 * scale, by - size * 1.2 * scale);
        cairo_curve_to(cr, bx + size * 0.25 * scale, by - size * 0.9 * scale, bx + size * 0.2 * scale,
                       by - size * 0.65 * scale, bx + size * 0.4 * scale, by - size * 1.05 * scale);
        cairo_curve_to(cr, bx + size * 0.8 * scale, by - size * 0.6 * scale, bx + size * 0.6 * scale,
                       by - size * 0.2 * scale, bx + size * 0.55 * scale, by);
        cairo_close_path(cr);
        fillCandy(cr, colour, by - size * scale, by, b);
    };
    // The core must come second, or the outer tongue would cover it.
    tongue(1.0, c);
    tongue(0.55, core);
}

void crown(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour c = detailColour(d, "colour", Colour::parse("#ffd23f"));
    Colour jewel = detailColour(d, "jewel", Colour::parse("#ff4f7b"));
    double w = number(d, "size", 36), h = w * 0.62;
    // At size 36 the height is 22.3. The rim's upper line starts 12.3 above the head's top, so the
    // crown reaches about 10 down over the head and seems to sit on it.
    double x = b.cx - w / 2, y = b.top - h * 0.55;
    // From the lower left corner up to the left point, through two valleys with the tallest point
    // between them, and down on the right. The outer points lean out by 2.
    polygon(cr, {{x, y + h},
                 {x - 2, y + h * 0.15},
                 {x + w * 0.25, y + h * 0.55},
                 {x + w * 0.5, y - h * 0.05},
                 {x + w * 0.75, y + h * 0.55},
                 {x + w + 2, y + h * 0.15},
                 {x + w, y + h}});
    fillCandy(cr, c, y, y + h, b);
    ellipsePath(cr, b.cx, y + h * 0.68, 4, 4);
    setColour(cr, jewel);
    cairo_fill(cr);
}

void halo(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour c = detailColour(d, "colour", Colour::parse("#fff3a0"));
    double y = b.top - number(d, "lift", 9);
    // The ellipse is stroked and not filled, so the head shows through its middle. Widths 7 and 4
    // leave a rim of 1.5.
    ellipsePath(cr, b.cx, y, number(d, "size", 22), 6);
    setColour(cr, b.outline.withAlpha(0.6));
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void wings(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Back) return;
    Colour c = detailColour(d, "colour", Colour{1, 1, 1, 0.9});
    std::string style = text(d, "style", "feather");
    double size = number(d, "size", 30);
    for (int side : {-1, 1}) {
        double bx = b.cx + side * b.rx * 0.7, by = b.cy - b.ry * 0.15;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, bx, by + size * 0.3);
        // Any style other than bat gets the feathered shape; no error is raised here.
        if (style == "bat") {
            cairo_line_to(cr, bx + side * size * 0.6, by - size * 0.7);
            cairo_line_to(cr, bx + side * size * 1.2, by - size * 0.55);
            cairo_curve_to(cr, bx + side * size * 1.0, by - size * 0.2, bx + side * size * 1.05, by,
                           bx + side * size * 0.95, by + size * 0.15);
            // The bat wing ends away from its starting point, and cairo_close_path draws the last
            // edge. The feathered wing returns to the start by itself.
            cairo_curve_to(cr, bx + side * size * 0.75, by - size * 0.05, bx + side * size * 0.6, by + size * 0.1,
                           bx + side * size * 0.5, by + size * 0.3);
        } else {
            cairo_curve_to(cr, bx + side * size * 0.4, by - size * 0.9, bx + side * size * 1.3, by - size * 0.8,
                           bx + side * size * 1.15, by - size * 0.25);
            cairo_curve_to(cr, bx + side * size * 1.05, by, bx + side * size * 0.9, by + size * 0.15,
                           bx + side * size * 0.75, by + size * 0.2);
            cairo_curve_to(cr, bx + side * size * 0.7, by + size * 0.4, bx + side * size * 0.4, by + size * 0.45, bx,
                           by + size * 0.3);
        }
        cairo_close_path(cr);
        fillCandy(cr, c, by - size, by + size * 0.4, b);
    }
}

void feet(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Back) return;
    Colour c = detailColour(d, "colour", b.colour.darker(0.12));
    double size = number(d, "size", 12);
    for (int side : {-1, 1}) {
        // Centred 2 above the body's lowest point, so the body covers the upper part. At size 12 a
        // foot is 9 high from its centre and shows 7 below the body.
        double fx = b.cx + side * b.rx * 0.45, fy = b.bottom - 2;
        ellipsePath(cr, fx, fy, size * 1.1, size * 0.75);
        fillCandy(cr, c, fy - size, fy + size, b);
    }
}

void arms(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Back) return;
    Colour c = detailColour(d, "colour", b.colour);
    double size = number(d, "size", 10), lift = number(d, "lift", 0);
    for (int side : {-1, 1}) {
        // Lift raises the arm by that many pixels and also turns it further: a lift of 10 turns it
        // 0.8 radians instead of 0.5.
        double ax = b.cx + side * (b.rx + size * 0.3), ay = b.cy + b.ry * 0.2 - lift;
        cairo_save(cr);
        cairo_translate(cr, ax, ay);
        cairo_rotate(cr, side * (0.5 + lift * 0.03));
        ellipsePath(cr, 0, 0, size * 0.7, size * 1.15);
        fillCandy(cr, c, -size, size, b);
        cairo_restore(cr);
    }
}

void gem(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour c = detailColour(d, "colour", Colour::parse("#58e1ff"));
    double size = number(d, "size", 8);
    // Measured down from the head's top, so the stone stays on the forehead whatever the height of
    // the body.
    double gx = b.cx, gy = b.top + number(d, "drop", 14);
    polygon(cr, {{gx, gy - size}, {gx + size * 0.8, gy}, {gx, gy + size}, {gx - size * 0.8, gy}});
    fillCandy(cr, c, gy - size, gy + size, b);
    gloss(cr, gx - size * 0.2, gy - size * 0.35, size * 0.3, size * 0.25, 0.95);
}

void ring(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    // Both passes draw here: the far half before the body and the near half after it, so the ring
    // seems to pass around the alien.
    Colour c = detailColour(d, "colour", Colour::parse("#ffd98a"));
    // In radians. A negative tilt turns anticlockwise on the picture and raises the right end.
    double tilt = number(d, "tilt", -0.25);
    double rx = b.rx * 1.28, ry = b.ry * 0.32, y = b.cy + number(d, "y", 8);
    cairo_save(cr);
    cairo_translate(cr, b.cx, y);
    cairo_rotate(cr, tilt);
    cairo_new_sub_path(cr);
    if (pass == Pass::Back) {
        // The unit circle is squashed just while the path is built. The scale is undone before the
        // stroke, otherwise the line would be stretched along with the ellipse.
        cairo_save(cr);
        cairo_scale(cr, rx, ry);
        // With y downward, the angles from pi to 2 pi are the upper half, which is the far side.
        // The front pass takes 0 to pi.
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
    } else {
        cairo_save(cr);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, M_PI);
        cairo_restore(cr);
    }
    setColour(cr, b.outline);
    cairo_set_line_width(cr, 10);
    // Round ends let the two halves overlap where they meet at the sides.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void helmet(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour glass = detailColour(d, "colour", Colour{0.75, 0.95, 1, 0.28});
    // A circle around the larger half extent with 8 percent to spare, so a wide or a tall body
    // both fit.
    double r = std::max(b.rx, b.ry) * 1.08;
    double y = b.cy - b.ry * 0.05;
    cairo_new_sub_path(cr);
    // Slightly less than the upper half circle, so the dome's foot ends just above the collar's
    // centre. The glass is painted after the face and tints it.
    cairo_arc(cr, b.cx, y, r, M_PI * 1.02, M_PI * 1.98);
    cairo_close_path(cr);
    setColour(cr, glass);
    cairo_fill_preserve(cr);
    setColour(cr, Colour{1, 1, 1, 0.85});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    // The glare: angles between pi, the left side, and 1.5 pi, the top, put it at the upper left.
    cairo_arc(cr, b.cx, y, r * 0.85, M_PI * 1.15, M_PI * 1.35);
    setColour(cr, Colour{1, 1, 1, 0.8});
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The collar comes last so that it lies over the foot of the dome.
    roundedRect(cr, b.cx - r * 0.98, y - 3, r * 1.96, 7, 3.5);
    fillCandy(cr, Colour::parse("#c9d3e6"), y - 3, y + 4, b);
}

void tentacles(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Back) return;
    Colour c = detailColour(d, "colour", b.colour.darker(0.08));
    int count = integer(d, "count", 4);
    double length = number(d, "length", 20);
    for (int i = 0; i < count; ++i) {
        // Spread evenly over the middle 60 percent of the width: four stand at -0.6, -0.2, 0.2 and
        // 0.6 rx. A lone one takes the centre, which avoids dividing by zero.
        double x = b.cx - b.rx * 0.6 + b.rx * 1.2 * (count == 1 ? 0.5 : double(i) / (count - 1));
        // The upper ends start 12 above the body's lowest point, hidden behind it.
        double y = b.bottom - 12;
        // Neighbours bend opposite ways, the first to the left, so that they do not look copied.
        double curl = (i % 2 ? 1 : -1) * 6;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + curl, y + length * 0.4, x - curl, y + length * 0.7, x + curl * 0.8, y + length);
        setColour(cr, b.outline);
        cairo_set_line_width(cr, 11);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColour(cr, c);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
}

void crystals(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Back) return;
    Colour c = detailColour(d, "colour", Colour::parse("#b88cff"));
    int count = integer(d, "count", 3);
    double size = number(d, "size", 22);
    for (int i = 0; i < count; ++i) {
        // A fan 0.55 radians apart, centred on straight up. Dividing by 2.0 keeps the half step,
        // so an even count is centred as well.
        double a = -M_PI / 2 + (i - (count - 1) / 2.0) * 0.55;
        // Whole-number division picks one middle crystal to be taller. Of three it is index 1: at
        // size 22 it is 26.4 high and the others 18.7. Of four it is the one left of the middle.
        double h = size * (i == (count - 1) / 2 ? 1.2 : 0.85);
        double bx = b.cx + std::cos(a) * b.rx * 0.7, by = b.cy + std::sin(a) * b.ry * 0.7;
        double tx = b.cx + std::cos(a) * (b.rx + h), ty = b.cy + std::sin(a) * (b.ry + h);
        double nx = -std::sin(a) * 7, ny = std::cos(a) * 7;
        // The sides run parallel, 14 apart, for 70 percent of the way and then meet in the tip.
        double mx = bx + (tx - bx) * 0.7, my = by + (ty - by) * 0.7;
        polygon(cr, {{bx + nx, by + ny}, {mx + nx, my + ny}, {tx, ty}, {mx - nx, my - ny}, {bx - nx, by - ny}});
        fillCandy(cr, c, ty, by, b);
        // A pale facet over part of the tip, painted on top of the fill to suggest a cut surface.
        polygon(cr, {{mx + nx * 0.2, my + ny * 0.2}, {tx, ty}, {mx - nx * 0.8, my - ny * 0.8}});
        setColour(cr, Colour{1, 1, 1, 0.35});
        cairo_fill(cr);
    }
}

void tuft(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour c = detailColour(d, "colour", b.colour.darker(0.2));
    int count = integer(d, "count", 3);
    double size = number(d, "size", 14);
    for (int i = 0; i < count; ++i) {
        // Blades stand 8 apart and lean 5 further each: three have offsets -8, 0, 8 and leans -5,
        // 0, 5, so the tuft opens like a fan. The foot is 4 below the head's top.
        double x = b.cx + (i - (count - 1) / 2.0) * 8, y = b.top + 4;
        double lean = (i - (count - 1) / 2.0) * 5;
        cairo_move_to(cr, x - 4, y);
        cairo_curve_to(cr, x - 4 + lean, y - size * 0.8, x + lean + 6, y - size, x + lean + 7, y - size * 0.7);
        cairo_curve_to(cr, x + lean + 2, y - size * 0.65, x + 3, y - size * 0.3, x + 4, y);
        cairo_close_path(cr);
        fillCandy(cr, c, y - size, y, b);
    }
}

void mark(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour c = detailColour(d, "colour", Colour::parse("#fff176"));
    std::string shape = text(d, "shape", "star");
    double size = number(d, "size", 10);
    // The default position is on the belly, about halfway from the centre to the lower edge.
    double x = b.cx + number(d, "dx", 0), y = b.cy + number(d, "dy", b.ry * 0.52);
    if (shape == "star") starPath(cr, x, y, size, size * 0.45, 5, 0);
    else if (shape == "bolt")
        polygon(cr, {{x + size * 0.2, y - size},
                     {x - size * 0.55, y + size * 0.15},
                     {x - size * 0.05, y + size * 0.15},
                     {x - size * 0.25, y + size},
                     {x + size * 0.55, y - size * 0.2},
                     {x + size * 0.05, y - size * 0.2}});
    else if (shape == "heart") {
        // Starts at the lower point; two mirrored curves meet in the notch above the centre and
        // return.
        cairo_move_to(cr, x, y + size * 0.8);
        cairo_curve_to(cr, x - size * 1.3, y - size * 0.1, x - size * 0.6, y - size * 1.1, x, y - size * 0.35);
        cairo_curve_to(cr, x + size * 0.6, y - size * 1.1, x + size * 1.3, y - size * 0.1, x, y + size * 0.8);
        cairo_close_path(cr);
    } else if (shape == "moon") {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, size, M_PI * 0.35, M_PI * 1.65);
        cairo_arc_negative(cr, x - size * 0.45, y, size * 0.75, M_PI * 1.55, M_PI * 0.45);
        cairo_close_path(cr);
    } else {
        throw std::runtime_error("unknown mark shape \"" + shape + "\"");
    }
    setColour(cr, c);
    // The branches above just build a path. It is kept after the fill because the thin outline is
    // stroked along the same one.
    cairo_fill_preserve(cr);
    setColour(cr, b.outline.withAlpha(0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void tail(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Back) return;
    Colour c = detailColour(d, "colour", b.colour);
    double size = number(d, "size", 22);
    // The tail exists on the right side alone, and its root lies inside the silhouette, where the
    // body covers it.
    double x = b.cx + b.rx * 0.8, y = b.cy + b.ry * 0.45;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + size, y + 4, x + size * 1.1, y - size * 0.9, x + size * 0.45, y - size * 0.8);
    setColour(cr, b.outline);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The ball sits on the curve's end point. If that end changes, the same offsets must change
    // here and in the fill range.
    ellipsePath(cr, x + size * 0.45, y - size * 0.8, 6, 6);
    fillCandy(cr, detailColour(d, "tip", b.accent), y - size, y - size * 0.6, b);
}

void shell(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour c = detailColour(d, "colour", Colour::parse("#ffb3c7"));
    double r = number(d, "size", 20);
    double x = b.cx + b.rx * 0.62, y = b.cy - b.ry * 0.45;
    ellipsePath(cr, x, y, r, r);
    fillCandy(cr, c, y - r, y + r, b);
    cairo_move_to(cr, x, y);
    // A spiral of two turns made of short lines. Its radius grows evenly from 0 to 0.8 r: at size
    // 20 it is 8 after the first turn and nearly 16 at the end.
    for (double t = 0; t < 4 * M_PI; t += 0.2) {
        double rr = r * 0.8 * t / (4 * M_PI);
        cairo_line_to(cr, x + std::cos(t) * rr, y + std::sin(t) * rr);
    }
    setColour(cr, b.outline.withAlpha(0.75));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void mustache(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour c = detailColour(d, "colour", Colour::parse("#5b3a29"));
    double y = b.cy + number(d, "y", 12), w = number(d, "size", 18);
    for (int side : {-1, 1}) {
        // Both halves start at the centre line and return 2 below their start, so they join in the
        // middle. They are filled without an outline.
        cairo_move_to(cr, b.cx, y);
        cairo_curve_to(cr, b.cx + side * w * 0.4, y - 6, b.cx + side * w * 0.9, y - 2, b.cx + side * w, y - 8);
        cairo_curve_to(cr, b.cx + side * w * 0.9, y + 5, b.cx + side * w * 0.4, y + 6, b.cx, y + 2);
        cairo_close_path(cr);
        setColour(cr, c);
        cairo_fill(cr);
    }
}

void goggles(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour frame = detailColour(d, "colour", Colour::parse("#ff9f1c"));
    double y = b.top + number(d, "drop", 10);
    // The strap is painted first so that the lenses lie over it. It follows the body's width,
    // while the lenses keep a fixed size and place.
    roundedRect(cr, b.cx - b.rx * 0.95, y - 3, b.rx * 1.9, 6, 3);
    setColour(cr, b.outline);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        // Centres 12 from the middle and half widths of 9 leave a gap of 6 between the frames.
        double x = b.cx + side * 12;
        ellipsePath(cr, x, y, 9, 8);
        fillCandy(cr, frame, y - 8, y + 8, b);
        ellipsePath(cr, x, y, 5.5, 5);
        setColour(cr, Colour::parse("#9be7ff"));
        cairo_fill(cr);
        gloss(cr, x - 2, y - 2, 2.5, 2, 1);
    }
}

void plaster(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    double x = b.cx + number(d, "dx", -b.rx * 0.45), y = b.cy + number(d, "dy", -b.ry * 0.5);
    cairo_save(cr);
    // The strip is built around the origin, so the rotation turns it about its own centre and the
    // recipe's offsets move just its place.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.6);
    roundedRect(cr, -13, -5, 26, 10, 5);
    setColour(cr, Colour::parse("#f3d9b5"));
    cairo_fill_preserve(cr);
    setColour(cr, b.outline.withAlpha(0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void bubbles(cairo_t* cr, const Body& b, const JsonValue& d, Pass pass) {
    if (pass != Pass::Front) return;
    Colour c = detailColour(d, "colour", Colour{0.8, 0.95, 1, 0.9});
    // Each row gives x in units of rx, y in units of ry and a radius in pixels. The bubbles follow
    // the body's size but do not grow with it.
    const double spots[][3] = {{-1.05, -0.75, 5}, {-1.2, -0.35, 3.5}, {1.1, -0.8, 4}};
    for (const auto& s : spots) {
        double x = b.cx + s[0] * b.rx, y = b.cy + s[1] * b.ry;
        ellipsePath(cr, x, y, s[2], s[2]);
        setColour(cr, c);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        gloss(cr, x - s[2] * 0.3, y - s[2] * 0.3, s[2] * 0.4, s[2] * 0.3, 1);
    }
}

using DetailPainter = void (*)(cairo_t*, const Body&, const JsonValue&, Pass);

DetailPainter detailPainter(const std::string& kind) {
    // Built on the first call and kept. A new detail function must be entered here before a recipe
    // can name it.
    static const std::map<std::string, DetailPainter> painters = {
        {"antenna", antenna},     {"ears", ears},         {"horns", horns},       {"spikes", spikes},
        {"spots", spots},         {"stripes", stripes},   {"leaf", leaf},         {"flame", flame},
        {"crown", crown},         {"halo", halo},         {"wings", wings},       {"feet", feet},
        {"arms", arms},           {"gem", gem},           {"ring", ring},         {"helmet", helmet},
        {"tentacles", tentacles}, {"crystals", crystals}, {"tuft", tuft},         {"mark", mark},
        {"tail", tail},           {"shell", shell},       {"mustache", mustache}, {"goggles", goggles},
        {"plaster", plaster},     {"bubbles", bubbles},
    };
    auto found = painters.find(kind);
    // paint() looks up every detail for the back pass first, so an unknown kind fails before the
    // body is drawn.
    if (found == painters.end()) throw std::runtime_error("unknown alien detail \"" + kind + "\"");
    return found->second;
}

// ---- face ------------------------------------------------------------------------------------

void eye(cairo_t* cr, const Body& b, double x, double y, double size, const std::string& style, const Colour& iris) {
    Colour ink = Colour::parse("#2b1d3a");
    if (style == "happy" || style == "closed") {
        cairo_new_sub_path(cr);
        // Happy takes the upper part of a circle centred below the eye, which gives an arch.
        // Closed takes the lower part of one centred above it, which gives a cup.
        if (style == "happy") cairo_arc(cr, x, y + size * 0.35, size * 0.7, M_PI * 1.15, M_PI * 1.85);
        else cairo_arc_negative(cr, x, y - size * 0.35, size * 0.7, M_PI * 0.85, M_PI * 0.15);
        setColour(cr, ink);
        // Never thinner than 3, so eyes smaller than about 10.7 keep a readable line.
        cairo_set_line_width(cr, std::max(3.0, size * 0.28));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        return;
    }
    if (style == "dot") {
        ellipsePath(cr, x, y, size * 0.45, size * 0.55);
        setColour(cr, ink);
        cairo_fill(cr);
        gloss(cr, x - size * 0.15, y - size * 0.2, size * 0.18, size * 0.18, 1);
        return;
    }
    // Every style not handled above gets a full eye: white, iris, pupil and highlights. A name
    // that is not known is therefore drawn as a round eye.
    double rx = size, ry = style == "oval" ? size * 1.3 : size;
    ellipsePath(cr, x, y, rx, ry);
    setColour(cr, Colour{1, 1, 1, 1});
    cairo_fill_preserve(cr);
    setColour(cr, b.outline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The iris sits a little right of and below the centre in both eyes, so they look the same
    // way. Its half width of 0.68 plus the shift of 0.12 stays inside the white.
    double px = x + size * 0.12, py = y + ry * 0.12;
    ellipsePath(cr, px, py, rx * 0.68, ry * 0.7);
    setColour(cr, iris);
    cairo_fill(cr);
    ellipsePath(cr, px, py, rx * 0.4, ry * 0.42);
    setColour(cr, ink);
    cairo_fill(cr);
    if (style == "sparkle") {
        starPath(cr, px - rx * 0.25, py - ry * 0.3, rx * 0.42, rx * 0.14, 4, 0);
        setColour(cr, Colour{1, 1, 1, 1});
        cairo_fill(cr);
    } else {
        ellipsePath(cr, px - rx * 0.28, py - ry * 0.32, rx * 0.24, ry * 0.24);
        setColour(cr, Colour{1, 1, 1, 1});
        cairo_fill(cr);
    }
    ellipsePath(cr, px + rx * 0.25, py + ry * 0.28, rx * 0.11, ry * 0.11);
    setColour(cr, Colour{1, 1, 1, 0.9});
    cairo_fill(cr);
    if (style == "sleepy" || style == "angry") {
        // The lid: body colour over the top of the eye with a soft curved edge, level (sleepy)
        // or slanted towards the nose (angry), then the lash line along that edge.
        double slant = style == "angry" ? (x < b.cx ? 1 : -1) * size * 0.4 : 0;
        // The slant has opposite signs on the two sides, so the lower end is at the nose. For a
        // left angry eye of size 12 at y the edge runs from y - 6 to y + 3.6; sleepy has both ends
        // at y - 1.2.
        double edgeL = y - size * 0.1 - slant, edgeR = y - size * 0.1 + slant, sag = size * 0.35;
        // Used twice: first as the lower border of the lid, then alone as the lash line. The fill
        // consumes the path, so it has to be built again.
        auto edge = [&] {
            cairo_move_to(cr, x - rx - 1, edgeL);
            cairo_curve_to(cr, x - rx * 0.4, edgeL + sag, x + rx * 0.4, edgeR + sag, x + rx + 1, edgeR);
        };
        cairo_save(cr);
        // The clip is 1.2 larger than the eye, so the lid also covers the outer half of the 2.5
        // wide outline.
        ellipsePath(cr, x, y, rx + 1.2, ry + 1.2);
        cairo_clip(cr);
        edge();
        cairo_line_to(cr, x + rx + 3, y - ry - 3);
        cairo_line_to(cr, x - rx - 3, y - ry - 3);
        cairo_close_path(cr);
        setColour(cr, b.colour.darker(0.06));
        cairo_fill(cr);
        cairo_restore(cr);
        // Drawn after the clip is gone, so the round ends of the line may stick out past the eye.
        edge();
        setColour(cr, Colour::parse("#2b1d3a"));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void face(cairo_t* cr, const Body& b, const JsonValue* eyes, const JsonValue* mouth, const Colour& cheeks) {
    // Stands in for missing eyes or mouth, so that every lookup below falls back to its default.
    static const rapidjson::Value empty(rapidjson::kObjectType);
    const JsonValue& e = eyes ? *eyes : empty;
    const JsonValue& m = mouth ? *mouth : empty;
    int count = integer(e, "count", 2);
    double size = number(e, "size", 12), spacing = number(e, "spacing", 34), ey = b.cy + number(e, "y", -8);
    std::string style = text(e, "style", "round");
    Colour iris = colour(e, "iris", Colour::parse("#5a3d8a"));
    // A fully transparent cheek colour in the recipe turns the cheeks off. They are painted before
    // the eyes, which may overlap them.
    if (cheeks.a > 0)
        for (int side : {-1, 1}) {
            ellipsePath(cr, b.cx + side * (spacing * 0.5 + size * 0.9), ey + size + 4, 7, 4.5);
            setColour(cr, cheeks);
            cairo_fill(cr);
        }
    if (count == 1) {
        // A single eye is enlarged by 1.35 to fill the space of two.
        eye(cr, b, b.cx, ey, size * 1.35, style, iris);
    } else if (count == 3) {
        eye(cr, b, b.cx - spacing * 0.55, ey + 2, size * 0.8, style, iris);
        eye(cr, b, b.cx + spacing * 0.55, ey + 2, size * 0.8, style, iris);
        // The third eye sits above the pair: at size 12 it is 15 higher than the row's height and
        // measures 9.
        eye(cr, b, b.cx, ey - size * 1.25, size * 0.75, style, iris);
    } else {
        // Any count other than 1 and 3 draws two eyes, 0 included.
        eye(cr, b, b.cx - spacing / 2, ey, size, style, iris);
        eye(cr, b, b.cx + spacing / 2, ey, size, style, iris);
    }

    std::string shape = text(m, "style", "smile");
    double my = b.cy + number(m, "y", 16), w = number(m, "w", 12);
    Colour ink = Colour::parse("#2b1d3a");
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (shape == "smile" || shape == "fang" || shape == "tongue") {
        cairo_new_sub_path(cr);
        // The lower part of a circle whose centre is above the mouth. For w 12 the centre is 5.4
        // above my and the radius 10.2, so the smile's lowest point is 4.8 below my.
        cairo_arc(cr, b.cx, my - w * 0.45, w * 0.85, M_PI * 0.2, M_PI * 0.8);
        setColour(cr, ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        if (shape == "fang") {
            // The tooth is painted over the smile's line, on the right side, with its own thinner
            // outline.
            polygon(
                cr,
                {{b.cx + w * 0.25, my + w * 0.25}, {b.cx + w * 0.55, my + w * 0.15}, {b.cx + w * 0.42, my + w * 0.65}});
            setColour(cr, Colour{1, 1, 1, 1});
            cairo_fill_preserve(cr);
            setColour(cr, ink);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        if (shape == "tongue") {
            ellipsePath(cr, b.cx + 2, my + w * 0.45, w * 0.35, w * 0.4);
            setColour(cr, Colour::parse("#ff6f91"));
            cairo_fill_preserve(cr);
            setColour(cr, ink);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    } else if (shape == "open" || shape == "grin") {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, b.cx - w, my - 2);
        // The curve sags between the corners and closing the path gives the straight upper lip.
        // For w 12 the mouth reaches about 10 below my.
        cairo_curve_to(cr, b.cx - w * 0.8, my + w * 1.2, b.cx + w * 0.8, my + w * 1.2, b.cx + w, my - 2);
        cairo_close_path(cr);
        setColour(cr, Colour::parse("#5b1f3a"));
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        if (shape == "open") {
            ellipsePath(cr, b.cx, my + w * 0.9, w * 0.6, w * 0.45);
            setColour(cr, Colour::parse("#ff6f91"));
        } else {
            cairo_rectangle(cr, b.cx - w, my - 3, w * 2, w * 0.4);
            setColour(cr, Colour{1, 1, 1, 1});
        }
        cairo_fill(cr);
        cairo_restore(cr);
        setColour(cr, ink);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    } else if (shape == "o") {
        ellipsePath(cr, b.cx, my + 2, w * 0.4, w * 0.5);
        setColour(cr, Colour::parse("#5b1f3a"));
        cairo_fill_preserve(cr);
        setColour(cr, ink);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    } else if (shape == "cat") {
        cairo_new_sub_path(cr);
        // Going down from pi to 0 passes the lower half of the circle. The two cups have radius
        // 0.4 w and centres 0.4 w to each side, so they touch on the centre line.
        cairo_arc_negative(cr, b.cx - w * 0.4, my, w * 0.4, M_PI, 0);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, b.cx + w * 0.4, my, w * 0.4, M_PI, 0);
        setColour(cr, ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else if (shape == "flat" || shape == "wavy") {
        cairo_move_to(cr, b.cx - w * 0.6, my + 2);
        // One control point lies above the line and one below, which bends it into an S; the end
        // points are the same as those of the flat mouth.
        if (shape == "wavy") cairo_curve_to(cr, b.cx - w * 0.2, my - 3, b.cx + w * 0.2, my + 7, b.cx + w * 0.6, my + 2);
        else cairo_line_to(cr, b.cx + w * 0.6, my + 2);
        setColour(cr, ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        throw std::runtime_error("unknown mouth style \"" + shape + "\"");
    }
}

// Walks once around the body and returns 96 points in picture coordinates. The shape is worked out
// with a radius of about 1 and scaled at the end, so the recipe's values do not depend on the
// picture's size. Without a shape the result is a circle.
std::vector<Point> silhouette(const JsonValue* shape, double cx, double cy, double radius) {
    static const rapidjson::Value empty(rapidjson::kObjectType);
    const JsonValue& s = shape ? *shape : empty;
    double sx = number(s, "sx", 1), sy = number(s, "sy", 1), n = number(s, "square", 2);
    int lobes = integer(s, "lobes", 0);
    double depth = number(s, "lobeDepth", 0), phase = number(s, "lobePhase", 0) * M_PI / 180;
    double taper = number(s, "taper", 0), flat = number(s, "flatBottom", 0), peak = number(s, "peak", 0);
    std::vector<Point> points;
    const int steps = 96;
    for (int i = 0; i < steps; ++i) {
        double t = 2 * M_PI * i / steps;
        double c = std::cos(t), sn = std::sin(t);
        // A superellipse: n = 2 gives r = 1 in every direction, a circle. With n = 4 the axes stay
        // at 1 while the diagonals grow to about 1.19, which makes a rounded square.
        double r = std::pow(std::pow(std::fabs(c), n) + std::pow(std::fabs(sn), n), -1 / n);
        // The radius swings between 1 - depth and 1 + depth, once per lobe; a depth of 0.1 gives
        // 0.9 to 1.1.
        if (lobes > 0) r *= 1 + depth * std::cos(lobes * t + phase);
        double x = c * r, y = sn * r;
        // A taper of 0.4 narrows the top to 0.8 and widens the bottom to 1.2; the middle keeps its
        // width.
        x *= 1 + taper * 0.5 * sn;                                            // sn = -1 at the top
        // The sixth power keeps the tip narrow: the top point rises by the whole peak, a point
        // halfway up by 1/64 of it.
        if (peak > 0 && sn < 0) y -= peak * std::pow(std::max(0.0, -sn), 6);  // drop-shaped tip
        // What lies below the limit is squeezed to 35 percent instead of cut off, so the base
        // stays slightly round. With 0.3, a y of 1 becomes 0.805.
        if (flat > 0 && y > 1 - flat) y = (1 - flat) + (y - (1 - flat)) * 0.35;
        points.push_back({cx + x * radius * sx, cy + y * radius * sy});
    }
    return points;
}

}  // namespace

// The maps keep pointers to the elements of the JSON, so the recipes passed in must outlive the
// painter and stay unchanged.
AlienPainter::AlienPainter(const JsonValue& recipes) {
    const JsonValue& frame = member(recipes, "frame");
    width_ = integer(frame, "w", 150);
    height_ = integer(frame, "h", 150);
    radius_ = number(frame, "radius", 56);
    for (const auto& alien : member(recipes, "aliens").GetArray()) {
        int type = integer(alien, "type", -1), picture = integer(alien, "pic", -1);
        // Type and picture must each be unique. A missing number counts as -1, so one recipe may
        // lack it and a second one throws.
        if (byType_.count(type) || byPicture_.count(picture))
            throw std::runtime_error("alien recipe for type " + std::to_string(type) + " given twice");
        byType_[type] = &alien;
        byPicture_[picture] = &alien;
    }
}

std::vector<int> AlienPainter::pictures() const {
    std::vector<int> result;
    for (const auto& [picture, recipe] : byPicture_) result.push_back(picture);
    return result;
}

// An unknown picture makes at() throw std::out_of_range, here and in paint().
int AlienPainter::typeOfPicture(int picture) const { return integer(*byPicture_.at(picture), "type", -1); }

// Collects pointers into the recipes, copying none of the JSON. What the recipe states itself wins
// over its parents.
AlienPainter::Resolved AlienPainter::resolve(int type, int depth) const {
    // Parents are followed to the end one at a time, so a recipe that is its own ancestor passes
    // the limit on the first descent and throws instead of recursing forever.
    if (depth > 50) throw std::runtime_error("alien recipes inherit in a circle");
    auto found = byType_.find(type);
    if (found == byType_.end()) throw std::runtime_error("no alien recipe for type " + std::to_string(type));
    const JsonValue& recipe = *found->second;
    Resolved result;
    if (has(recipe, "shape")) result.shape = &recipe["shape"];
    if (has(recipe, "eyes")) result.eyes = &recipe["eyes"];
    if (has(recipe, "mouth")) result.mouth = &recipe["mouth"];
    std::vector<Resolved> parents;
    // The parents are fully resolved first, so their details already contain what they inherited
    // themselves.
    if (has(recipe, "parents"))
        for (const auto& parent : recipe["parents"].GetArray()) parents.push_back(resolve(parent.GetInt(), depth + 1));
    // With exactly two parents, the first passes on shape and mouth and the second the eyes. With
    // any other number these stay null unless the recipe has them, and the defaults apply.
    if (parents.size() == 2) {
        if (!result.shape) result.shape = parents[0].shape;
        if (!result.mouth) result.mouth = parents[0].mouth;
        if (!result.eyes) result.eyes = parents[1].eyes;
    }
    // Details are inherited just for the kinds listed, in the order of the list.
    if (has(recipe, "inherit"))
        for (const auto& kind : recipe["inherit"].GetArray())
            for (const Resolved& parent : parents) {
                // Taken ends the search at the first parent that has the kind, and its first such
                // detail is used. A kind no parent has is passed over without an error.
                bool taken = false;
                for (const JsonValue* detail : parent.details)
                    if (text(*detail, "kind") == kind.GetString()) {
                        result.details.push_back(detail);
                        taken = true;
                        break;
                    }
                if (taken) break;
            }
    // Own details come after the inherited ones, so within a layer they are painted on top. An
    // inherited detail of the same kind is kept as well.
    if (has(recipe, "details"))
        for (const auto& detail : recipe["details"].GetArray()) result.details.push_back(&detail);
    return result;
}

Image AlienPainter::paint(int picture) const {
    const JsonValue& recipe = *byPicture_.at(picture);
    Resolved parts = resolve(integer(recipe, "type", -1), 0);
    Body body;
    body.cx = width_ / 2.0;
    // Lift is added to y, so a positive value moves the alien down and a negative one up.
    body.cy = height_ / 2.0 + number(recipe, "lift", 0);
    body.colour = colour(recipe, "colour", Colour::parse("#ffb347"));
    // Outline and accent are derived from the body colour by default, so that must be read first.
    body.outline = colour(recipe, "outline", body.colour.darker(0.5));
    body.accent = colour(recipe, "accent", body.colour.lighter(0.4));
    body.outlinePoints = silhouette(parts.shape, body.cx, body.cy, radius_);
    // Start values beyond any point of the picture, so the first point replaces them.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, top = 1e9, bottom = -1e9;
    for (const auto& [x, y] : body.outlinePoints) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        // Points within 0.3 of the radius from the centre line alone decide top and bottom, 16.8
        // pixels for a radius of 56. Lobes farther out may reach higher without lifting the hat or
        // horns off the head.
        if (std::fabs(x - body.cx) < radius_ * 0.3) top = std::min(top, y), bottom = std::max(bottom, y);
    }
    body.rx = (maxX - minX) / 2;
    body.ry = (maxY - minY) / 2;
    body.top = top;
    body.bottom = bottom;

    Image image(width_, height_);
    cairo_t* cr = image.context();
    for (const JsonValue* detail : parts.details) detailPainter(text(*detail, "kind"))(cr, body, *detail, Pass::Back);

    smoothClosed(cr, body.outlinePoints);
    // Filled with an outline width of 0, because the shading still has to go over it; the outline
    // follows below.
    candyFill(cr, body.colour, minY, maxY, body.outline, 0);
    // The clip keeps belly, shade and gloss inside the silhouette.
    cairo_save(cr);
    clipToBody(cr, body);
    if (has(recipe, "belly")) {
        ellipsePath(cr, body.cx, body.cy + body.ry * 0.55, body.rx * 0.68, body.ry * 0.55);
        setColour(cr, colour(recipe, "belly", body.colour));
        cairo_fill(cr);
    }
    // Volume: a soft shade along the lower right and a glossy spot at the upper left.
    cairo_set_line_width(cr, 10);
    smoothClosed(cr, body.outlinePoints);
    // The gradient runs from upper left to lower right, clear up to 0.55 and then darkening to
    // 0.22. The stroke is 10 wide and centred on the outline, and the clip leaves its inner 5.
    cairo_pattern_t* shade = cairo_pattern_create_linear(body.cx - body.rx, minY, body.cx + body.rx, maxY);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 0.55, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.22);
    cairo_set_source(cr, shade);
    cairo_stroke(cr);
    // The context holds its own reference to the pattern, so this releases just the one made here.
    cairo_pattern_destroy(shade);
    gloss(cr, body.cx - body.rx * 0.42, minY + body.ry * 0.38, body.rx * 0.3, body.ry * 0.2, 0.75);
    // The clip must be gone before the outline is drawn, or the outer half of its width of 4 would
    // be cut away.
    cairo_restore(cr);
    smoothClosed(cr, body.outlinePoints);
    strokeOutline(cr, body, 4);

    for (const JsonValue* detail : parts.details) {
        std::string kind = text(*detail, "kind");
        // Skin patterns go under the face, so eyes and mouth are painted over them.
        if (kind == "spots" || kind == "stripes") detailPainter(kind)(cr, body, *detail, Pass::Front);
    }
    face(cr, body, parts.eyes, parts.mouth, colour(recipe, "cheeks", Colour::parse("#ff7aa2").withAlpha(0.45)));
    for (const JsonValue* detail : parts.details) {
        std::string kind = text(*detail, "kind");
        // The rest goes over the face, which lets goggles, a mustache or a helmet's glass cover
        // it.
        if (kind != "spots" && kind != "stripes") detailPainter(kind)(cr, body, *detail, Pass::Front);
    }
    // The drawing context is released before the finished image is handed back.
    cairo_destroy(cr);
    return image;
}

}  // namespace bake
