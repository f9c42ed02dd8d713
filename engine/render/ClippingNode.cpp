/*
 * Cuts what a node and its children draw to the shape of a stencil node. On a visit the stencil's
 * rectangle is measured in its own space, carried to the world through both nodes' transforms and
 * turned into a ClipRegion, which stays on the renderer's clip stack while the subtree is drawn.
 * The stencil is not added as a child, so entering, leaving and cleanup are passed on to it by
 * hand.
 */
#include "engine/render/ClippingNode.h"

#include <utility>

#include "engine/base/Create.h"
#include "engine/render/ClipRegion.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

ClippingNode* ClippingNode::create() { return engine::create<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    node->setStencil(stencil);
    return node;
}

// The old stencil leaves before the pointer is replaced, because dropping the reference may
// destroy it. A new one enters at once if this node is running, and otherwise waits for onEnter.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

ClipRegion ClippingNode::stencilRegion(const AffineTransform& nodeToWorld) const {
    Rect shape(Vec2::ZERO, stencil_->getContentSize());
    if (auto* sprite = dynamic_cast<const Sprite*>(stencil_.get())) {
        shape = sprite->getQuadRect();
        if (alphaThreshold_ < 1.0f && sprite->getTexture()) {
            const SpriteFrame* frame = sprite->getSpriteFrame();
            const Rect& stored = frame->getRect();
            const Size& whole = frame->getOriginalSize();
            Rect opaque = sprite->getTexture()->getOpaqueBounds(stored, alphaThreshold_);
            // Texture pixels (top-left origin) to the whole picture, then to the quad's space
            // (y up), honouring flips.
            const float kx = frame->getPieceSize().width / stored.size.width;
            const float ky = frame->getPieceSize().height / stored.size.height;
            const float width = opaque.size.width * kx, height = opaque.size.height * ky;
            // With a scale of 1, a stored rect at (10, 20), opaque bounds at (15, 22) sized 30x30
            // and an offset of (2, 3), left is 7 and top is 5. In a 64x64 picture that leaves
            // right 27 and bottom 29, so the shape starts at (7, 29), or at (27, 29) when flipped
            // in x.
            float left = (opaque.getMinX() - stored.getMinX()) * kx + frame->getOffset().x;
            float top = (opaque.getMinY() - stored.getMinY()) * ky + frame->getOffset().y;
            float right = whole.width - left - width, bottom = whole.height - top - height;
            if (sprite->isFlippedX()) std::swap(left, right);
            if (sprite->isFlippedY()) std::swap(top, bottom);
            shape = opaque.size == Size::ZERO ? Rect::ZERO : Rect(left, bottom, width, height);
        }
    }
    bool covers = stencil_->isVisible() && shape.size.width > 0 && shape.size.height > 0;
    if (!covers) return inverted_ ? ClipRegion::everything() : ClipRegion::nothing();
    const AffineTransform toWorld = AffineTransform::concat(nodeToWorld, stencil_->getNodeToParentTransform());
    const Vec2 corners[4] = {
        toWorld.apply({shape.getMinX(), shape.getMinY()}), toWorld.apply({shape.getMaxX(), shape.getMinY()}),
        toWorld.apply({shape.getMaxX(), shape.getMaxY()}), toWorld.apply({shape.getMinX(), shape.getMaxY()})};
    return inverted_ ? ClipRegion::outsideQuad(corners) : ClipRegion::insideQuad(corners);
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentToWorld, const DrawState& parent) {
    if (!isVisible() || !stencil_ || !renderer) {
        Node::visit(renderer, parentToWorld, parent);
        return;
    }
    // Pushed before and popped after the whole subtree, so clipping nodes inside it intersect with
    // this region and siblings drawn later are not cut by it.
    renderer->pushClip(stencilRegion(AffineTransform::concat(parentToWorld, getNodeToParentTransform())));
    Node::visit(renderer, parentToWorld, parent);
    renderer->popClip();
}

}  // namespace engine
