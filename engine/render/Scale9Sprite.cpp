#include "engine/render/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Positions of the four slice boundaries along one axis: 0, first cap, size - second cap, size.
void sliceAxis(float size, float firstCap, float secondCap, float (&out)[4]) {
    float caps = firstCap + secondCap;
    float shrink = caps > size && caps > 0 ? size / caps : 1.0f;
    out[0] = 0;
    out[1] = firstCap * shrink;
    out[2] = size - secondCap * shrink;
    out[3] = size;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return engine::create<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    Scale9Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    sprite->setCapInsets(capInsets);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName), capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrame::createWithTexture(TextureCache::getInstance().addImage(filename)),
                                 capInsets);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    bool first = !frame_;
    frame_ = frame;
    if (first) setContentSize(frame->getOriginalSize());
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    Texture2D* texture = frame_ ? frame_->getTexture() : nullptr;
    if (!texture || !renderer) return;
    const Rect& frame = frame_->getRect();
    const Size frameSize = frame.size;
    Rect centre = capInsets_ == Rect::ZERO
                      ? Rect(frameSize.width / 3, frameSize.height / 3, frameSize.width / 3, frameSize.height / 3)
                      : capInsets_;
    float left = std::clamp(centre.getMinX(), 0.0f, frameSize.width);
    float right = std::clamp(frameSize.width - centre.getMaxX(), 0.0f, frameSize.width - left);
    float top = std::clamp(centre.getMinY(), 0.0f, frameSize.height);
    float bottom = std::clamp(frameSize.height - centre.getMaxY(), 0.0f, frameSize.height - top);

    const Size& size = getContentSize();
    float xs[4], ys[4];
    sliceAxis(size.width, left, right, xs);
    sliceAxis(size.height, bottom, top, ys);  // y up: the bottom cap comes first
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    float us[4] = {frame.getMinX(), frame.getMinX() + left, frame.getMaxX() - right, frame.getMaxX()};
    float vs[4] = {frame.getMaxY(), frame.getMaxY() - bottom, frame.getMinY() + top, frame.getMinY()};
    for (float& u : us) u /= tw;
    for (float& v : vs) v /= th;
    if (flippedX_) std::reverse(std::begin(us), std::end(us));
    if (flippedY_) std::reverse(std::begin(vs), std::end(vs));

    const Color4B color(state.color, state.opacity);
    Vertex grid[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            grid[row * 4 + col] = {nodeToWorld.apply({xs[col], ys[row]}), color, {us[col], vs[row]}};
    int indices[54];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            int bl = row * 4 + col, br = bl + 1, tl = bl + 4, tr = tl + 1;
            for (int i : {bl, br, tl, tl, br, tr}) indices[n++] = i;
        }
    renderer->addTriangles(getGlobalZOrder(), texture, blendMode_, grid, 16, indices, 54);
}

}  // namespace engine
