/*
 * Paints whole pictures from JSON descriptions: a landscape backdrop, a planet globe and a
 * building icon. Each is built back to front on a fresh image, so the order of the calls is the
 * stacking order. Scattered items take their positions from generators seeded by the recipe, which
 * makes the pictures repeatable but also means that adding, dropping or reordering a random draw
 * moves what is drawn after it. Helpers work on the caller's context and consume the paths they
 * build.
 */
#include "tools/bake/ScenePainter.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include "tools/bake/Draw.h"

namespace bake {

namespace {

// An index past the end takes the last colour: with three colours, index 5 reads entry 2. The list
// must hold at least one.
Colour listColour(const JsonValue& list, size_t index) {
    return Colour::parse(list[rapidjson::SizeType(std::min<size_t>(index, list.Size() - 1))].GetString());
}

void sky(cairo_t* cr, const JsonValue& planet, int h) {
    const JsonValue& stops = member(planet, "sky");
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, 0, h);
    // Stops are spread evenly, three colours landing at 0, 0.5 and 1. The lower limit of 1 in the
    // divisor lets a single colour sit at 0 without a division by zero.
    for (rapidjson::SizeType i = 0; i < stops.Size(); ++i) {
        Colour c = Colour::parse(stops[i].GetString());
        cairo_pattern_add_color_stop_rgba(pattern, double(i) / std::max<rapidjson::SizeType>(1, stops.Size() - 1), c.r,
                                          c.g, c.b, 1);
    }
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
}

void stars(cairo_t* cr, const JsonValue& planet, int w, int h, std::minstd_rand& random) {
    int count = integer(planet, "stars", 0);
    std::uniform_real_distribution<double> unit(0, 1);
    double limit = number(planet, "starsDown", 0.6);
    for (int i = 0; i < count; ++i) {
        // Five values are drawn per star, always in this order: x, y, radius, alpha, kind.
        // Changing count therefore also shifts the decorations, which continue the same sequence.
        double x = unit(random) * w, y = unit(random) * h * limit, r = 1 + unit(random) * 2.2;
        double alpha = 0.4 + unit(random) * 0.6;
        // About 15% become four-pointed stars, drawn larger than the dots; the rest are discs with
        // a radius from 1 to 3.2.
        if (unit(random) < 0.15) {
            starPath(cr, x, y, r * 2.8, r * 0.8, 4, 0);
            cairo_set_source_rgba(cr, 1, 1, 0.9, alpha);
        } else {
            ellipsePath(cr, x, y, r, r);
            cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        }
        cairo_fill(cr);
    }
}

void orb(cairo_t* cr, const JsonValue& o) {
    double x = number(o, "x", 0), y = number(o, "y", 0), r = number(o, "r", 60);
    Colour c = colour(o, "colour", Colour{1, 1, 0.8, 1});
    double glow = number(o, "glow", 2.2);
    cairo_pattern_t* halo = cairo_pattern_create_radial(x, y, r * 0.8, x, y, r * glow);
    // The glow starts inside the disc, at 0.8 r, so that no gap shows at its rim, and fades to the
    // same colour with zero alpha. With r = 60 and glow 2.2 it ends at 132.
    cairo_pattern_add_color_stop_rgba(halo, 0, c.r, c.g, c.b, 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, x, y, r * glow, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    // A ring goes behind the orb at the top and in front of it at the bottom.
    auto ringHalf = [&](bool front) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -0.3);
        // Turns a unit circle into the ring's flat ellipse. The transform is restored before the
        // stroke, since otherwise the pen would be squashed too and the line uneven.
        cairo_scale(cr, r * 1.8, r * 0.45);
        // Keeps the arc from being joined by a line to an earlier current point.
        cairo_new_sub_path(cr);
        // With y pointing down, angles 0 to pi are the lower half, which passes in front.
        cairo_arc(cr, 0, 0, 1, front ? 0 : M_PI, front ? M_PI : 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, colour(o, "ring", Colour{1, 1, 1, 0.7}));
        cairo_set_line_width(cr, r * 0.14);
        cairo_stroke(cr);
    };
    if (has(o, "ring")) ringHalf(false);
    ellipsePath(cr, x, y, r, r);
    // Width 0 asks candyFill for no outline.
    candyFill(cr, c, y - r, y + r, c, 0);
    if (has(o, "craters")) {
        // The member's value is the seed of the pattern; the number of craters is fixed by the
        // loop. A separate generator leaves the scene's own sequence untouched.
        std::minstd_rand random(integer(o, "craters", 3));
        std::uniform_real_distribution<double> unit(-0.6, 0.6);
        for (int i = 0; i < 5; ++i) {
            double cx = x + unit(random) * r, cy = y + unit(random) * r,
                   cr2 = r * (0.1 + 0.1 * std::fabs(unit(random)));
            ellipsePath(cr, cx, cy, cr2, cr2);
            setColour(cr, c.darker(0.15));
            cairo_fill(cr);
        }
    }
    if (has(o, "ring")) ringHalf(true);
}

