// SpriteFrame: a named piece of a texture that sprites draw: the texture (retained) and the
// piece's rectangle in texture pixels with its origin at the texture's top-left corner.
// Frames are neither rotated nor trimmed, so the frame's size is the picture's size.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // Null when `texture` is null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // The whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    Size getOriginalSize() const { return rect_.size; }

private:
    friend class Creator;
    SpriteFrame(Texture2D* texture, const Rect& rect) : texture_(texture), rect_(rect) {}

    RefPtr<Texture2D> texture_;
    Rect rect_;
};

}  // namespace engine
