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
            const Rect& frame = sprite->getSpriteFrame()->getRect();
            Rect opaque = sprite->getTexture()->getOpaqueBounds(frame, alphaThreshold_);
            // Texture pixels (top-left origin) to the quad's space (y up), honouring flips.
            float left = opaque.getMinX() - frame.getMinX(), right = frame.getMaxX() - opaque.getMaxX();
            float top = opaque.getMinY() - frame.getMinY(), bottom = frame.getMaxY() - opaque.getMaxY();
            if (sprite->isFlippedX()) std::swap(left, right);
            if (sprite->isFlippedY()) std::swap(top, bottom);
            shape = opaque.size == Size::ZERO
                        ? Rect::ZERO
                        : Rect(left, bottom, frame.size.width - left - right, frame.size.height - top - bottom);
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
    renderer->pushClip(stencilRegion(AffineTransform::concat(parentToWorld, getNodeToParentTransform())));
    Node::visit(renderer, parentToWorld, parent);
    renderer->popClip();
}

}  // namespace engine
