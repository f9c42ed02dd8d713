/*
 * Builds a button as a small node tree around the centre of its box: the glow first, so it lies
 * behind, then face_, which holds picture and caption so that both scale and sink together while
 * the glow keeps its size. The two state flags feed one refresh of the look.
 */
#include "hostui/HostButton.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "hostui/HostLabel.h"

namespace {

constexpr const char* kGlowFrame = "host_focus.png";
constexpr float kGlowMargin = 12;
constexpr float kFocusScale = 1.06f;
const engine::Color3B kCaption(255, 255, 255);
const engine::Color3B kCaptionShadow(60, 30, 20);

}  // namespace

HostButton* HostButton::create(const std::string& caption, const std::string& frame, const engine::Rect& box,
                               const std::string& fontFile, std::function<void()> action) {
    return engine::createWith<HostButton>(
        [&](HostButton* button) { return button->initButton(caption, frame, box, fontFile, std::move(action)); });
}

bool HostButton::initButton(const std::string& caption, const std::string& frame, const engine::Rect& box,
                            const std::string& fontFile, std::function<void()> action) {
    box_ = box;
    caption_ = caption;
    action_ = std::move(action);
    setPosition(engine::Vec2(box.getMidX(), box.getMidY()));

    glow_ = engine::Scale9Sprite::createWithSpriteFrameName(kGlowFrame);
    if (glow_) {
        // The margin counts on both sides: a 200 by 60 box gets a 224 by 84 glow.
        glow_->setContentSize(engine::Size(box.size.width + 2 * kGlowMargin, box.size.height + 2 * kGlowMargin));
        glow_->setVisible(false);
        addChild(glow_);
    }
    face_ = engine::Node::create();
    addChild(face_);
    if (engine::Scale9Sprite* picture = engine::Scale9Sprite::createWithSpriteFrameName(frame)) {
        picture->setContentSize(box.size);
        face_->addChild(picture);
    }
    if (HostLabel* label = HostLabel::create(caption, fontFile, box.size.height * 0.36f, kCaption, kCaptionShadow)) {
        label->setPosition(engine::Vec2(0, 3));
        face_->addChild(label);
    }
    // True even when a frame or the font was missing, so the button still runs its action.
    return true;
}

void HostButton::setFocused(bool focused) {
    focused_ = focused;
    refreshLook();
}

void HostButton::setPressed(bool pressed) {
    pressed_ = pressed;
    refreshLook();
}

void HostButton::refreshLook() {
    if (glow_) glow_->setVisible(focused_);
    // Pressed wins over focused: a 200 point wide face is drawn 212 wide with focus, 192 while
    // pressed, and 212 again on release if the focus stayed.
    face_->setScale(pressed_ ? 0.96f : focused_ ? kFocusScale : 1.0f);
    face_->setPosition(engine::Vec2(0, pressed_ ? -3.0f : 0.0f));
}

void HostButton::activate() const {
    if (action_) action_();
}
