// Scale9Sprite: a sprite frame stretched to the node's content size in nine slices, so that
// its corners keep their size, its edges stretch along one axis and its centre along both.
// The cap insets are the centre slice as a rectangle in the frame's pixels (top-left origin);
// a zero rectangle means the middle third on each axis. When the content size is smaller than
// the two caps of an axis, both caps shrink in proportion. The content size starts as the
// frame's size and the anchor point the centre. Colour, opacity, flips and the blend mode
// apply to all nine slices.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendMode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // Null, with a log line, when the frame or the image cannot be found.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect::ZERO);

    // Keeps the content size unless the sprite had no frame yet.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendMode(BlendMode mode) { blendMode_ = mode; }
    BlendMode getBlendMode() const { return blendMode_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    friend class Creator;
    Scale9Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

private:
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blendMode_ = BlendMode::Normal;
};

}  // namespace engine
