// Button: a widget with three pictures from the loaded sprite-frame atlases: normal, pressed
// (shown while a touch is held on it) and disabled (shown while it is disabled or not bright).
// A missing pressed or disabled picture falls back to the normal one. While held, the button and
// everything on it is drawn at the pressed scale about its centre, and darkened when it has no
// pressed picture of its own; a pressed scale of 1 turns that look off (full-screen backdrops made
// of buttons keep still). Disabled or not bright, a button without a disabled picture of its own
// draws its normal one dimmed and faded, so it never looks pressable. The content size follows the
// normal picture unless a size was set, in which case the pictures stretch to it. Buttons take
// touches from the start.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
public:
    static constexpr float DEFAULT_PRESSED_SCALE = 0.92f;
    // The colour a held button without a pressed picture multiplies into its subtree.
    static constexpr Color3B PRESSED_COLOR{205, 205, 205};
    // The opacity a disabled button without a disabled picture multiplies into its subtree.
    static constexpr std::uint8_t DISABLED_OPACITY = 170;

    static Button* create();
    // Frame names; empty pressed or disabled names fall back to the normal picture.
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "");
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& frameName);
    void loadTexturePressed(const std::string& frameName);
    void loadTextureDisabled(const std::string& frameName);

    SpriteFrame* getNormalFrame() const { return normal_.get(); }
    SpriteFrame* getPressedFrame() const { return pressed_.get(); }
    SpriteFrame* getDisabledFrame() const { return disabled_.get(); }
    // The picture drawn now (null without pictures).
    SpriteFrame* getShownFrame() const;

    void setPressedScale(float scale) { pressedScale_ = scale; }
    float getPressedScale() const { return pressedScale_; }

    // Whether the button is drawn with its held look now.
    bool showsPressedLook() const;

    void visit(Renderer* renderer, const AffineTransform& parentToWorld, const DrawState& parent) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    friend class engine::Creator;
    Button() = default;
    bool dimsWhenNotBright() const override { return false; }

private:
    // Null, with the cache's log line, for a name no atlas holds; null without a line for "".
    static SpriteFrame* lookUp(const std::string& frameName);

    RefPtr<SpriteFrame> normal_;
    RefPtr<SpriteFrame> pressed_;
    RefPtr<SpriteFrame> disabled_;
    RefPtr<Sprite> picture_;
    float pressedScale_ = DEFAULT_PRESSED_SCALE;
};

}  // namespace engine::ui
