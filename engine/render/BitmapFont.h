// BitmapFont: a font drawn from pictures, read from an AngelCode text .fnt file ("info",
// "common", "page", "chars", "char" and optional "kerning" lines of key=value pairs, values
// optionally quoted) with its page pictures beside the .fnt. Glyphs are keyed by Unicode code
// point. Loaded fonts are cached by path. A file that cannot be read, lacks its "common" line,
// names no page, or whose page picture cannot be loaded logs one line and yields null; a
// "char" line without an id is skipped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class BitmapFont : public Ref {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the page, pixels, top-left origin
        int xOffset = 0, yOffset = 0;             // from the pen position (top of the line) to the glyph
        int xAdvance = 0;
        int page = 0;
    };
    // What the .fnt text says, before any picture is loaded.
    struct Description {
        int lineHeight = 0;
        int base = 0;
        std::map<int, std::string> pages;  // page id -> file name
        std::map<char32_t, Glyph> glyphs;
        std::map<std::pair<char32_t, char32_t>, int> kernings;
    };

    // Parses .fnt text; false with `error` set when it is not a usable font description.
    static bool parse(const std::string& text, Description& out, std::string& error);

    // The cached font for `fntFile` (found through FileUtils), loading it on first use.
    static BitmapFont* getOrLoad(const std::string& fntFile);
    static void purgeCache();

    int getLineHeight() const { return description_.lineHeight; }
    int getBase() const { return description_.base; }
    // Null for a character the font lacks.
    const Glyph* getGlyph(char32_t codePoint) const;
    int getKerning(char32_t first, char32_t second) const;
    // Null for a page the font does not have.
    Texture2D* getPage(int page) const;

private:
    BitmapFont() = default;

    Description description_;
    std::map<int, RefPtr<Texture2D>> pages_;
};

}  // namespace engine
