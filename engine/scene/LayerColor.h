// LayerColor: a layer filled with one colour over its content box (by default the design area).
// Its colour and opacity describe the fill only: they do not cascade to its children, so a fully
// transparent colour layer (opacity 0) is an invisible container whose children draw normally
// (and hands the renderer nothing for itself).
#pragma once

#include "engine/base/Color4B.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    friend class Creator;
    LayerColor() = default;
};

}  // namespace engine
