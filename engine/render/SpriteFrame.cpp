/*
 * Builds frames from progressively fuller descriptions and converts between three spaces: texture
 * pixels, picture units with a top-left origin, and sprite space with y up. The shorter factories
 * fill in defaults and pass on to the five-argument one, where the frame is created.
 */
#include "engine/render/SpriteFrame.h"

#include <algorithm>

#include "engine/base/Create.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                            const Size& originalSize) {
    return createWithTexture(texture, rect, offset, originalSize, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, const Vec2& offset,
                                            const Size& originalSize, const Size& pieceSize) {
    if (!texture) return nullptr;
    return engine::create<SpriteFrame>(texture, rect, offset, originalSize, pieceSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

// A flip swaps the margin on one side for the one opposite. For a 100x80 picture with a 60x40
// piece at offset (10, 5), the piece starts at (10, 35) unflipped and at (30, 5) flipped on both
// axes.
Rect SpriteFrame::getPieceInSprite(bool flippedX, bool flippedY) const {
    const float w = pieceSize_.width, h = pieceSize_.height;
    const float fromLeft = offset_.x, fromTop = offset_.y;
    const float fromRight = originalSize_.width - fromLeft - w, fromBottom = originalSize_.height - fromTop - h;
    return Rect(flippedX ? fromRight : fromLeft, flippedY ? fromTop : fromBottom, w, h);
}

SpriteFrame* SpriteFrame::createPart(const Rect& region) const {
    const float left = std::max(region.getMinX(), offset_.x);
    const float top = std::max(region.getMinY(), offset_.y);
    const float right = std::min(region.getMaxX(), offset_.x + pieceSize_.width);
    const float bottom = std::min(region.getMaxY(), offset_.y + pieceSize_.height);
    // Besides rejecting an empty overlap, this returns before the divisions below when the piece
    // has zero width or height.
    if (right <= left || bottom <= top) return nullptr;
    // Texture pixels per picture unit.
    const float kx = rect_.size.width / pieceSize_.width, ky = rect_.size.height / pieceSize_.height;
    // The overlap is measured in picture units and scaled to texture pixels. If a 60-unit piece at
    // offset 10 is stored in 30 pixels, a region from 40 to 100 overlaps it from 40 to 70, which
    // is 15 pixels starting 15 into the stored rectangle.
    const Rect stored(rect_.origin.x + (left - offset_.x) * kx, rect_.origin.y + (top - offset_.y) * ky,
                      (right - left) * kx, (bottom - top) * ky);
    // The new offset counts from the region's corner, since the region becomes the whole picture
    // of the new frame.
    return createWithTexture(texture_.get(), stored, Vec2(left - region.getMinX(), top - region.getMinY()), region.size,
                             Size(right - left, bottom - top));
}

}  // namespace engine
