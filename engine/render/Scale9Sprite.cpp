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

// The lines that cut one axis of a slice grid: the four slice boundaries and, for a trimmed
// frame, the two ends of the stored piece, each with its place in the node and its texture
// coordinate. Cells outside the stored piece are empty and are not drawn.
struct SliceAxis {
    static constexpr int kMaxLines = 6;
    float place[kMaxLines];
    float texel[kMaxLines];
    bool stored[kMaxLines];  // whether the cell from this line to the next is stored

    // `size` is the node's length, `length` the picture's; `offset` and `piece` are the stored
    // part's start in the picture (counted the texture's way) and its length, `start` and
    // `stored` where it begins and how many pixels it has in a texture `textureLength` long.
    // `reversed`: the axis runs against the texture, so position p along the picture is texture
    // position length - p.
    static SliceAxis make(float size, float length, float firstCap, float secondCap, float offset, float piece,
                          float start, float stored, bool reversed, float textureLength) {
        float places[4];
        sliceAxis(size, firstCap, secondCap, places);
        const float at[4] = {0, firstCap, length - secondCap, length};
        // Where in the node a position along the picture lies, slice by slice.
        auto placeOf = [&](float position) {
            for (int i = 0; i < 3; ++i)
                if (position <= at[i + 1] || i == 2) {
                    float span = at[i + 1] - at[i];
                    return span > 0 ? places[i] + (position - at[i]) / span * (places[i + 1] - places[i]) : places[i];
                }
            return places[3];
        };
        const float pieceFrom = reversed ? length - offset - piece : offset;
        const float pieceTo = pieceFrom + piece;
        float positions[kMaxLines] = {at[0], at[1], at[2], at[3], pieceFrom, pieceTo};
        std::sort(std::begin(positions), std::end(positions));
        SliceAxis axis;
        for (int i = 0; i < kMaxLines; ++i) {
            axis.place[i] = placeOf(positions[i]);
            const float clamped = std::clamp(positions[i], pieceFrom, pieceTo);
            const float along = (reversed ? pieceTo - clamped : clamped - pieceFrom) * (piece > 0 ? stored / piece : 0);
            axis.texel[i] = (start + along) / textureLength;
            axis.stored[i] = i + 1 < kMaxLines && positions[i] >= pieceFrom && positions[i + 1] <= pieceTo &&
                             positions[i + 1] > positions[i];
        }
        return axis;
    }
};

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
    const Size frameSize = frame_->getOriginalSize();
    Rect centre = capInsets_ == Rect::ZERO
                      ? Rect(frameSize.width / 3, frameSize.height / 3, frameSize.width / 3, frameSize.height / 3)
                      : capInsets_;
    float left = std::clamp(centre.getMinX(), 0.0f, frameSize.width);
    float right = std::clamp(frameSize.width - centre.getMaxX(), 0.0f, frameSize.width - left);
    float top = std::clamp(centre.getMinY(), 0.0f, frameSize.height);
    float bottom = std::clamp(frameSize.height - centre.getMaxY(), 0.0f, frameSize.height - top);

    const Size& size = getContentSize();
    const Rect& stored = frame_->getRect();
    // Along x the picture runs left to right as the texture does; along y (up) it runs against
    // the texture's rows. A flip turns an axis around.
    const Size& piece = frame_->getPieceSize();
    const SliceAxis xs =
        SliceAxis::make(size.width, frameSize.width, left, right, frame_->getOffset().x, piece.width, stored.getMinX(),
                        stored.size.width, flippedX_, static_cast<float>(texture->getPixelsWide()));
    const SliceAxis ys =
        SliceAxis::make(size.height, frameSize.height, bottom, top, frame_->getOffset().y, piece.height,
                        stored.getMinY(), stored.size.height, !flippedY_, static_cast<float>(texture->getPixelsHigh()));

    constexpr int kLines = SliceAxis::kMaxLines;
    const Color4B color(state.color, state.opacity);
    Vertex grid[kLines * kLines];
    for (int row = 0; row < kLines; ++row)
        for (int col = 0; col < kLines; ++col)
            grid[row * kLines + col] = {
                nodeToWorld.apply({xs.place[col], ys.place[row]}), color, {xs.texel[col], ys.texel[row]}};
    int indices[(kLines - 1) * (kLines - 1) * 6];
    int n = 0;
    for (int row = 0; row + 1 < kLines; ++row)
        for (int col = 0; col + 1 < kLines; ++col) {
            if (!xs.stored[col] || !ys.stored[row]) continue;
            int bl = row * kLines + col, br = bl + 1, tl = bl + kLines, tr = tl + 1;
            for (int i : {bl, br, tl, tl, br, tr}) indices[n++] = i;
        }
    if (n > 0) renderer->addTriangles(getGlobalZOrder(), texture, blendMode_, grid, kLines * kLines, indices, n);
}

}  // namespace engine
