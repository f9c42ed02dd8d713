// TextBMFont: a text widget in a bitmap font (an AngelCode text .fnt file). Its content size is
// the laid-out text's box, so the anchor point places the text. Without a usable font the text
// is kept but nothing is drawn (the font loader logs the file).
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
};

}  // namespace engine::ui
