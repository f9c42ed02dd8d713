// TextBMFont: a text widget in a bitmap font (an AngelCode text .fnt file). Its content size is
// the laid-out text's box, so the anchor point places the text. Without a usable font the text
// is kept but nothing is drawn (the font loader logs the file). With a maximum width, a text
// laid out wider than it is drawn shrunk evenly to that width (the content size shrinks with
// it), so a field sized for a few digits still holds the largest number.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BitmapFont.h"  // Label holds one; its destructor needs the whole type
#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The widest the text is drawn, in the widget's own units; 0 (the default) for no limit.
    void setMaxWidth(float width);
    float getMaxWidth() const { return maxWidth_; }
    // The factor the text is drawn at to stay within the maximum width (1 when it fits).
    float getFitScale() const { return fitScale_; }
    // The label that draws the text; null without a usable font.
    Label* getLabel() const { return label_.get(); }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    friend class engine::Creator;
    TextBMFont() = default;

private:
    void fitToText();

    std::string fntFile_;
    std::string text_;
    RefPtr<Label> label_;
    float maxWidth_ = 0.0f;
    float fitScale_ = 1.0f;
};

}  // namespace engine::ui
