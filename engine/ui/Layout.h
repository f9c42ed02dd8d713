// Layout: a rectangular container widget (its content size), anchored at its bottom-left corner
// by default. It may fill its rectangle with a colour, draw a background picture over it
// (stretched, or nine-sliced with cap insets) and clip its children to it. Layouts take no
// touches unless touch is enabled; a full-screen one with touch enabled swallows every touch
// that would reach the screen behind it.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    void setBackgroundColorEnabled(bool enabled) { backgroundColorEnabled_ = enabled; }
    bool isBackgroundColorEnabled() const { return backgroundColorEnabled_; }
    void setBackgroundColor(const Color3B& color) { backgroundColor_ = color; }
    const Color3B& getBackgroundColor() const { return backgroundColor_; }
    void setBackgroundColorOpacity(std::uint8_t opacity) { backgroundOpacity_ = opacity; }
    std::uint8_t getBackgroundColorOpacity() const { return backgroundOpacity_; }

    // A frame of the loaded atlases; "" removes the picture.
    void setBackgroundImage(const std::string& frameName);
    SpriteFrame* getBackgroundImage() const { return backgroundImage_.get(); }
    void setBackgroundImageScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isBackgroundImageScale9Enabled() const { return scale9_; }
    void setBackgroundImageCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& getBackgroundImageCapInsets() const { return capInsets_; }

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool isClippingChildren() const override { return clipping_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    friend class engine::Creator;
    Layout() = default;

private:
    bool backgroundColorEnabled_ = false;
    Color3B backgroundColor_ = Color3B::WHITE;
    std::uint8_t backgroundOpacity_ = 255;
    RefPtr<SpriteFrame> backgroundImage_;
    RefPtr<Sprite> picture_;
    RefPtr<Scale9Sprite> slices_;
    bool scale9_ = false;
    Rect capInsets_;
    bool clipping_ = false;
};

}  // namespace engine::ui
