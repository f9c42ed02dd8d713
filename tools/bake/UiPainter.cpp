/*
 * Paints interface pictures from JSON recipes. paint picks the painter by the recipe's kind; each
 * painter makes an image, draws on its context from back to front, releases the context and
 * returns the image. Captions go through style, which resolves a named text style, then the string
 * table, which yields the text for the key and language, and then the text painter. For buttons,
 * panels, ribbons and badges an empty key means no caption.
 */
#include "tools/bake/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tools/bake/Draw.h"

namespace bake {

// A pattern without "%" names a single picture and comes back unchanged; otherwise "food_%02d"
// with index 3 gives "food_03". Results are cut at 255 characters.
std::string formatIndex(const std::string& pattern, int index) {
    if (pattern.find('%') == std::string::npos) return pattern;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), index);
    return buffer;
}

UiPainter::UiPainter(const ShapeLibrary& shapes, const Strings& strings, TextPainter& text, const JsonValue& styles)
    : shapes_(shapes), strings_(strings), text_(text), styles_(styles) {}

// Resolves the "base" chain from its far end: the base is fetched first, recursively, and this
// style's own members are laid over it. An empty name gives the built-in defaults, an unknown one
// throws.
TextStyle UiPainter::style(const std::string& name) const {
    TextStyle base;
    if (name.empty()) return base;
    if (!has(styles_, name.c_str())) throw std::runtime_error("no text style \"" + name + "\"");
    const JsonValue& s = styles_[name.c_str()];
    if (has(s, "base")) base = style(text(s, "base"));
    return TextStyle::fromJson(s, base);
}

