#include "engine/scene/LayerColor.h"

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffscreenRenderer.h"
#include "tests/support/PixelMatchers.h"

namespace {

using engine::Color4B;
using testing_support::pixelNear;

class LayerColorTest : public testing_support::EngineFixture {};

TEST_F(LayerColorTest, FillsItsBoxWithoutFadingItsChildren) {
    testing_support::OffscreenRenderer target(40, 40);
    director()->setDesignResolutionSize(40, 40, engine::ResolutionPolicy::SHOW_ALL);
    engine::Scene* scene = runScene();

    // A transparent panel holding an opaque red box in the bottom-left quarter and a half
    // transparent white box in the top-right quarter, over a blue backdrop.
    scene->addChild(engine::LayerColor::create(Color4B(0, 0, 255, 255)));
    engine::LayerColor* panel = engine::LayerColor::create(Color4B(0, 0, 0, 0));
    scene->addChild(panel);
    panel->addChild(engine::LayerColor::create(Color4B(255, 0, 0, 255), 20, 20));
    engine::LayerColor* veil = engine::LayerColor::create(Color4B(255, 255, 255, 128), 20, 20);
    veil->setPosition(20, 20);
    panel->addChild(veil);

    engine::Renderer& renderer = target.renderer();
    renderer.beginFrame();
    scene->visit(&renderer, engine::AffineTransform::IDENTITY, engine::DrawState{});
    renderer.endFrame();
    engine::Image frame = renderer.readPixels();
    EXPECT_TRUE(pixelNear(frame, 5, 35, Color4B(255, 0, 0, 255)));      // bottom-left: red
    EXPECT_TRUE(pixelNear(frame, 35, 5, Color4B(128, 128, 255, 255)));  // top-right: blue veiled white
    EXPECT_TRUE(pixelNear(frame, 35, 35, Color4B(0, 0, 255, 255)));     // bottom-right: backdrop
}

}  // namespace
