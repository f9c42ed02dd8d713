// TextAtlas: a text widget drawn from a character map, an image cut into equal cells read row by
// row, the first cell showing the map's first character and each next cell the next character
// code. Each character takes one cell's width; the content size is the text's box. Characters
// outside the map are left out with one log line per setString; a map that cannot be loaded
// draws nothing (the texture cache logs the file).
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    // Cells of itemWidth x itemHeight pixels; `startCharMap` is the first cell's character.
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             char startCharMap);

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     char startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    friend class engine::Creator;
    TextAtlas() = default;

private:
    void layoutGlyphs();

    std::string text_;
    RefPtr<Texture2D> map_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    unsigned char startChar_ = 0;
    std::vector<RefPtr<Sprite>> glyphs_;
};

}  // namespace engine::ui
