/*
 * Draws text with Pango and Cairo, stepping the font size down until the text fits. render
 * measures on a scratch picture, creates one of the right size and paints into that; drawInto
 * measures and paints in the caller's context. Both build the text with layout and put it down
 * with paint, which also keeps the running counts of painted texts and missing glyphs.
 */
#include "tools/bake/TextPainter.h"

#include <algorithm>
#include <cmath>

namespace bake {

namespace {

const char* fontFamily(int language) {
    static const char* const families[] = {"Noto Sans CJK TC, DejaVu Sans", "Noto Sans CJK SC, DejaVu Sans",
                                           "Noto Sans CJK SC, DejaVu Sans"};
    return families[language];
}

const char* languageTag(int language) {
    static const char* const tags[] = {"zh-tw", "zh-cn", "en"};
    return tags[language];
}

}  // namespace

// A member that object lacks keeps base's value, so styles can be layered by passing one result as
// the base of the next.
TextStyle TextStyle::fromJson(const JsonValue& object, const TextStyle& base) {
    TextStyle style = base;
    style.size = number(object, "size", base.size);
    style.bold = flag(object, "bold", base.bold);
    style.colour = bake::colour(object, "colour", base.colour);
    style.outline = bake::colour(object, "outline", base.outline);
    style.outlineWidth = number(object, "outlineWidth", base.outlineWidth);
    style.shadow = bake::colour(object, "shadow", base.shadow);
    style.shadowOffset = number(object, "shadowOffset", base.shadowOffset);
    style.width = integer(object, "width", base.width);
    style.height = integer(object, "height", base.height);
    style.wrap = integer(object, "wrap", base.wrap);
    style.align = text(object, "align", base.align);
    style.padding = integer(object, "padding", base.padding);
    return style;
}

// The caller owns the returned layout and must release it with g_object_unref. size is used in
// place of style.size so that the fitting loops can retry with smaller values.
PangoLayout* TextPainter::layout(cairo_t* cr, const std::string& text, const TextStyle& style, int language,
                                 double size) {
    PangoLayout* result = pango_cairo_create_layout(cr);
    // Chinese regions share code points but not glyph shapes; the language tag lets Pango choose
    // the right forms.
    pango_context_set_language(pango_layout_get_context(result), pango_language_from_string(languageTag(language)));
    PangoFontDescription* font = pango_font_description_from_string(fontFamily(language));
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units, so it means pixels whatever the screen resolution.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(result, font);
    // The layout keeps its own copy of the description, so this one can go.
    pango_font_description_free(font);
    if (style.wrap > 0) {
        pango_layout_set_width(result, style.wrap * PANGO_SCALE);
        // Breaks between words, and inside a word only if it is too long for a line.
        pango_layout_set_wrap(result, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(result, style.align == "left"    ? PANGO_ALIGN_LEFT
                                       : style.align == "right" ? PANGO_ALIGN_RIGHT
                                                                : PANGO_ALIGN_CENTER);
    pango_layout_set_text(result, text.c_str(), -1);
    return result;
}

// Counting happens here rather than in layout so that discarded trial layouts are left out. The
// source colour, line width and line join of cr stay changed afterwards.
void TextPainter::paint(cairo_t* cr, PangoLayout* layout, const TextStyle& style, double x, double y) {
    unknownGlyphs_ += pango_layout_get_unknown_glyphs_count(layout);
    ++rendered_;
    if (style.shadow.a > 0) {
        // The shadow falls mostly downwards: an offset of 5 moves it 2 right and 5 down.
        cairo_move_to(cr, x + style.shadowOffset * 0.4, y + style.shadowOffset);
        pango_cairo_layout_path(cr, layout);
        cairo_set_source_rgba(cr, style.shadow.r, style.shadow.g, style.shadow.b, style.shadow.a);
        if (style.outlineWidth > 0) {
            cairo_set_line_width(cr, style.outlineWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    // The outline goes under the fill, which covers its inner half: with an opaque colour a width
    // of 6 shows 3 pixels outside the letters. The preserving stroke keeps the path for that fill.
    if (style.outlineWidth > 0 && style.outline.a > 0) {
        cairo_set_source_rgba(cr, style.outline.r, style.outline.g, style.outline.b, style.outline.a);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, style.colour.r, style.colour.g, style.colour.b, style.colour.a);
    cairo_fill(cr);
}

Image TextPainter::render(const std::string& text, const TextStyle& style, int language) {
    // Measuring needs a context before the final size is known, so a tiny throwaway picture
    // supplies one.
    Image probe(4, 4);
    cairo_t* probeContext = probe.context();
    // Room on each side for half the stroke and the shadow: padding 4, outline 5 and shadow 3 give
    // 4 + ceil(5.5) = 10.
    int pad = style.padding + int(std::ceil(style.outlineWidth / 2 + style.shadowOffset));
    double size = style.size;
    int inkWidth = 0, inkHeight = 0;
    PangoLayout* measured = nullptr;
    // Shrink until the text fits a fixed box.
    for (;;) {
        measured = layout(probeContext, text, style, language, size);
        PangoRectangle logical;
        pango_layout_get_pixel_extents(measured, nullptr, &logical);
        // Despite the names, these hold the logical extents, not the ink extents.
        inkWidth = logical.width;
        inkHeight = logical.height;
        bool fits = (style.width == 0 || inkWidth + 2 * pad <= style.width) &&
                    (style.height == 0 || inkHeight + 2 * pad <= style.height);
        // Each retry takes 7% off, as in 28, 26.04, 24.2. The loop ends at the first size of 8 or
        // less even if the text is still too big.
        if (fits || size <= 8) break;
        g_object_unref(measured);
        size *= 0.93;
    }
    g_object_unref(measured);
    int width = style.width ? style.width : inkWidth + 2 * pad;
    int height = style.height ? style.height : inkHeight + 2 * pad;
    // Keeps the full wrap width even for short text: wrap 300 with pad 10 gives at least 320.
    if (style.wrap > 0 && !style.width) width = std::max(width, style.wrap + 2 * pad);
    cairo_destroy(probeContext);

    Image image(width, height);
    cairo_t* cr = image.context();
    // The layout is built again because the measured one belongs to the scratch context.
    PangoLayout* final = layout(cr, text, style, language, size);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(final, nullptr, &logical);
    // logical.x is the text's offset from the layout origin; taking it off puts the visible box,
    // not the origin, where it belongs.
    double x = style.align == "left"    ? pad - logical.x
               : style.align == "right" ? width - pad - logical.width - logical.x
                                        : (width - logical.width) / 2.0 - logical.x;
    // With a wrap width Pango has already aligned the lines inside it, so the wrap box is placed
    // instead of the text.
    if (style.wrap > 0) x = style.align == "left" ? pad : (width - style.wrap) / 2.0;
    double y = (height - logical.height) / 2.0 - logical.y;
    paint(cr, final, style, x, y);
    g_object_unref(final);
    cairo_destroy(cr);
    return image;
}

// Fits the width alone; the height is not limited. The last trial layout is painted directly, as
// it was made for this same context.
void TextPainter::drawInto(cairo_t* cr, const std::string& text, const TextStyle& style, int language, double cx,
                           double cy, double maxWidth) {
    double size = style.size;
    PangoLayout* measured = nullptr;
    PangoRectangle logical;
    for (;;) {
        measured = layout(cr, text, style, language, size);
        pango_layout_get_pixel_extents(measured, nullptr, &logical);
        if (logical.width + style.outlineWidth <= maxWidth || size <= 8) break;
        g_object_unref(measured);
        size *= 0.93;
    }
    paint(cr, measured, style, cx - logical.width / 2.0 - logical.x, cy - logical.height / 2.0 - logical.y);
    g_object_unref(measured);
}

}  // namespace bake
