// The headless runner's preferred path: SDL's "offscreen" video driver with the GL renderer
// (run without SDL_VIDEODRIVER). Tint, opacity, additive blending, rotation, clipping and
// read-back must come out as on the software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/ClippingNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/support/PixelMatchers.h"

using engine::Color4B;
using engine::Director;
using engine::Image;
using engine::Sprite;
using testing_support::pixelNear;

namespace {

engine::Texture2D* solid(Color4B color, int w, int h) { return engine::Texture2D::createWithImage(Image(w, h, color)); }

TEST(HeadlessGlTest, OffscreenGlRendererDrawsLikeTheSoftwareOne) {
    if (std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "SDL_VIDEODRIVER is set; the offscreen driver is not chosen";
    Director* director = Director::getInstance();
    engine::HeadlessRunner runner({40, 40});
    ASSERT_TRUE(runner.isOpen());
    // The driver in use can only be asked for once the runner is open.
    if (runner.getVideoDriver() != "offscreen") GTEST_SKIP() << "SDL has no offscreen driver here";
    EXPECT_FALSE(runner.getRenderer()->isSoftware());
    // The design size equals the frame size, so one scene point is one pixel.
    director->setDesignResolutionSize(40, 40, engine::ResolutionPolicy::SHOW_ALL);

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({255, 0, 0, 255}));
    // The picture is white so that the tint alone decides the colour.
    Sprite* tinted = Sprite::createWithTexture(solid({255, 255, 255, 255}, 20, 20));
    tinted->setAnchorPoint({0, 0});
    tinted->setColor({0, 0, 255});
    tinted->setOpacity(128);
    scene->addChild(tinted);  // bottom-left: blue at half opacity over red
    Sprite* glow = Sprite::createWithTexture(solid({0, 255, 0, 255}, 20, 20));
    glow->setAnchorPoint({0, 0});
    glow->setPosition(20, 0);
    glow->setBlendMode(engine::BlendMode::Additive);
    scene->addChild(glow);  // bottom-right: red + green
    // The black quadrant starts at the picture's top-left, so a quarter turn clockwise can be told
    // from no turn and from one the other way.
    Image quadrants(10, 10, {255, 255, 255, 255});
    quadrants.fillRect(0, 0, 5, 5, {0, 0, 0, 255});
    Sprite* turned = Sprite::createWithTexture(engine::Texture2D::createWithImage(quadrants));
    turned->setPosition(10, 30);
    turned->setScale(2);
    turned->setRotation(90);
    scene->addChild(turned);  // top-left: the black quadrant moves to the top-right
    engine::ClippingNode* clipper = engine::ClippingNode::create();
    // Inverted, the clipper draws its child only where the stencil does not cover it.
    clipper->setInverted(true);
    Sprite* cover = Sprite::createWithTexture(solid({255, 255, 255, 255}, 20, 20));
    cover->setPosition(30, 30);
    clipper->addChild(cover);
    Sprite* stencil = Sprite::createWithTexture(solid({0, 0, 0, 255}, 10, 10));
    stencil->setPosition(30, 30);
    clipper->setStencil(stencil);
    scene->addChild(clipper);  // top-right: white with a 10 x 10 hole showing red
    director->runWithScene(scene);

    // The step has to come before the read-back, as it draws the scene.
    runner.step();
    Image frame = runner.readFrame();
    ASSERT_EQ(frame.getWidth(), 40);
    // Frame rows count down from the top while scene y counts up, so row 30 lies in the bottom
    // half. Opacity 128 / 255 is about 0.502, which gives blue 128 and leaves red 127.
    EXPECT_TRUE(pixelNear(frame, 10, 30, {128, 0, 127, 255}));
    // Adding green to the red keeps both at full strength; ordinary blending would have left plain
    // green.
    EXPECT_TRUE(pixelNear(frame, 30, 30, {255, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(frame, 14, 6, {0, 0, 0, 255}));
    // This spot would be black if the sprite had not turned.
    EXPECT_TRUE(pixelNear(frame, 6, 6, {255, 255, 255, 255}));
    // The stencil spans 25 to 35 on both scene axes, so this pixel is inside it, and the next one,
    // near the corner, is covered by white alone.
    EXPECT_TRUE(pixelNear(frame, 30, 10, {255, 0, 0, 255})) << "the hole";
    EXPECT_TRUE(pixelNear(frame, 22, 2, {255, 255, 255, 255}));
    // The Director is shared by the whole process, so the scene is dropped here while the runner
    // still exists.
    director->reset();
}

}  // namespace
