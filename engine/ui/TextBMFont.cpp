#include "engine/ui/TextBMFont.h"

#include "engine/base/Create.h"
#include "engine/render/Label.h"

namespace engine::ui {

TextBMFont* TextBMFont::create() { return engine::create<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    if (!widget) return nullptr;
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

void TextBMFont::fitToText() {
    adaptContentSize(label_ ? label_->getContentSize() : Size::ZERO);
}

void TextBMFont::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!label_) return;
    label_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    drawInner(label_.get(), renderer, nodeToWorld, state);
}

}  // namespace engine::ui
