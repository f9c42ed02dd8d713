/*
 * Looks up a button's pictures by frame name and draws the one that fits its state. Loading fills
 * three frame slots, and getShownFrame picks among them at each draw. visit settles the look of
 * the whole subtree first, dimmed, held or plain, by changing the transform or draw state it
 * passes to Widget::visit, while draw paints only the chosen picture.
 */
#include "engine/ui/Button.h"

#include "engine/base/Create.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine::ui {

Button* Button::create() { return create("", "", ""); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return engine::createWith<Button>([&](Button* button) {
        // init must come first: it creates the sprite that draw uses, and loading may set the
        // content size.
        if (!button->init()) return false;
        button->loadTextures(normal, pressed, disabled);
        return true;
    });
}

bool Button::init() {
    if (!Widget::init()) return false;
    picture_ = Sprite::create();
    setTouchEnabled(true);
    return true;
}

SpriteFrame* Button::lookUp(const std::string& frameName) {
    return frameName.empty() ? nullptr : SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& frameName) {
    normal_ = lookUp(frameName);
    // A name that finds no frame leaves the size as it was.
    if (normal_ && !hasExplicitSize()) adaptContentSize(normal_->getOriginalSize());
}

void Button::loadTexturePressed(const std::string& frameName) { pressed_ = lookUp(frameName); }

void Button::loadTextureDisabled(const std::string& frameName) { disabled_ = lookUp(frameName); }

SpriteFrame* Button::getShownFrame() const {
    if (!isEnabled() || !isBright()) return disabled_ ? disabled_.get() : normal_.get();
    if (isHighlighted() && pressed_) return pressed_.get();
    return normal_.get();
}

bool Button::showsPressedLook() const { return isHighlighted() && isEnabled() && isBright() && pressedScale_ != 1.0f; }

void Button::visit(Renderer* renderer, const AffineTransform& parentToWorld, const DrawState& parent) {
    // A disabled picture that is the same frame as the normal one would show no difference, so it
    // counts as none and the button is dimmed.
    bool ownDisabled = disabled_ && disabled_ != normal_;
    if ((!isEnabled() || !isBright()) && !ownDisabled) {
        Widget::visit(renderer, parentToWorld, parent.combine(DISABLED_OPACITY, Widget::DIMMED_COLOR));
        return;
    }
    if (!showsPressedLook()) {
        Widget::visit(renderer, parentToWorld, parent);
        return;
    }
    // Held: the whole button shrinks about its centre (in the parent's space), pictures and all.
    const Size& size = getContentSize();
    Vec2 centre = getNodeToParentTransform().apply({size.width / 2, size.height / 2});
    // Moves the centre to the origin, scales, and moves it back. With the centre at x = 100 and a
    // scale of 0.92, a point at x = 200 lands on 192, and the centre stays put.
    AffineTransform zoom =
        AffineTransform::concat(AffineTransform::translation(centre.x, centre.y),
                                AffineTransform::concat(AffineTransform{pressedScale_, 0, 0, pressedScale_, 0, 0},
                                                        AffineTransform::translation(-centre.x, -centre.y)));
    bool ownPressed = pressed_ && pressed_ != normal_;
    // The zoom applies in the parent's space, before parentToWorld. An opacity of 255 leaves the
    // fade unchanged, so only the colour darkens.
    Widget::visit(renderer, AffineTransform::concat(parentToWorld, zoom),
                  ownPressed ? parent : parent.combine(255, PRESSED_COLOR));
}

void Button::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    SpriteFrame* frame = getShownFrame();
    if (!frame) return;
    drawStretched(picture_.get(), frame, 1.0f, renderer, nodeToWorld, state);
}

}  // namespace engine::ui
