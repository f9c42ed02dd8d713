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

Rect Sprite::getQuadRect() const { return frame_ ? Rect(Vec2::ZERO, frame_->getOriginalSize()) : Rect::ZERO; }

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    Texture2D* texture = getTexture();
    if (!texture || !renderer) return;
    const Rect& rect = frame_->getRect();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    float left = rect.getMinX() / tw, right = rect.getMaxX() / tw;
    float top = rect.getMinY() / th, bottom = rect.getMaxY() / th;
    if (flippedX_) std::swap(left, right);
    if (flippedY_) std::swap(top, bottom);
    const float w = rect.size.width, h = rect.size.height;
    const Color4B color(state.color, state.opacity);
    Vertex quad[4] = {{nodeToWorld.apply({0, 0}), color, {left, bottom}},
                      {nodeToWorld.apply({w, 0}), color, {right, bottom}},
                      {nodeToWorld.apply({0, h}), color, {left, top}},
                      {nodeToWorld.apply({w, h}), color, {right, top}}};
    renderer->addQuad(getGlobalZOrder(), texture, blendMode_, quad);
}

}  // namespace engine