void cloud(cairo_t* cr, double x, double y, double s, const Colour& c) {
    // Each puff is an x offset, a y offset and a radius, in multiples of s. All go into one path
    // that is filled once, so a translucent colour does not build up where puffs overlap.
    const double puffs[][3] = {
        {0, 0, 1.0}, {-0.9, 0.25, 0.7}, {0.95, 0.2, 0.75}, {-0.4, -0.35, 0.7}, {0.45, -0.3, 0.8}};
    for (const auto& p : puffs) ellipsePath(cr, x + p[0] * s, y + p[1] * s, p[2] * s, p[2] * s * 0.85);
    setColour(cr, c);
    cairo_fill(cr);
}

// A rolling ground layer: the area under a smooth wave.
void hill(cairo_t* cr, const JsonValue& layer, int w, int h) {
    double base = number(layer, "y", h * 0.8), amp = number(layer, "amp", 30), freq = number(layer, "freq", 2);
    // Counted in whole turns: a phase of 0.25 starts the wave at sin(pi / 2) = 1, the lowest point
    // on screen, because y grows downward.
    double phase = number(layer, "phase", 0);
    std::string style = text(layer, "style", "round");
    Colour c = colour(layer, "colour", Colour{0.3, 0.6, 0.3, 1});
    // The outline starts and ends at the bottom corners, so closing it encloses the ground below
    // the wave.
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= w; x += 6) {
        double t = double(x) / w;
        double y = base + amp * std::sin(2 * M_PI * (t * freq + phase));
        // Adds a finer ripple, 4.3 times as frequent as the main wave; because that is not a whole
        // multiple, the bumps do not repeat identically on each swell.
        if (style == "jagged") y += amp * 0.45 * std::sin(2 * M_PI * (t * freq * 4.3 + phase * 2));
        // The eighth power flattens everything but the crests of the sine into narrow peaks.
        // Subtracting raises them, by up to 2.5 amp: 75 pixels for amp 30.
        if (style == "spiky") y -= amp * std::pow(std::fabs(std::sin(M_PI * (t * freq * 3 + phase))), 8) * 2.5;
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    verticalGradient(cr, base - amp, h, c.lighter(0.12), c.darker(0.25));
    cairo_fill_preserve(cr);
    setColour(cr, c.lighter(0.35).withAlpha(0.6));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void decorations(cairo_t* cr, const JsonValue& planet, const ShapeLibrary& shapes, int w, int h,
                 std::minstd_rand& random) {
    // Runs on any object with a "deco" list; background passes both the planet itself and its
    // "far" member. Returning here draws no random values.
    if (!has(planet, "deco")) return;
    std::uniform_real_distribution<double> unit(0, 1);
    for (const auto& d : planet["deco"].GetArray()) {
        std::string kind = text(d, "kind");
        int count = integer(d, "count", 5);
        double y0 = number(d, "y0", h * 0.8), y1 = number(d, "y1", h * 0.9);
        double s0 = number(d, "size0", 40), s1 = number(d, "size1", 80);
        Colour c = colour(d, "colour", Colour{1, 1, 1, 1});
        for (int i = 0; i < count; ++i) {
            // Each item stays within the middle 60% of its own slot, so items are spread out
            // without looking regular. With w = 1000 and count 5 a slot is 200 wide and the first
            // x lies between 40 and 160.
            double x = (i + 0.2 + unit(random) * 0.6) * w / count, y = y0 + unit(random) * (y1 - y0);
            double s = s0 + unit(random) * (s1 - s0);
            if (kind == "cloud") {
                // Only clouds draw this extra value, so changing an item's kind to or from cloud
                // shifts the items after it.
                cloud(cr, x, y, s, c.withAlpha(c.a * (0.6 + 0.4 * unit(random))));
            } else if (kind == "bubble") {
                ellipsePath(cr, x, y, s, s);
                setColour(cr, c.withAlpha(0.25));
                cairo_fill_preserve(cr);
                setColour(cr, c.withAlpha(0.7));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                gloss(cr, x - s * 0.35, y - s * 0.35, s * 0.3, s * 0.2, 0.8);
            } else if (kind == "shape") {
                // The shape is given a point half its size above y, whereas the other kinds are
                // drawn around y itself.
                shapes.drawNamed(cr, text(d, "shape"), x, y - s / 2, s, c);
            } else if (kind == "rock") {
                ellipsePath(cr, x, y, s, s * 0.55);
                candyFill(cr, c, y - s * 0.55, y + s * 0.55, c.darker(0.4), 3);
            } else if (kind == "glow") {
                cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, s);
                cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
                // Fading to the same colour with zero alpha, not to transparent black, keeps the
                // edge from turning grey.
                cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
                cairo_set_source(cr, g);
                cairo_arc(cr, x, y, s, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            } else {
                throw std::runtime_error("unknown scene decoration \"" + kind + "\"");
            }
        }
    }
}

}  // namespace

