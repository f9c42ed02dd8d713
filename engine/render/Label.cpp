/*
 * Lays out text and draws it as textured quads. The two create functions store the font and
 * alignment and then call setString, which rebuilds the layout: bitmap text becomes a list of
 * glyph quads, TrueType text a single texture with its rectangle. Both ways finish by setting the
 * content size. Drawing reuses the stored result, so a change to text or alignment has to go
 * through setString to show.
 */
#include "engine/render/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Where a line starts within its box: a line of 60 in a box of 100 starts at 20 when centred and
// at 40 when right-aligned. A line wider than the box gives a negative start for those two.
float alignedStart(TextHAlignment alignment, float box, float line) {
    switch (alignment) {
        case TextHAlignment::Center: return (box - line) * 0.5f;
        case TextHAlignment::Right: return box - line;
        case TextHAlignment::Left: break;
    }
    return 0.0f;
}

// Open TrueType fonts by file and size, kept until the program ends.
class OpenFonts {
public:
    ~OpenFonts() {
        // Fonts are closed before TTF_Quit, because SDL_ttf must still be running when they are
        // freed.
        for (auto& entry : fonts_) TTF_CloseFont(entry.second);
        if (initialised_) TTF_Quit();
    }
    TTF_Font* get(const std::string& fullPath, int size) {
        auto key = std::make_pair(fullPath, size);
        if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
        if (!initialised_) {
            if (TTF_Init() != 0) return nullptr;
            initialised_ = true;
        }
        TTF_Font* font = TTF_OpenFont(fullPath.c_str(), size);
        // Just fonts that opened are kept, so a failed file is tried again on the next call.
        if (font) fonts_[key] = font;
        return font;
    }

private:
    bool initialised_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

TTF_Font* openFont(const std::string& fullPath, int size) {
    // Created on first use and shared by the labels in the program, so the returned font belongs
    // to this cache and callers must not close it.
    static OpenFonts fonts;
    return fonts.get(fullPath, size);
}

}  // namespace

Label::Label() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Label::~Label() = default;

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment) {
    BitmapFont* font = BitmapFont::getOrLoad(fntFile);
    if (!font) return nullptr;
    Label* label = engine::create<Label>();
    label->fntFile_ = fntFile;
    label->font_ = font;
    label->hAlignment_ = alignment;
    // Called last, because the layout reads the font and alignment set above.
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(fontFile);
    // Rounded to the nearest whole size and at least 1: 11.5 becomes 12 and 0.2 becomes 1.
    int size = std::max(1, static_cast<int>(fontSize + 0.5f));
    if (fullPath.empty() || !openFont(fullPath, size)) {
        log("Label: cannot open TrueType font '%s' at size %d", fontFile.c_str(), size);
        return nullptr;
    }
    Label* label = engine::create<Label>();
    label->ttfFile_ = fullPath;
    // The rounded size is stored, so renderTrueType asks the cache for the very font that was
    // opened here.
    label->fontSize_ = static_cast<float>(size);
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->setString(text);
    return label;
}

void Label::setString(const std::string& text) {
    text_ = text;
    if (font_) layoutBitmap();
    else renderTrueType();
}

void Label::setAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    setString(text_);
}

