// Sprite: a node that draws one sprite frame (a piece of a texture) as a quad covering
// (0, 0)-(frame width, frame height) in its own space; the frame also sets the content size,
// so the anchor point (the centre unless set otherwise) places the picture. It can be flipped
// on either axis and drawn with additive blending; its displayed colour and opacity (own
// values times what its ancestors hand down) tint it. A picture or frame name that cannot be
// found logs one line: the create functions then yield null, setSpriteFrame keeps the frame
// the sprite had.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendMode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    // A sprite without a picture (draws nothing until it gets a frame).
    static Sprite* create();
    // The whole picture of an image file, loaded through the TextureCache.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // The whole picture of a texture or of an image file (through the TextureCache).
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode mode) { blendMode_ = mode; }
    BlendMode getBlendMode() const { return blendMode_; }

    // The drawn quad in the sprite's own space.
    Rect getQuadRect() const;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    friend class Creator;
    Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

private:
    static Sprite* createWith(SpriteFrame* frame);

    RefPtr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blendMode_ = BlendMode::Normal;
};

}  // namespace engine
