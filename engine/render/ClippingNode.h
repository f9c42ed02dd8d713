// ClippingNode: draws its children only inside its stencil's shape, or, inverted, only outside
// it. The stencil is a node that is not drawn; it is placed in the clipping node's space (its
// position, anchor, scale and rotation count) and enters and leaves the running tree with the
// clipping node, so its actions run.
//
// Limits (clipping is done on the geometry, see ClipRegion, so it works on every renderer):
// the shape is the stencil node's own rectangle, transformed; the stencil's children do not
// add to it. For a Sprite stencil that rectangle is its picture's quad; with an alpha
// threshold below 1 it shrinks to the bounding box of the picture's pixels whose alpha is
// above the threshold (shapes that are not rectangles clip to their bounding box). With the
// default threshold of 1 the whole rectangle counts, as for any other stencil node.
// Without a stencil the children are drawn unclipped; an invisible stencil covers nothing.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class ClipRegion;

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // 0..1; pixels of a sprite stencil count when their alpha is above it.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void visit(Renderer* renderer, const AffineTransform& parentToWorld, const DrawState& parent) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    friend class Creator;
    ClippingNode() = default;

private:
    ClipRegion stencilRegion(const AffineTransform& nodeToWorld) const;

    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

}  // namespace engine