// Works in two passes: the first places glyphs along each line and measures it, the second aligns
// the lines, which needs the width of the widest one.
void Label::layoutBitmap() {
    glyphs_.clear();
    // Starts with one line, so empty text still has the height of a line and the search for the
    // widest line has something to look at.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : decodeUtf8(text_)) {
        if (c == U'\n') lines.emplace_back();
        else if (c != U'\r') lines.back().push_back(c);
    }
    struct Placed {
        const BitmapFont::Glyph* glyph;
        float penX;
    };
    std::vector<std::vector<Placed>> placed(lines.size());
    std::vector<float> widths(lines.size(), 0.0f);
    int missing = 0;
    char32_t firstMissing = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float pen = 0.0f;
        char32_t previous = 0;
        for (char32_t c : lines[i]) {
            const BitmapFont::Glyph* glyph = font_->getGlyph(c);
            if (!glyph) {
                if (missing++ == 0) firstMissing = c;
                // `previous` is left alone, so kerning applies between the two glyphs that end up
                // side by side.
                continue;
            }
            // Kerning moves the pen before the glyph is placed: after an advance of 10, a kerning
            // of -1 puts the next glyph at 9.
            if (previous) pen += static_cast<float>(font_->getKerning(previous, c));
            placed[i].push_back({glyph, pen});
            pen += static_cast<float>(glyph->xAdvance);
            previous = c;
        }
        widths[i] = pen;
    }
    if (missing > 0)
        log("Label: font '%s' has no glyph for U+%04X (%d character(s) left out)", fntFile_.c_str(),
            static_cast<unsigned>(firstMissing), missing);

    const float lineHeight = static_cast<float>(font_->getLineHeight());
    const float width = *std::max_element(widths.begin(), widths.end());
    const float height = lineHeight * static_cast<float>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Y points up, so the first line is the highest: two lines of height 20 have their tops at
        // 40 and 20.
        const float lineTop = height - lineHeight * static_cast<float>(i);
        const float start = alignedStart(hAlignment_, width, widths[i]);
        for (const Placed& p : placed[i]) {
            const BitmapFont::Glyph& g = *p.glyph;
            Texture2D* page = font_->getPage(g.page);
            // A glyph without a picture, such as a space, has already moved the pen and needs no
            // quad.
            if (!page || g.width <= 0 || g.height <= 0) continue;
            const float pw = static_cast<float>(page->getPixelsWide()), ph = static_cast<float>(page->getPixelsHigh());
            // The font measures yOffset down from the line's top, while the rect needs its lower
            // edge: a top of 40, an offset of 3 and a height of 12 give y = 25.
            Rect local(start + p.penX + static_cast<float>(g.xOffset),
                       lineTop - static_cast<float>(g.yOffset) - static_cast<float>(g.height),
                       static_cast<float>(g.width), static_cast<float>(g.height));
            Rect tex(static_cast<float>(g.x) / pw, static_cast<float>(g.y) / ph, static_cast<float>(g.width) / pw,
                     static_cast<float>(g.height) / ph);
            glyphs_.push_back({page, local, tex});
        }
    }
    setContentSize({width, height});
}

void Label::renderTrueType() {
    // Dropped first, so that empty text or a failed render leaves no old picture behind.
    rendered_.reset();
    TTF_Font* font = openFont(ttfFile_, static_cast<int>(fontSize_));
    Size box = dimensions_;
    if (font && !text_.empty()) {
        TTF_SetFontWrappedAlign(font, hAlignment_ == TextHAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : hAlignment_ == TextHAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                             : TTF_WRAPPED_ALIGN_LEFT);
        // Rendered in white so that draw can tint it by vertex colour. A wrap width of 0 breaks
        // lines at '\n' alone.
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255},
                                                              static_cast<Uint32>(std::max(0.0f, dimensions_.width)));
        if (surface) {
            rendered_ = Texture2D::createWithImage(Image::fromSurface(surface));
            SDL_FreeSurface(surface);
        } else {
            log("Label: cannot render text '%s': %s", text_.c_str(), TTF_GetError());
        }
    }
    Size textSize =
        rendered_ ? rendered_->getContentSize() : Size(0, font ? static_cast<float>(TTF_FontLineSkip(font)) : 0);
    // Width and height fall back separately: dimensions of 200 x 0 keep the box 200 wide and make
    // it as high as the text.
    if (box.width <= 0) box.width = textSize.width;
    if (box.height <= 0) box.height = textSize.height;
    float x = alignedStart(hAlignment_, box.width, textSize.width);
    // Y points up, so Top has the largest offset: text 20 high in a box of 50 sits at 30 for Top,
    // 15 for Center and 0 for Bottom.
    float y = vAlignment_ == TextVAlignment::Top      ? box.height - textSize.height
              : vAlignment_ == TextVAlignment::Center ? (box.height - textSize.height) * 0.5f
                                                      : 0.0f;
    renderedRect_ = Rect(x, y, textSize.width, textSize.height);
    setContentSize(box);
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!renderer) return;
    const Color4B color(state.color, state.opacity);
    auto quad = [&](Texture2D* texture, const Rect& local, const Rect& tex) {
        // Corners go bottom-left, bottom-right, top-left, top-right, the order addQuad expects.
        // Texture y runs downwards, so the lower corners take the larger texture y.
        Vertex v[4] = {{nodeToWorld.apply({local.getMinX(), local.getMinY()}), color, {tex.getMinX(), tex.getMaxY()}},
                       {nodeToWorld.apply({local.getMaxX(), local.getMinY()}), color, {tex.getMaxX(), tex.getMaxY()}},
                       {nodeToWorld.apply({local.getMinX(), local.getMaxY()}), color, {tex.getMinX(), tex.getMinY()}},
                       {nodeToWorld.apply({local.getMaxX(), local.getMaxY()}), color, {tex.getMaxX(), tex.getMinY()}}};
        renderer->addQuad(getGlobalZOrder(), texture, BlendMode::Normal, v);
    };
    for (const GlyphQuad& g : glyphs_) quad(g.page, g.local, g.texCoords);
    if (rendered_) quad(rendered_.get(), renderedRect_, Rect(0, 0, 1, 1));
}

}  // namespace engine
