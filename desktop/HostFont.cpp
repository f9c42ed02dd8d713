/*
 * Asks fontconfig for a font file in up to three tries, from the most demanding to the plainest.
 * Each try pairs a query with sample characters, because fontconfig answers with its nearest font
 * even when that font lacks the script. The library is loaded and shut down within one call, so
 * the result is a copy of the path.
 */
#include "desktop/HostFont.h"

#include <fontconfig/fontconfig.h>

#include "engine/base/Log.h"

namespace {

// The best match for `query` that covers every character of `needs`, or "".
std::string match(FcConfig* config, const char* query, const std::u32string& needs) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
    if (!pattern) return "";
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) return "";
    std::string path;
    FcChar8* file = nullptr;
    FcCharSet* characters = nullptr;
    // Both results point into the font pattern, so the path is copied before the pattern is
    // destroyed.
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch) {
        bool covers = true;
        // One missing character rejects the font: a font with U+4E2D but not U+8A2D fails the
        // first choice but would pass the second.
        for (char32_t c : needs) covers = covers && FcCharSetHasChar(characters, c);
        if (covers) path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(font);
    return path;
}

}  // namespace

std::string HostFont::find() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        engine::log("HostFont: fontconfig cannot load its configuration; the host's dialogs show no text");
        return "";
    }
    struct Choice {
        const char* query;
        std::u32string needs;
    };
    const Choice choices[] = {
        {"sans-serif:lang=zh-tw", U"A\u4E2D\u8A2D"},  // Latin, a shared and a Traditional-only character
        {"sans-serif:lang=zh-cn", U"A\u4E2D"},
        {"sans-serif", U"A"},
    };
    std::string path;
    for (const Choice& choice : choices) {
        path = match(config, choice.query, choice.needs);
        if (!path.empty()) break;
    }
    FcConfigDestroy(config);
    // Nothing else in the program uses fontconfig: its caches go now rather than at exit.
    FcFini();
    if (path.empty()) engine::log("HostFont: fontconfig knows no sans-serif font; the host's dialogs show no text");
    return path;
}
