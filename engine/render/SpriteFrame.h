// SpriteFrame: a named picture that sprites draw, stored as a piece of a texture (retained).
// An atlas may store a picture trimmed: only the rectangle of it that holds pixels, with that
// rectangle's place inside the whole picture; and a soft picture at fewer pixels than it is
// drawn with. `getRect` is the stored piece in texture pixels (origin at the texture's top-left
// corner); `getOriginalSize` is the whole picture's size, which is what sprites take as their
// size; `getOffset` and `getPieceSize` are the stored piece's top-left corner and size inside
// the whole picture, in the picture's units. An untrimmed frame has offset zero and its
// rectangle's size for both sizes. Frames are never rotated.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // Null when `texture` is null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // A trimmed picture: `rect` in the texture holds the `pieceSize` part of an `originalSize`
    // picture whose top-left corner is at `offset` (the piece is `rect`'s size unless the picture
    // is stored at fewer pixels). Null when `texture` is null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                          const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                          const Size& originalSize, const Size& pieceSize);
    // The whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    const Size& getPieceSize() const { return pieceSize_; }
    bool isTrimmed() const { return offset_ != Vec2::ZERO || originalSize_ != rect_.size || pieceSize_ != rect_.size; }

    // Where the stored piece lies in a sprite of the original size: x right, y up from the
    // sprite's bottom-left corner, mirrored as the sprite is flipped.
    Rect getPieceInSprite(bool flippedX, bool flippedY) const;
    // The frame of the part `region` of the whole picture (top-left origin): a picture of
    // `region`'s size, trimmed to what of it is stored. Null when nothing of it is stored.
    SpriteFrame* createPart(const Rect& region) const;

private:
    friend class Creator;
    SpriteFrame(Texture2D* texture, const Rect& rect, const Vec2& offset, const Size& originalSize,
                const Size& pieceSize)
        : texture_(texture), rect_(rect), offset_(offset), originalSize_(originalSize), pieceSize_(pieceSize) {}

    RefPtr<Texture2D> texture_;
    Rect rect_;
    Vec2 offset_;
    Size originalSize_;
    Size pieceSize_;
};

}  // namespace engine
