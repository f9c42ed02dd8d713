/*
 * Renders each font of a recipe into one page picture and a text file that maps character codes to
 * cells on that page. A first pass measures the glyphs with Pango on a throwaway surface and packs
 * them into rows, because the page height is known only once every cell has its place. A second
 * pass draws shadow, outline, gradient and gloss into those cells with the same font description.
 * The picture is written before the text file.
 */
#include "tools/bake/FontBaker.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/base/Utf8.h"
#include "tools/bake/Draw.h"
#include "tools/bake/Image.h"

namespace bake {

namespace {

// One cell of the page in pixels; width and height include the padding, advance is the pen step to
// the next character.
struct Glyph {
    unsigned code;
    int x = 0, y = 0, width = 0, height = 0, advance = 0;
};

// The recipe's character list as code points; text that is not valid UTF-8 is a recipe error.
std::u32string codePoints(const std::string& chars) {
    bool malformed = false;
    std::u32string codes = engine::decodeUtf8(chars, &malformed);
    if (malformed) throw std::runtime_error("the character list \"" + chars + "\" is not valid UTF-8");
    return codes;
}

std::string utf8(char32_t code) {
    std::string out;
    engine::appendUtf8(out, code);
    return out;
}

void bakeFont(const JsonValue& recipe, const std::string& outDir) {
    std::string file = text(recipe, "file");
    std::string face = std::filesystem::path(file).stem().string();
    double size = number(recipe, "size", 36);
    double outlineWidth = number(recipe, "outlineWidth", 5);
    Colour top = colour(recipe, "colour", {1, 1, 1, 1});
    Colour bottom = colour(recipe, "colour2", top);
    Colour outline = colour(recipe, "outline", {0, 0, 0, 1});
    Colour shadow = colour(recipe, "shadow", {0, 0, 0, 0});
    std::u32string codes = codePoints(text(recipe, "chars"));
    // Half the outline lies outside the letter shape, plus 2 spare pixels: a width of 5 gives
    // ceil(2.5) + 2 = 5 on each side.
    int pad = int(std::ceil(outlineWidth / 2)) + 2;
    // A shadow colour with zero alpha turns the shadow off and takes no room in the cells.
    int shadowOffset = shadow.a > 0 ? 3 : 0;

    // Measuring needs a context but no drawing area, so a tiny surface will do.
    Image probe(4, 4);
    cairo_t* cr = probe.context();
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(text(recipe, "family", "DejaVu Sans").c_str());
    pango_font_description_set_weight(font, PANGO_WEIGHT_HEAVY);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so this one can be freed here.
    pango_font_description_free(font);
    int baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
    pango_layout_set_text(layout, "0", -1);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    int lineHeight = logical.height + 2 * pad + shadowOffset;
    // Glyphs are drawn pad pixels below the top of their cell, so the baseline moves down by the
    // same amount.
    baseline = pango_layout_get_baseline(layout) / PANGO_SCALE + pad;

    std::vector<Glyph> glyphs;
    const int pageWidth = 512;
    int x = 0, y = 0;
    for (unsigned code : codes) {
        pango_layout_set_text(layout, utf8(code).c_str(), -1);
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        Glyph glyph{code};
        glyph.width = logical.width + 2 * pad + shadowOffset;
        glyph.height = lineHeight;
        // Narrower than the cell, so padding of neighbouring letters overlaps in running text; an
        // outline of 5 adds int(2.5) = 2 to the logical width.
        glyph.advance = logical.width + int(outlineWidth * 0.5);
        // Starts a new row when the cell and its 2 pixel gap would cross the right edge; the gap
        // keeps filtered sampling from picking up the neighbour.
        if (x + glyph.width + 2 > pageWidth) {
            x = 0;
            y += lineHeight + 2;
        }
        glyph.x = x;
        glyph.y = y;
        x += glyph.width + 2;
        glyphs.push_back(glyph);
    }
    int pageHeight = y + lineHeight + 2;
    Image page(pageWidth, pageHeight);
    cairo_t* pc = page.context();
    PangoLayout* pageLayout = pango_cairo_create_layout(pc);
    pango_layout_set_font_description(pageLayout, pango_layout_get_font_description(layout));
    for (const Glyph& glyph : glyphs) {
        pango_layout_set_text(pageLayout, utf8(glyph.code).c_str(), -1);
        pango_layout_get_pixel_extents(pageLayout, nullptr, &logical);
        // Subtracting the logical origin puts the logical box, not the ink, at the padding corner,
        // so all glyphs keep a common baseline.
        double gx = glyph.x + pad - logical.x, gy = glyph.y + pad - logical.y;
        // Stroked as well as filled, so the shadow is as broad as the outlined letter it lies
        // under.
        if (shadowOffset) {
            cairo_move_to(pc, gx + shadowOffset, gy + shadowOffset);
            pango_cairo_layout_path(pc, pageLayout);
            setColour(pc, shadow);
            cairo_set_line_width(pc, outlineWidth);
            cairo_set_line_join(pc, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(pc);
            cairo_fill(pc);
        }
        cairo_move_to(pc, gx, gy);
        pango_cairo_layout_path(pc, pageLayout);
        setColour(pc, outline);
        cairo_set_line_width(pc, outlineWidth);
        cairo_set_line_join(pc, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(pc);
        // The fill covers the inner half of the stroke drawn just before. The gradient spans the
        // line and not the single glyph, so the colours match across a word.
        verticalGradient(pc, glyph.y + pad, glyph.y + lineHeight - pad, top, bottom);
        cairo_fill(pc);
        // A thin gloss along the upper half of each glyph.
        cairo_move_to(pc, gx, gy);
        pango_cairo_layout_path(pc, pageLayout);
        cairo_save(pc);
        // The clip limits the white rectangle to the letter shape; the restore below lifts it
        // before the next glyph.
        cairo_clip(pc);
        cairo_set_source_rgba(pc, 1, 1, 1, 0.25);
        cairo_rectangle(pc, glyph.x, glyph.y, glyph.width, lineHeight * 0.42);
        cairo_fill(pc);
        cairo_restore(pc);
    }
    g_object_unref(pageLayout);
    cairo_destroy(pc);
    g_object_unref(layout);
    cairo_destroy(cr);

    std::string pngName = face + ".png";
    std::filesystem::path fntPath = std::filesystem::path(outDir) / file;
    // Must come before the .fnt is opened, since writePng creates the directory both files share.
    page.writePng((fntPath.parent_path() / pngName).string());
    std::ostringstream out;
    out << "info face=\"" << face << "\" size=" << int(size) << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100"
        << " smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n";
    out << "common lineHeight=" << lineHeight << " base=" << baseline << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pngName << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs)
        out << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
            << " xoffset=0 yoffset=0 xadvance=" << g.advance << " page=0 chnl=15\n";
    std::ofstream fnt(fntPath, std::ios::binary);
    fnt << out.str();
    // A failed open also leaves the stream in a failed state, so this one check covers it too.
    if (!fnt) throw std::runtime_error("cannot write " + fntPath.string());
}

}  // namespace

void bakeFonts(const JsonValue& recipes, const std::string& outDir) {
    for (const auto& recipe : member(recipes, "fonts").GetArray()) bakeFont(recipe, outDir);
}

}  // namespace bake
