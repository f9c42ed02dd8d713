/*
 * Turns the text of a .fnt file and its page pictures into a cached font. `getOrLoad` finds and
 * reads the file, `parse` fills the description by way of `splitLine`, and the page textures are
 * loaded last, from the directory of the .fnt. A font enters the cache after all its pages have
 * loaded, so a failed load is tried again on the next request. The getters then answer from the
 * maps filled during loading.
 */
#include "engine/render/BitmapFont.h"

#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// One .fnt line: a tag followed by key=value pairs.
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;

    bool has(const std::string& key) const { return values.count(key) > 0; }
    // A missing key and text that does not start with a number both read as 0, so optional fields
    // need no check by the caller.
    int number(const std::string& key) const {
        auto found = values.find(key);
        return found == values.end() ? 0 : std::atoi(found->second.c_str());
    }
    std::string text(const std::string& key) const {
        auto found = values.find(key);
        return found == values.end() ? "" : found->second;
    }
};

// For example, page id=0 file="my font.png" gives the tag page and the values id = 0 and file = my
// font.png; the quotes are dropped and the space inside them is kept.
Line splitLine(const std::string& raw) {
    Line line;
    std::size_t i = 0, n = raw.size();
    auto skipSpaces = [&] {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r')) ++i;
    };
    skipSpaces();
    while (i < n && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') line.tag += raw[i++];
    for (;;) {
        skipSpaces();
        if (i >= n) break;
        std::string key;
        while (i < n && raw[i] != '=' && raw[i] != ' ' && raw[i] != '\t') key += raw[i++];
        std::string value;
        if (i < n && raw[i] == '=') {
            ++i;
            if (i < n && raw[i] == '"') {
                ++i;
                while (i < n && raw[i] != '"') value += raw[i++];
                if (i < n) ++i;
            } else {
                while (i < n && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') value += raw[i++];
            }
        }
        // The key is empty after a stray '=', which has been stepped over already, so the loop
        // still moves on. A repeated key keeps its last value.
        if (!key.empty()) line.values[key] = value;
    }
    return line;
}

std::map<std::string, RefPtr<BitmapFont>>& fontCache() {
    static std::map<std::string, RefPtr<BitmapFont>> cache;
    return cache;
}

}  // namespace

bool BitmapFont::parse(const std::string& text, Description& out, std::string& error) {
    // Clears what an earlier parse left; after a failure `out` may still be partly filled.
    out = Description();
    bool sawCommon = false;
    std::istringstream lines(text);
    std::string raw;
    while (std::getline(lines, raw)) {
        Line line = splitLine(raw);
        if (line.tag == "common") {
            sawCommon = true;
            out.lineHeight = line.number("lineHeight");
            out.base = line.number("base");
        } else if (line.tag == "page") {
            if (line.has("id") && !line.text("file").empty()) out.pages[line.number("id")] = line.text("file");
        } else if (line.tag == "char") {
            if (!line.has("id")) continue;
            // Filled by position, so the order here must match the members of Glyph.
            Glyph glyph{line.number("x"),       line.number("y"),       line.number("width"),    line.number("height"),
                        line.number("xoffset"), line.number("yoffset"), line.number("xadvance"), line.number("page")};
            out.glyphs[static_cast<char32_t>(line.number("id"))] = glyph;
        } else if (line.tag == "kerning") {
            out.kernings[{static_cast<char32_t>(line.number("first")), static_cast<char32_t>(line.number("second"))}] =
                line.number("amount");
        }
    }
    if (!sawCommon) {
        error = "no \"common\" line";
        return false;
    }
    if (out.pages.empty()) {
        error = "no \"page\" line with an id and a file";
        return false;
    }
    return true;
}

BitmapFont* BitmapFont::getOrLoad(const std::string& fntFile) {
    auto& cache = fontCache();
    if (auto found = cache.find(fntFile); found != cache.end()) return found->second.get();

    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(fntFile);
    bool readOk = false;
    // `readOk` stays false when the lookup found nothing, so one test covers both failures.
    std::string text = fullPath.empty() ? std::string() : files.getStringFromFile(fullPath, &readOk);
    if (!readOk) {
        log("BitmapFont: cannot read font '%s'", fntFile.c_str());
        return nullptr;
    }
    RefPtr<BitmapFont> font(new BitmapFont());
    font->release();  // the RefPtr holds the only reference
    std::string error;
    if (!parse(text, font->description_, error)) {
        log("BitmapFont: font '%s' is damaged: %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    std::size_t slash = fullPath.find_last_of('/');
    // Keeps the slash: fonts/a.fnt gives fonts/, to which the page's file name is appended.
    std::string directory = slash == std::string::npos ? "" : fullPath.substr(0, slash + 1);
    for (const auto& [id, file] : font->description_.pages) {
        Texture2D* page = TextureCache::getInstance().addImage(directory + file);
        if (!page) {
            log("BitmapFont: font '%s' cannot load its page '%s'", fntFile.c_str(), file.c_str());
            return nullptr;
        }
        font->pages_[id] = page;
    }
    // Keyed by the name as requested, not by the full path, to match the lookup at the top.
    cache[fntFile] = font;
    return font.get();
}

// Drops the cache's references; a pointer from `getOrLoad` stays usable afterwards only if
// something else holds the font.
void BitmapFont::purgeCache() { fontCache().clear(); }

const BitmapFont::Glyph* BitmapFont::getGlyph(char32_t codePoint) const {
    auto found = description_.glyphs.find(codePoint);
    return found == description_.glyphs.end() ? nullptr : &found->second;
}

// The pair is ordered: an entry for A then V does not answer V then A.
int BitmapFont::getKerning(char32_t first, char32_t second) const {
    auto found = description_.kernings.find({first, second});
    return found == description_.kernings.end() ? 0 : found->second;
}

Texture2D* BitmapFont::getPage(int page) const {
    auto found = pages_.find(page);
    return found == pages_.end() ? nullptr : found->second.get();
}

}  // namespace engine