Image ScenePainter::background(const JsonValue& planet, int w, int h) const {
    Image image(w, h);
    cairo_t* cr = image.context();
    // Stars, far decorations and near decorations draw from this one generator in turn; orbs and
    // hills take nothing from it.
    std::minstd_rand random(integer(planet, "seed", 1));
    sky(cr, planet, h);
    stars(cr, planet, w, h, random);
    if (has(planet, "orbs"))
        for (const auto& o : planet["orbs"].GetArray()) orb(cr, o);
    // Far decorations come before the hills, which can hide their lower parts; the planet's own
    // decorations follow and stand in front.
    if (has(planet, "far")) decorations(cr, planet["far"], shapes_, w, h, random);
    if (has(planet, "hills"))
        for (const auto& layer : planet["hills"].GetArray()) hill(cr, layer, w, h);
    decorations(cr, planet, shapes_, w, h, random);
    // A soft vignette keeps the eye on the field.
    cairo_pattern_t* vignette = cairo_pattern_create_radial(w / 2.0, h * 0.45, h * 0.3, w / 2.0, h * 0.45, h * 0.75);
    // Clear up to 0.3 h from the centre, then darkening to 28% black at 0.75 h and beyond: 300 and
    // 750 pixels for a height of 1000.
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.28);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
    cairo_destroy(cr);
    return image;
}

