/*
 * Fills a content box with one colour by handing the renderer a single quad. The create overloads
 * and init all end in the sized initWithColor, which stores the fill as the node's ordinary colour
 * and opacity, so setColor and setOpacity change it later.
 */
#include "engine/scene/LayerColor.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create() { return engine::create<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    return engine::createWith<LayerColor>([&color](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return engine::createWith<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the content size to the whole design area.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (renderer == nullptr || state.opacity == 0) return;
    const Size& size = getContentSize();
    const Color4B fill(state.color, state.opacity);
    // Corners run bottom-left, bottom-right, top-left, top-right, already in world space. The
    // second texture coordinate is 1 at the bottom and 0 at the top, opposite to the node's y
    // axis.
    const Vertex quad[4] = {{nodeToWorld.apply({0, 0}), fill, {0, 1}},
                            {nodeToWorld.apply({size.width, 0}), fill, {1, 1}},
                            {nodeToWorld.apply({0, size.height}), fill, {0, 0}},
                            {nodeToWorld.apply({size.width, size.height}), fill, {1, 0}}};
    renderer->addQuad(getGlobalZOrder(), nullptr, BlendMode::Normal, quad);
}

}  // namespace engine
