/*
 * Turns textures, files and frame names into a single SpriteFrame held by the sprite, and draws
 * that frame as one quad. The factories and setters end in setSpriteFrame(SpriteFrame*), which
 * keeps the frame and the content size in step. At draw time the frame supplies both the texture
 * rectangle and the place of the stored piece, and the node's transform carries the corners into
 * world space.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::createWith(SpriteFrame* frame) {
    Sprite* sprite = engine::create<Sprite>();
    if (frame) sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::create() { return createWith(nullptr); }

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture);
    return frame ? createWith(frame) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) { return frame ? createWith(frame) : nullptr; }

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

// Null is ignored rather than clearing the picture, which is how a failed lookup in the other
// setters leaves the sprite as it was.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

void Sprite::setTexture(Texture2D* texture) { setSpriteFrame(SpriteFrame::createWithTexture(texture)); }

void Sprite::setTexture(const std::string& filename) { setTexture(TextureCache::getInstance().addImage(filename)); }

// For a trimmed frame this is the whole picture's rectangle, larger than the piece that draw
// covers.
Rect Sprite::getQuadRect() const { return frame_ ? Rect(Vec2::ZERO, frame_->getOriginalSize()) : Rect::ZERO; }

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    Texture2D* texture = getTexture();
    // getTexture is null when there is no frame, so this test also guards the uses of frame_
    // below.
    if (!texture || !renderer) return;
    const Rect& rect = frame_->getRect();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    // Texture coordinates are fractions of the texture: a 64-pixel piece at x 128 in a 1024-pixel
    // texture runs from 0.125 to 0.1875.
    float left = rect.getMinX() / tw, right = rect.getMaxX() / tw;
    float top = rect.getMinY() / th, bottom = rect.getMaxY() / th;
    // Swapping coordinates mirrors the pixels inside the quad; getPieceInSprite mirrors the quad's
    // place, and a trimmed frame needs both.
    if (flippedX_) std::swap(left, right);
    if (flippedY_) std::swap(top, bottom);
    // A trimmed frame stores only part of the picture: its quad covers that part alone.
    const Rect piece = frame_->getPieceInSprite(flippedX_, flippedY_);
    const float x0 = piece.getMinX(), x1 = piece.getMaxX(), y0 = piece.getMinY(), y1 = piece.getMaxY();
    const Color4B color(state.color, state.opacity);
    // Corners go bottom-left, bottom-right, top-left, top-right, the order
    // SoftwareCut::allUprightQuads expects. Sprite y points up and texture y down, so y0 takes the
    // bottom coordinate.
    Vertex quad[4] = {{nodeToWorld.apply({x0, y0}), color, {left, bottom}},
                      {nodeToWorld.apply({x1, y0}), color, {right, bottom}},
                      {nodeToWorld.apply({x0, y1}), color, {left, top}},
                      {nodeToWorld.apply({x1, y1}), color, {right, top}}};
    renderer->addQuad(getGlobalZOrder(), texture, blendMode_, quad);
}

}  // namespace engine
