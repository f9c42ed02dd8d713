/*
 * Text is turned into a row of sprites, one for each character found in the map, and draw only
 * replays that row. layoutGlyphs rebuilds the whole row and the content size whenever the text or
 * the map changes. It divides by the cell size, so setProperty drops the map when that size is not
 * positive, and a null map means an empty row of zero size.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

TextAtlas* TextAtlas::create() { return engine::create<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             char startCharMap) {
    TextAtlas* atlas = create();
    if (atlas) atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return atlas;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            char startCharMap) {
    text_ = text;
    map_ = charMapFile.empty() ? nullptr : TextureCache::getInstance().addImage(charMapFile);
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    // Kept unsigned, like the characters in layoutGlyphs, so codes above 127 do not turn negative
    // where char is signed.
    startChar_ = static_cast<unsigned char>(startCharMap);
    if (map_ && (itemWidth <= 0 || itemHeight <= 0)) {
        log("TextAtlas: \"%s\" needs cells of a positive size, not %d x %d", charMapFile.c_str(), itemWidth,
            itemHeight);
        map_ = nullptr;
    }
    layoutGlyphs();
}

void TextAtlas::setString(const std::string& text) {
    // The same text again costs no rebuild and repeats no log line.
    if (text == text_) return;
    text_ = text;
    layoutGlyphs();
}

void TextAtlas::layoutGlyphs() {
    glyphs_.clear();
    if (!map_) {
        adaptContentSize(Size::ZERO);
        return;
    }
    // Whole cells only: a leftover strip at the right or bottom of the image is not counted.
    int columns = map_->getPixelsWide() / itemWidth_;
    int rows = map_->getPixelsHigh() / itemHeight_;
    int cells = columns * rows;
    bool missing = false;
    float x = 0.0f;
    for (char c : text_) {
        // The text is read byte by byte, so a multi-byte UTF-8 character is looked up as several
        // separate codes.
        int index = static_cast<unsigned char>(c) - startChar_;
        if (index < 0 || index >= cells) {
            missing = true;
            // Skipped before x moves on, so a left-out character leaves no gap.
            continue;
        }
        // Index 13 in a map of 10 columns with 16 x 20 cells is column 3 of row 1, so its cell
        // starts at (48, 20).
        Rect cell(static_cast<float>(index % columns * itemWidth_), static_cast<float>(index / columns * itemHeight_),
                  static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        RefPtr<Sprite> glyph(Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(map_.get(), cell)));
        glyph->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        glyph->setPosition(x, 0.0f);
        glyphs_.push_back(glyph);
        x += static_cast<float>(itemWidth_);
    }
    if (missing) log("TextAtlas: \"%s\" has characters outside its map; they are left out", text_.c_str());
    // Applied without asking hasExplicitSize, so the box follows the text even after a size was
    // set. Empty text still has the height of one cell.
    adaptContentSize(Size(x, static_cast<float>(itemHeight_)));
}

void TextAtlas::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    for (const RefPtr<Sprite>& glyph : glyphs_) drawInner(glyph.get(), renderer, nodeToWorld, state);
}

}  // namespace engine::ui