namespace {

// Places a feature drawn around (0, 0) at a point on the globe's face, flattened toward the rim
// as a mark on a sphere seen from the front would be. Returns false for points off the face.
bool onSphere(cairo_t* cr, double c, double r, double u, double v) {
    double d = std::sqrt(u * u + v * v);
    // u and v are fractions of the radius. Close to the rim the squeeze below would approach zero
    // width, so such points are refused before the transform is touched.
    if (d >= 0.97) return false;
    cairo_translate(cr, c + u * r, c + v * r);
    // At the centre the factor is practically 1 and the direction has no meaning.
    if (d > 0.01) {
        // Turns the outward direction onto the x axis, squeezes along it and turns back, so the
        // mark keeps its own orientation. At u = 0.6, v = 0 the factor is sqrt(1 - 0.36) = 0.8.
        // The transform stays changed, so the caller must save and restore around the call.
        cairo_rotate(cr, std::atan2(v, u));
        cairo_scale(cr, std::sqrt(1 - d * d), 1);
        cairo_rotate(cr, -std::atan2(v, u));
    }
    return true;
}

// Surface marks of a globe: craters, cloud wisps, spots, a storm eye, sparkles. Sizes are
// fractions of the globe's radius; positions are seeded so every bake draws the same planet.
void globeFeatures(cairo_t* cr, const JsonValue& planet, double c, double r) {
    if (!has(planet, "globeFeatures")) return;
    // A generator of its own, so the globe does not depend on how much the background drew; seed 1
    // becomes 10 here.
    std::minstd_rand random(integer(planet, "seed", 1) * 7 + 3);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const auto& f : planet["globeFeatures"].GetArray()) {
        std::string kind = text(f, "kind");
        int count = integer(f, "count", 4);
        double s0 = number(f, "size0", 0.1), s1 = number(f, "size1", 0.2);
        Colour col = colour(f, "colour", Colour{1, 1, 1, 0.8});
        for (int i = 0; i < count; ++i) {
            // The fallback arguments are evaluated even when x or y is given, so fixing a position
            // does not shift the marks after it. Random points fill a square, and those in its
            // corners miss the face, so fewer than count marks may appear.
            double u = number(f, "x", unit(random) * 1.7 - 0.85), v = number(f, "y", unit(random) * 1.7 - 0.85);
            double s = (s0 + unit(random) * (s1 - s0)) * r;
            cairo_save(cr);
            if (!onSphere(cr, c, r, u, v)) {
                // Undoes the save before skipping; the size was already drawn, so a skipped mark
                // uses up as many values as a visible one.
                cairo_restore(cr);
                continue;
            }
            if (kind == "crater") {
                ellipsePath(cr, 0, 0, s, s);
                setColour(cr, col);
                cairo_fill(cr);
                cairo_new_sub_path(cr);
                // This dark arc covers the upper left and the light one below the lower right.
                // With the globe lit from the upper left, that makes the crater look sunken.
                cairo_arc(cr, 0, 0, s * 0.92, M_PI * 0.75, M_PI * 1.75);
                setColour(cr, col.darker(0.35));
                cairo_set_line_width(cr, std::max(1.2, s * 0.22));
                cairo_stroke(cr);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 0, s * 1.02, -M_PI * 0.25, M_PI * 0.75);
                setColour(cr, col.lighter(0.45).withAlpha(0.8));
                cairo_set_line_width(cr, std::max(1.0, s * 0.16));
                cairo_stroke(cr);
            } else if (kind == "cloud") {
                const double puffs[][3] = {{0, 0, 1.0}, {-1.1, 0.15, 0.65}, {1.15, 0.1, 0.7}, {0.45, -0.35, 0.6}};
                for (const auto& p : puffs) ellipsePath(cr, p[0] * s, p[1] * s, p[2] * s * 1.3, p[2] * s * 0.7);
                setColour(cr, col);
                cairo_fill(cr);
            } else if (kind == "spot") {
                ellipsePath(cr, 0, 0, s, s * 0.9);
                setColour(cr, col);
                cairo_fill(cr);
                gloss(cr, -s * 0.3, -s * 0.3, s * 0.35, s * 0.22, 0.55);
            } else if (kind == "storm") {
                ellipsePath(cr, 0, 0, s * 1.6, s);
                setColour(cr, col);
                cairo_fill(cr);
                ellipsePath(cr, 0, 0, s * 1.0, s * 0.6);
                setColour(cr, col.lighter(0.3));
                cairo_fill(cr);
                // The outline is shifted sideways by a tenth of s, so it does not sit exactly on
                // the outer ellipse.
                ellipsePath(cr, s * 0.1, 0, s * 1.6, s);
                setColour(cr, col.darker(0.3).withAlpha(0.7));
                cairo_set_line_width(cr, std::max(1.0, s * 0.15));
                cairo_stroke(cr);
            } else if (kind == "sparkle") {
                starPath(cr, 0, 0, s, s * 0.28, 4, 0);
                setColour(cr, col);
                cairo_fill(cr);
            } else if (kind == "glow") {
                cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, s);
                cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, col.a);
                cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
                cairo_set_source(cr, g);
                cairo_arc(cr, 0, 0, s, 0, 2 * M_PI);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            } else {
                throw std::runtime_error("unknown globe feature \"" + kind + "\"");
            }
            cairo_restore(cr);
        }
    }
}

}  // namespace

