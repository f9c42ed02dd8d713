/*
 * A label does the text layout, and this widget wraps it, copying the label's size, reduced by a
 * fit factor, into its own content size. Each change of font, text or maximum width ends in
 * fitToText, which keeps the factor and the size in step; draw then applies the factor to the
 * label.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/base/Create.h"
#include "engine/render/Label.h"

namespace engine::ui {

TextBMFont* TextBMFont::create() { return engine::create<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    if (!widget) return nullptr;
    // Stored before the font is set, because setFntFile builds the label from text_.
    widget->text_ = text;
    widget->setFntFile(fntFile);
    return widget;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    label_ = fntFile.empty() ? nullptr : Label::createWithBMFont(fntFile, text_, TextHAlignment::Left);
    fitToText();
}

void TextBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (label_) label_->setString(text);
    fitToText();
}

void TextBMFont::setMaxWidth(float width) {
    maxWidth_ = width > 0.0f ? width : 0.0f;
    fitToText();
}

void TextBMFont::fitToText() {
    Size size = label_ ? label_->getContentSize() : Size::ZERO;
    // A text 120 x 40 with a maximum width of 90 gets the factor 0.75 and a box of 90 x 30.
    // Narrower text is never enlarged.
    fitScale_ = maxWidth_ > 0.0f && size.width > maxWidth_ ? maxWidth_ / size.width : 1.0f;
    adaptContentSize(Size(size.width * fitScale_, size.height * fitScale_));
}

void TextBMFont::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!label_) return;
    label_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label_->setScale(fitScale_);
    drawInner(label_.get(), renderer, nodeToWorld, state);
}

}  // namespace engine::ui
