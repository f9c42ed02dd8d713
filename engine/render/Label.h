// Label: a node that shows text, either in a bitmap font (an AngelCode .fnt with its page
// pictures, one quad per glyph) or in a TrueType font rendered by SDL_ttf into one texture.
// The content size is the laid-out text's box (or the fixed dimensions of a TrueType label
// when given), so the anchor point (the centre unless set) places the text; lines are
// separated by '\n' and each is aligned within the box. The glyphs are white in the font's
// pictures and tinted by the displayed colour and opacity. Text is UTF-8. Characters a bitmap
// font lacks are left out with one log line per setString; a font that cannot be loaded makes
// create yield null.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine {

class BitmapFont;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::Left);
    // `fontSize` in points; zero `dimensions` size the label to its text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return hAlignment_; }
    // Bitmap labels: the font in use, "" for TrueType labels.
    const std::string& getBMFontFilePath() const { return fntFile_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    friend class Creator;
    Label();
    // Out of line, where BitmapFont is complete, so includers need not know the font type.
    ~Label() override;

private:
    struct GlyphQuad {
        Texture2D* page;
        Rect local;      // in the label's space, y up
        Rect texCoords;  // 0..1, top-left origin
    };
    void layoutBitmap();
    void renderTrueType();

    std::string text_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;

    // Bitmap font
    std::string fntFile_;
    RefPtr<BitmapFont> font_;
    std::vector<GlyphQuad> glyphs_;

    // TrueType font
    std::string ttfFile_;
    float fontSize_ = 0;
    Size dimensions_;
    RefPtr<Texture2D> rendered_;
    Rect renderedRect_;
};

}  // namespace engine