Image ScenePainter::globe(const JsonValue& planet, int size) const {
    Image image(size, size);
    cairo_t* cr = image.context();
    const JsonValue& bands = member(planet, "globe");
    bool ringed = flag(planet, "globeRing", false);
    // The globe shrinks to leave room for the ring. At size 100 the ring reaches 32 * 1.42 = 45.4,
    // or 48.9 with half its line, inside the 50 available; without a ring the halo reaches 38 *
    // 1.22 = 46.4.
    double c = size / 2.0, r = size * (ringed ? 0.32 : 0.38);
    Colour base = listColour(bands, 0);
    Colour ringColour = colour(planet, "globeRingColour", Colour::parse("#ffe7a3"));
    auto ringHalf = [&](bool front) {
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, -0.35);
        cairo_scale(cr, r * 1.42, r * 0.4);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, front ? 0 : M_PI, front ? M_PI : 2 * M_PI);
        // Only the transform is undone; the path survives, and the strokes below get an even
        // width.
        cairo_restore(cr);
        setColour(cr, ringColour.darker(front ? 0.35 : 0.55));
        cairo_set_line_width(cr, size * 0.07);
        // Three strokes on one path, each narrower than the last: a dark edge, the body and a fine
        // highlight. At size 100 they are 7, 4.2 and 1 wide, leaving 1.4 of dark edge on either
        // side.
        cairo_stroke_preserve(cr);
        setColour(cr, front ? ringColour : ringColour.darker(0.2));
        cairo_set_line_width(cr, size * 0.042);
        cairo_stroke_preserve(cr);
        setColour(cr, ringColour.lighter(0.5).withAlpha(0.7));
        cairo_set_line_width(cr, size * 0.01);
        cairo_stroke(cr);
    };
    // A faint atmosphere around the globe in its main colour.
    cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, r * 0.95, c, c, r * 1.22);
    cairo_pattern_add_color_stop_rgba(halo, 0, base.r, base.g, base.b, 0.55);
    cairo_pattern_add_color_stop_rgba(halo, 1, base.r, base.g, base.b, 0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, c, c, r * 1.22, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    // The back half must precede the disc that covers its middle.
    if (ringed) ringHalf(false);
    ellipsePath(cr, c, c, r, r);
    cairo_save(cr);
    // From here to the matching restore everything is confined to the disc, so bands and lighting
    // can be drawn with plain oversized shapes. The path is kept for the base fill.
    cairo_clip_preserve(cr);
    setColour(cr, base);
    cairo_fill(cr);
    for (rapidjson::SizeType i = 1; i < bands.Size(); ++i) {
        // Each band is filled from its upper edge down to the bottom, and the next one paints over
        // the rest. Four colours with c = 50 and r = 38 put the edges at 31, 50 and 69; a single
        // colour skips the loop.
        double y = c - r + 2 * r * i / bands.Size();
        cairo_move_to(cr, c - r, y);
        // The control points lie above the edge on the left and below it on the right, which bends
        // it into a shallow S.
        cairo_curve_to(cr, c - r * 0.3, y - r * 0.18, c + r * 0.3, y + r * 0.18, c + r, y);
        cairo_line_to(cr, c + r, c + r);
        cairo_line_to(cr, c - r, c + r);
        cairo_close_path(cr);
        setColour(cr, listColour(bands, i));
        cairo_fill(cr);
    }
    // Marks go on after the bands and before the lighting, so the highlight and the night side
    // shade them as well.
    globeFeatures(cr, planet, c, r);
    // Sunlight from the upper left: a broad highlight, then a night side toward the lower right.
    cairo_pattern_t* light =
        cairo_pattern_create_radial(c - r * 0.45, c - r * 0.45, 0, c - r * 0.3, c - r * 0.3, r * 1.1);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.45);
    // The highlight is already gone at 55% of the gradient, leaving the rest of the disc
    // unchanged.
    cairo_pattern_add_color_stop_rgba(light, 0.55, 1, 1, 1, 0);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    cairo_pattern_t* night =
        cairo_pattern_create_radial(c - r * 0.35, c - r * 0.35, r * 0.7, c - r * 0.2, c - r * 0.2, r * 1.7);
    // Starts fully transparent, so the lit part keeps its colour while the far side darkens to
    // 70%.
    cairo_pattern_add_color_stop_rgba(night, 0, 0.08, 0.02, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(night, 1, 0.08, 0.02, 0.2, 0.7);
    cairo_set_source(cr, night);
    cairo_paint(cr);
    cairo_pattern_destroy(night);
    // A thin back-light along the lower-right rim rounds the edge.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, r * 0.96, -0.1 * M_PI, 0.6 * M_PI);
    setColour(cr, base.lighter(0.5).withAlpha(0.55));
    cairo_set_line_width(cr, std::max(1.5, r * 0.06));
    cairo_stroke(cr);
    gloss(cr, c - r * 0.42, c - r * 0.5, r * 0.22, r * 0.12, 0.75);
    // Lifts the clip before the rim is stroked; otherwise the outer half of that line would be cut
    // off.
    cairo_restore(cr);
    ellipsePath(cr, c, c, r, r);
    setColour(cr, listColour(bands, bands.Size() - 1).darker(0.55));
    cairo_set_line_width(cr, std::max(2.0, size * 0.025));
    cairo_stroke(cr);
    // Drawn last, so that it crosses over the globe and its outline.
    if (ringed) ringHalf(true);
    cairo_destroy(cr);
    return image;
}

Image ScenePainter::building(const JsonValue& building, int size, bool plate) const {
    Image image(size, size);
    cairo_t* cr = image.context();
    if (plate) {
        Colour p = colour(building, "plate", Colour::parse("#fff1d6"));
        // The 3 pixel margin leaves room for the outline: at size 100 the radius is 47 and the
        // line reaches 48.5.
        ellipsePath(cr, size / 2.0, size / 2.0, size / 2.0 - 3, size / 2.0 - 3);
        candyFill(cr, p, 0, size, p.darker(0.35), 3);
    }
    // On a plate the shape shrinks to 80% so that a rim stays visible around it; without one it
    // gets the full size.
    shapes_.drawNamed(cr, text(building, "shape"), size / 2.0, size / 2.0, plate ? size * 0.8 : size,
                      Colour{1, 1, 1, 1});
    cairo_destroy(cr);
    return image;
}

}  // namespace bake