Image UiPainter::paint(const JsonValue& recipe, const std::string& key, int language) const {
    std::string kind = text(recipe, "kind");
    // Returns a picture nothing is drawn on, 4 by 4 unless the recipe says otherwise.
    if (kind == "empty") return Image(integer(recipe, "w", 4), integer(recipe, "h", 4));
    if (kind == "button") return button(recipe, key, language);
    if (kind == "panel") return panel(recipe, key, language);
    if (kind == "bar") return bar(recipe);
    if (kind == "badge") return badge(recipe, key, language);
    if (kind == "icon") return icon(recipe);
    if (kind == "text") {
        TextStyle s = style(text(recipe, "style"));
        // The recipe's size overrides the style's and makes a fixed box, so the text shrinks to
        // fit it instead of the picture growing with the text.
        if (has(recipe, "w")) s.width = integer(recipe, "w", 0);
        if (has(recipe, "h")) s.height = integer(recipe, "h", 0);
        return text_.render(strings_.get(key, language), s, language);
    }
    // The text comes from the recipe itself, not from the string table, and is set with language
    // 2, so it looks the same whichever language is asked for.
    if (kind == "logo") return text_.render(text(recipe, "text"), style(text(recipe, "style")), 2);
    if (kind == "ribbon") return ribbon(recipe, key, language);
    if (kind == "note") return note(recipe, key, language);
    if (kind == "solid") {
        Image image(integer(recipe, "w", 8), integer(recipe, "h", 8));
        cairo_t* cr = image.context();
        roundedRect(cr, 0, 0, image.width(), image.height(), number(recipe, "r", 0));
        setColour(cr, colour(recipe, "colour", {0, 0, 0, 0.5}));
        cairo_fill(cr);
        cairo_destroy(cr);
        return image;
    }
    if (kind == "spotlight") {
        // The colour all over but for a rounded hole whose edge fades in over "feather" pixels:
        // laid over a rectangular cut through a darkened screen, it makes the cut a soft, rounded
        // spotlight. Nested rounded rectangles each take away a share of what is left, so the
        // darkening falls off evenly from the picture's edge to the clear middle.
        Image image(integer(recipe, "w", 96), integer(recipe, "h", 96));
        cairo_t* cr = image.context();
        setColour(cr, colour(recipe, "colour", {0, 0, 0, 0.5}));
        cairo_paint(cr);
        // With this operator a fill removes what is already there in proportion to its own alpha;
        // its colour does not matter.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        double r = number(recipe, "r", 24), feather = number(recipe, "feather", 12);
        // At least one step, so a feather of 0 still cuts a hole, with a hard edge, and the
        // division below stays defined.
        int steps = std::max(1, static_cast<int>(feather));
        for (int k = 1; k <= steps; ++k) {
            double inset = feather * (k - 1) / steps;
            roundedRect(cr, inset, inset, image.width() - 2 * inset, image.height() - 2 * inset, r);
            // The shares are chosen so that the remainder falls in equal steps: with 4 steps they
            // are 1/4, 1/3, 1/2 and 1, leaving 3/4, 1/2, 1/4 and nothing.
            cairo_set_source_rgba(cr, 0, 0, 0, 1.0 / (steps - k + 1));
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        return image;
    }
    throw std::runtime_error("unknown interface picture kind \"" + kind + "\"");
}

// Paints a rim, a face, a glossy highlight, then the optional icon and caption, each over the
// last.
Image UiPainter::button(const JsonValue& recipe, const std::string& key, int language) const {
    int w = integer(recipe, "w", 120), h = integer(recipe, "h", 120);
    Image image(w, h);
    cairo_t* cr = image.context();
    std::string shape = text(recipe, "shape", "rounded");
    Colour base = colour(recipe, "colour", Colour::parse("#46c2ff"));
    bool pressed = flag(recipe, "pressed", false);
    bool disabled = flag(recipe, "disabled", false);
    if (disabled) base = base.grey().lighter(0.2);
    // Derived after the greying above, so a disabled button's rim turns grey as well, unless the
    // recipe names a rim colour, which is used as given.
    Colour rim = colour(recipe, "rim", base.darker(0.42));
    // Height of the rim showing below the face: 7% of the picture but at least 4 pixels, so 8.4
    // for a height of 120. A pressed button shows just 2.
    double depth = pressed ? 2 : std::max(4.0, h * 0.07);
    double m = 3;  // margin for the outline
    // Rim, face and highlight share this outline, so a new shape needs adding only here. A name
    // other than "circle" or "pill" is drawn as a rounded rectangle.
    auto path = [&](double x, double y, double bw, double bh) {
        if (shape == "circle") ellipsePath(cr, x + bw / 2, y + bh / 2, bw / 2, bh / 2);
        else roundedRect(cr, x, y, bw, bh, shape == "pill" ? bh / 2 : number(recipe, "r", std::min(bw, bh) * 0.28));
    };
    // The face gives up the rim's depth so that both fit: for a height of 120, margins 3 + 3, rim
    // 8.4 and face 105.6 add up to 120.
    double bw = w - 2 * m, bh = h - 2 * m - depth;
    double top = m + (pressed ? depth - 2 : 0);
    // The 3-D rim below, then the face.
    path(m, top + depth, bw, bh);
    setColour(cr, rim);
    // The preserving fill keeps the path so the stroke can outline the same shape.
    cairo_fill_preserve(cr);
    setColour(cr, rim.darker(0.25));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    path(m, top, bw, bh);
    candyFill(cr, pressed ? base.darker(0.08) : base, top, top + bh, rim.darker(0.25), 3);
    // The highlight is clipped to the upper 45% of the face; the save and restore pair lifts the
    // clip again, or the icon and caption would be cut off too.
    cairo_save(cr);
    path(m + 4, top + 4, bw - 8, bh * 0.45);
    cairo_clip(cr);
    path(m + 4, top + 3, bw - 8, bh * 0.9);
    verticalGradient(cr, top, top + bh * 0.5, Colour{1, 1, 1, 0.45}, Colour{1, 1, 1, 0.05});
    cairo_fill(cr);
    cairo_restore(cr);

    double cy = top + bh / 2;
    bool hasCaption = !key.empty();
    if (has(recipe, "icon")) {
        double size = number(recipe, "iconSize", std::min(bw, bh) * 0.62);
        // Beside a caption the icon's centre sits a little over half a face height from the left;
        // without one it is centred.
        double cx = hasCaption ? m + bh * 0.55 : w / 2.0;
        if (hasCaption && text(recipe, "iconAt", "left") == "top") cx = w / 2.0;
        double iy = hasCaption && text(recipe, "iconAt", "left") == "top" ? top + bh * 0.38 : cy;
        Colour fg = colour(recipe, "iconColour", Colour{1, 1, 1, 1});
        if (disabled) fg = fg.grey();
        shapes_.drawNamed(cr, text(recipe, "icon"), cx, iy, size, fg);
    }
    if (hasCaption) {
        TextStyle s = style(text(recipe, "captionStyle", "button"));
        // An icon on the left reserves a square as wide as the face is high. For 300 by 100 the
        // face is 87 high, so the caption runs from 90 to 287: centred at 188.5, at most 197 wide.
        double left = has(recipe, "icon") && text(recipe, "iconAt", "left") == "left" ? m + bh * 1.0 : m + 10;
        double right = w - m - 10;
        // With the icon on top the two share the height, the icon centred at 38% of the face and
        // the caption at 78%.
        double captionY = has(recipe, "icon") && text(recipe, "iconAt", "left") == "top" ? top + bh * 0.78 : cy;
        text_.drawInto(cr, strings_.get(key, language), s, language, (left + right) / 2, captionY, right - left);
    }
    cairo_destroy(cr);
    return image;
}

// Paints a bordered panel, with a title ribbon over its top edge if the recipe asks for one.
Image UiPainter::panel(const JsonValue& recipe, const std::string& key, int language) const {
    int w = integer(recipe, "w", 600), h = integer(recipe, "h", 800);
    Image image(w, h);
    cairo_t* cr = image.context();
    Colour base = colour(recipe, "colour", Colour::parse("#fff4dc"));
    Colour border = colour(recipe, "border", Colour::parse("#ff9f43"));
    double r = number(recipe, "r", 36), bwidth = number(recipe, "borderWidth", 14);
    // The ribbon needs both a title or key and a "titleHeight" above 0; without either, the panel
    // fills the picture. A "title" with no key gives a blank ribbon.
    double titleHeight = has(recipe, "title") || !key.empty() ? number(recipe, "titleHeight", 0) : 0;
    // The panel starts halfway down the ribbon, so the ribbon straddles its top edge: a title
    // height of 80 puts the border's top at 43.
    double y0 = titleHeight * 0.5;
    // Drop shadow, thick candy border, inner face with a faint pattern of dots.
    roundedRect(cr, 6, y0 + 10, w - 12, h - y0 - 12, r);
    setColour(cr, Colour{0, 0, 0, 0.25});
    cairo_fill(cr);
    // The border ends 9 pixels above the picture's bottom and the shadow 2 above it, so 7 pixels
    // of shadow show below.
    roundedRect(cr, 3, y0 + 3, w - 6, h - y0 - 12, r);
    candyFill(cr, border, y0, h, border.darker(0.4), 4);
    // The inner corners use a smaller radius, 36 becoming 25.2, to sit well inside the border's
    // curve.
    roundedRect(cr, 3 + bwidth, y0 + 3 + bwidth, w - 6 - 2 * bwidth, h - y0 - 12 - 2 * bwidth, r * 0.7);
    verticalGradient(cr, y0, h, base.lighter(0.3), base);
    // The path is kept to serve as the clip, which confines the dots to the face; the loops below
    // can then run over the whole picture without testing edges.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    Colour dot = base.darker(0.06);
    // Odd rows are shifted by half a column. With y0 = 0 the rows at 20, 48 and 76 start at 20, 34
    // and 20.
    for (double yy = y0 + 20; yy < h; yy += 28)
        for (double xx = 20 + (int(yy / 28) % 2) * 14; xx < w; xx += 28) {
            ellipsePath(cr, xx, yy, 3, 3);
            setColour(cr, dot);
            cairo_fill(cr);
        }
    cairo_restore(cr);
    if (titleHeight > 0) {
        // A ribbon across the top edge holding the title.
        double rw = number(recipe, "titleWidth", w * 0.62), rx = (w - rw) / 2;
        Colour ribbon = colour(recipe, "titleColour", Colour::parse("#ff6b6b"));
        // The tails reach 6 pixels under the band drawn next, so no gap shows at the joint.
        polygon(cr, {{rx - 26, 14},
                     {rx + 6, 14},
                     {rx + 6, titleHeight},
                     {rx - 26, titleHeight},
                     {rx - 12, titleHeight * 0.57}});
        polygon(cr, {{rx + rw + 26, 14},
                     {rx + rw - 6, 14},
                     {rx + rw - 6, titleHeight},
                     {rx + rw + 26, titleHeight},
                     {rx + rw + 12, titleHeight * 0.57}});
        setColour(cr, ribbon.darker(0.3));
        cairo_fill(cr);
        roundedRect(cr, rx, 2, rw, titleHeight - 8, 18);
        candyFill(cr, ribbon, 2, titleHeight, ribbon.darker(0.45), 4);
        gloss(cr, rx + rw * 0.3, 14, rw * 0.25, 6, 0.5);
        if (!key.empty()) {
            TextStyle s = style(text(recipe, "titleStyle", "title"));
            // Centred on the band, which starts at 2 and is titleHeight - 8 high; 15 pixels stay
            // free at either end.
            text_.drawInto(cr, strings_.get(key, language), s, language, w / 2.0, (titleHeight - 8) / 2 + 2, rw - 30);
        }
    }
    cairo_destroy(cr);
    return image;
}

// Paints both tails and folds first, then the band over them, so that the band hides their inner
// ends.
Image UiPainter::ribbon(const JsonValue& recipe, const std::string& key, int language) const {
    int w = integer(recipe, "w", 420), h = integer(recipe, "h", 88);
    Image image(w, h);
    cairo_t* cr = image.context();
    Colour c = colour(recipe, "colour", Colour::parse("#ff6b6b"));
    // For a height of 88 the band runs from 4 to 74 and the tails hang down to 86.
    double tail = h * 0.42, top = 4, bottom = h - 14;
    double bandLeft = tail * 0.6, bandRight = w - tail * 0.6, tuck = 16;
    // Each end: a notched tail hanging lower behind the band, and the dark fold that joins the
    // band's bottom corner to the tail.
    for (int side : {-1, 1}) {
        // side is -1 for the left end and 1 for the right; multiplying offsets by it mirrors the
        // shape, so both ends share one set of formulas.
        double edge = side < 0 ? 2 : w - 2, corner = side < 0 ? bandLeft : bandRight;
        // The tail's inner edge lies 16 pixels inside the band's corner, where the band will cover
        // it.
        double inner = corner - side * tuck, tailTop = top + 14, tailBottom = h - 2;
        polygon(cr, {{edge, tailTop},
                     {inner, tailTop},
                     {inner, tailBottom},
                     {edge, tailBottom},
                     {edge - side * tail * 0.42, (tailTop + tailBottom) / 2}});
        candyFill(cr, c.darker(0.22), tailTop, tailBottom, c.darker(0.55), 3);
        // The fold starts 2 pixels above the band's bottom so that its upper edge is tucked under
        // the band.
        polygon(cr, {{corner, bottom - 2}, {inner, bottom - 2}, {inner, tailBottom}});
        setColour(cr, c.darker(0.6));
        cairo_fill_preserve(cr);
        setColour(cr, c.darker(0.7));
        cairo_set_line_width(cr, 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    roundedRect(cr, bandLeft, top, bandRight - bandLeft, bottom - top, 12);
    candyFill(cr, c, top, bottom, c.darker(0.5), 4);
    // Stitching along the band's edges.
    double dash[] = {7, 5};
    cairo_set_dash(cr, dash, 2, 0);
    setColour(cr, c.lighter(0.45).withAlpha(0.8));
    cairo_set_line_width(cr, 2);
    // Both stitch lines are collected in one path and stroked together after the loop.
    for (double y : {top + 7, bottom - 7}) {
        cairo_move_to(cr, bandLeft + 12, y);
        cairo_line_to(cr, bandRight - 12, y);
    }
    cairo_stroke(cr);
    // Back to solid lines: the caption is drawn on this context, and its outline would otherwise
    // come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    gloss(cr, w * 0.38, top + (bottom - top) * 0.28, w * 0.22, (bottom - top) * 0.14, 0.55);
    // The caption may take the width less 1.6 tails, slightly less than the band, which loses 1.2
    // tails.
    if (!key.empty())
        text_.drawInto(cr, strings_.get(key, language), style(text(recipe, "captionStyle", "title")), language, w / 2.0,
                       (top + bottom) / 2.0, w - tail * 1.6);
    cairo_destroy(cr);
    return image;
}

// Unlike the other captioned shapes this one grows with its text, and it needs a key that exists,
// since the lookup is not optional.
Image UiPainter::note(const JsonValue& recipe, const std::string& key, int language) const {
    TextStyle s = style(text(recipe, "style", "guide"));
    // The words are rendered first because their size decides the bubble's.
    Image words = text_.render(strings_.get(key, language), s, language);
    // The recipe's size is a minimum: words 480 wide need 520, so a width of 500 gives way.
    int w = std::max(integer(recipe, "w", 500), words.width() + 40),
        h = std::max(integer(recipe, "h", 160), words.height() + 50);
    // The extra 26 rows hold the tail, whose tip is 22 below h.
    Image image(w, h + 26);
    cairo_t* cr = image.context();
    Colour border = colour(recipe, "border", Colour::parse("#ffb830"));
    // A speech bubble with its tail pointing down.
    roundedRect(cr, 4, 8, w - 8, h - 8, 34);
    setColour(cr, Colour{0, 0, 0, 0.25});
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, w / 2.0 - 24, h - 6);
    cairo_line_to(cr, w / 2.0, h + 22);
    cairo_line_to(cr, w / 2.0 + 24, h - 6);
    cairo_close_path(cr);
    roundedRect(cr, 4, 2, w - 8, h - 8, 34);
    setColour(cr, Colour{1, 0.99, 0.95, 1});
    cairo_fill_preserve(cr);
    setColour(cr, border);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Pasted last, over the bubble's fill. The height used is that of the body alone, so the tail
    // does not pull the words down.
    image.paste(words, (w - words.width()) / 2.0, (h - 6 - words.height()) / 2.0);
    return image;
}

// Paints either the groove of a progress bar ("track") or the glossy filling; bars carry no text.
Image UiPainter::bar(const JsonValue& recipe) const {
    int w = integer(recipe, "w", 300), h = integer(recipe, "h", 36);
    Image image(w, h);
    cairo_t* cr = image.context();
    Colour c = colour(recipe, "colour", Colour::parse("#7ed957"));
    bool track = flag(recipe, "track", false);
    // The 1.5 inset leaves room for half of the 3-pixel outline, and a radius of half the height
    // makes the ends round.
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2.0);
    if (track) {
        verticalGradient(cr, 0, h, c.darker(0.25), c);
        cairo_fill_preserve(cr);
        setColour(cr, c.darker(0.55));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        candyFill(cr, c, 0, h, c.darker(0.35), 2);
        // A pale strip along the top, its radius half its height so that its ends are round too.
        roundedRect(cr, 6, 4, w - 12, h * 0.32, h * 0.16);
        setColour(cr, Colour{1, 1, 1, 0.4});
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return image;
}

// Paints a small marker; icon and caption share the same centre, and the caption is drawn later,
// so it lies on top.
Image UiPainter::badge(const JsonValue& recipe, const std::string& key, int language) const {
    int w = integer(recipe, "w", 60), h = integer(recipe, "h", 60);
    Image image(w, h);
    cairo_t* cr = image.context();
    Colour c = colour(recipe, "colour", Colour::parse("#ff4f7b"));
    std::string shape = text(recipe, "shape", "circle");
    // For 60 by 60 the star's two radii are 27 and 18. A shape other than "star" or "rounded"
    // falls back to an ellipse filling the picture but for 3 pixels a side.
    if (shape == "star")
        starPath(cr, w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 3, std::min(w, h) * 0.3, integer(recipe, "points", 8), 0);
    else if (shape == "rounded") roundedRect(cr, 3, 3, w - 6, h - 6, number(recipe, "r", 12));
    else ellipsePath(cr, w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3);
    candyFill(cr, c, 0, h, colour(recipe, "rim", c.darker(0.45)), 3);
    gloss(cr, w * 0.38, h * 0.3, w * 0.22, h * 0.13, 0.6);
    if (has(recipe, "icon"))
        shapes_.drawNamed(cr, text(recipe, "icon"), w / 2.0, h / 2.0, number(recipe, "iconSize", std::min(w, h) * 0.6),
                          colour(recipe, "iconColour", Colour{1, 1, 1, 1}));
    // The caption shrinks to leave 4 pixels free on either side.
    if (!key.empty())
        text_.drawInto(cr, strings_.get(key, language), style(text(recipe, "captionStyle", "badge")), language, w / 2.0,
                       h / 2.0, w - 8);
    cairo_destroy(cr);
    return image;
}

// Draws one named shape in the middle, by default as large as the picture's shorter side and in
// white.
Image UiPainter::icon(const JsonValue& recipe) const {
    int w = integer(recipe, "w", 64), h = integer(recipe, "h", 64);
    Image image(w, h);
    cairo_t* cr = image.context();
    shapes_.drawNamed(cr, text(recipe, "icon"), w / 2.0, h / 2.0, number(recipe, "size", std::min(w, h)),
                      colour(recipe, "colour", Colour{1, 1, 1, 1}));
    cairo_destroy(cr);
    return image;
}

}  // namespace bake
