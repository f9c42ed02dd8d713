/*
 * Draws a string as one engine label, with a second label of the same text as its shadow when a
 * shadow colour is given; setString keeps the two alike.
 */
#include "hostui/HostLabel.h"

#include "engine/base/Create.h"
#include "engine/render/Label.h"

using engine::Label;

HostLabel* HostLabel::create(const std::string& text, const std::string& fontFile, float size,
                             const engine::Color3B& colour, std::optional<engine::Color3B> shadow, float wrapWidth) {
    return engine::createWith<HostLabel>(
        [&](HostLabel* label) { return label->initLabel(text, fontFile, size, colour, shadow, wrapWidth); });
}

bool HostLabel::initLabel(const std::string& text, const std::string& fontFile, float size,
                          const engine::Color3B& colour, std::optional<engine::Color3B> shadow, float wrapWidth) {
    const engine::Size box = wrapWidth > 0 ? engine::Size(wrapWidth, 0) : engine::Size::ZERO;
    // Both labels come from the same settings, so the shadow has the text's exact shape and line
    // breaks. An empty text becomes a space.
    auto make = [&]() {
        return Label::createWithTTF(text.empty() ? " " : text, fontFile, size, box, engine::TextHAlignment::Center,
                                    engine::TextVAlignment::Center);
    };
    text_ = make();
    if (!text_) return false;
    if (shadow) {
        shadow_ = make();
        if (!shadow_) return false;
        shadow_->setColor(*shadow);
        shadow_->setOpacity(170);
        shadow_->setPosition(engine::Vec2(0, -2.5f));
        // Added before text_, so that the text is drawn over its shadow.
        addChild(shadow_);
    }
    text_->setColor(colour);
    addChild(text_);
    return true;
}

void HostLabel::setString(const std::string& text) {
    const std::string shown = text.empty() ? " " : text;
    // HostDialog sets its field's text every frame; this skips the work when nothing changed.
    if (text_->getString() == shown) return;
    text_->setString(shown);
    if (shadow_) shadow_->setString(shown);
}

const std::string& HostLabel::getString() const { return text_->getString(); }

// HostDialog divides by this width to fit a long title.
float HostLabel::getTextWidth() const { return text_->getContentSize().width; }
