/*
 * Draws small scenes of plain colours without a display and checks the pixels read back. The
 * runner supplies the renderer and the frame, while the scene lives in the Director, a singleton
 * that outlasts the runner, so the fixture resets it after each test. The usual order is to
 * construct a runner, run a scene, step one or more frames and then read the picture. Stepping
 * also delivers finished background loads and requested screenshots, so the tests of those look at
 * results after step().
 */
#include "engine/runner/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/render/ClippingNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/runner/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/PixelMatchers.h"
#include "tests/support/RenderAssets.h"

using engine::Director;
using engine::HeadlessRunner;
using engine::Image;
using engine::Sprite;
using testing_support::pixelNear;

namespace {

const engine::Color4B kWhite{255, 255, 255, 255};
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kBlack{0, 0, 0, 255};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    // Runs after the test body's runner is gone and keeps its scene from leaking into the next
    // test through the shared Director.
    ~HeadlessRunnerTest() override { Director::getInstance()->reset(); }

    // A 20 x 20 design area filled white (and beyond it), with a red 5 x 5 square in its
    // bottom-left corner.
    static void runTestScene() {
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(20, 20, engine::ResolutionPolicy::SHOW_ALL);
        engine::Scene* scene = engine::Scene::create();
        // Centred at (10, 10), the 40 x 40 sprite covers -10 to 30 both ways, so white would show
        // in the letterbox bars if drawing were not cut to the design area.
        Sprite* fill = Sprite::createWithTexture(engine::Texture2D::createWithImage(Image(40, 40, kWhite)));
        fill->setPosition(10, 10);
        scene->addChild(fill);
        Sprite* corner = Sprite::createWithTexture(engine::Texture2D::createWithImage(Image(5, 5, kRed)));
        corner->setAnchorPoint({0, 0});
        scene->addChild(corner);
        director->runWithScene(scene);
    }
};

TEST_F(HeadlessRunnerTest, UnderTestsItDrawsWithTheDummyDriversSoftwareRenderer) {
    HeadlessRunner runner({60, 40});
    ASSERT_TRUE(runner.isOpen());
    EXPECT_EQ(runner.getVideoDriver(), "dummy");
    EXPECT_TRUE(runner.getRenderer()->isSoftware());
    // The frame size is in the Director as soon as the runner is constructed; no step is needed.
    EXPECT_EQ(Director::getInstance()->getFrameSize(), engine::Size(60, 40));
}

TEST_F(HeadlessRunnerTest, DesignAreaIsLetterBoxedIntoTheFrame) {
    struct Case {
        int width, height;
        int barX, barY;        // a pixel in a bar
        int cornerX, cornerY;  // a pixel of the red corner square
    };
    // At 60 x 40 the scale is min(60 / 20, 40 / 20) = 2, so the area is 40 pixels wide with bars
    // of (60 - 40) / 2 = 10 on each side. The red square becomes 10 x 10 at columns 10 to 19 and,
    // as image rows count from the top, rows 30 to 39, which holds (12, 37).
    const Case cases[] = {
        {60, 40, 5, 20, 12, 37},  // wide: bars left and right, scale 2
        {40, 60, 20, 5, 2, 47},   // tall: bars top and bottom, scale 2
        {20, 20, -1, -1, 2, 17},  // exact fit: no bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        HeadlessRunner runner({c.width, c.height});
        runTestScene();
        runner.step();
        Image frame = runner.readFrame();
        // Stops here on a frame of the wrong width, before pixels are looked up by coordinates
        // that assume the right one.
        ASSERT_EQ(frame.getWidth(), c.width);
        EXPECT_TRUE(pixelNear(frame, c.width / 2, c.height / 2, kWhite));
        EXPECT_TRUE(pixelNear(frame, c.cornerX, c.cornerY, kRed));
        // -1 marks the case without bars.
        if (c.barX >= 0) {
            EXPECT_TRUE(pixelNear(frame, c.barX, c.barY, kBlack)) << "the white beyond the design area is cut";
            // The mirrored pixel lies in the opposite bar: (5, 20) of 60 x 40 becomes (54, 19).
            EXPECT_TRUE(pixelNear(frame, c.width - 1 - c.barX, c.height - 1 - c.barY, kBlack));
        }
        // Each case starts from a Director without the previous case's scene and resolution.
        Director::getInstance()->reset();
    }
}

TEST_F(HeadlessRunnerTest, ScreenCaptureWritesTheWholeFrameAfterItIsDrawn) {
    testing_support::TempDir dir;
    HeadlessRunner runner({60, 40});
    runTestScene();
    bool reported = false, succeeded = false;
    std::string written;
    // This only places the request; the file is written and the callback run during the step()
    // below. The callback holds the locals by reference, so they have to live until then.
    engine::Renderer::getActive()->captureScreen(
        [&](bool ok, const std::string& path) { reported = true, succeeded = ok, written = path; },
        dir.path() + "screenshot.png");
    runner.step();
    ASSERT_TRUE(reported);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(written, dir.path() + "screenshot.png");
    Image shot;
    ASSERT_TRUE(shot.loadFromFile(written));
    EXPECT_EQ(shot.getWidth(), 60);
    EXPECT_EQ(shot.getHeight(), 40);
    // Column 5 lies in the left bar, so the picture holds the whole frame and not just the design
    // area.
    EXPECT_TRUE(pixelNear(shot, 5, 20, kBlack));
    EXPECT_TRUE(pixelNear(shot, 30, 20, kWhite));
}

TEST_F(HeadlessRunnerTest, AsyncLoadsFinishOnTheNextStep) {
    testing_support::RenderAssets assets;
    assets.writeImage("image/late.png", Image(3, 3, kRed));
    HeadlessRunner runner({20, 20});
    runTestScene();
    int frameOfArrival = -1;
    // A failed load would pass null and leave the frame at -1, which fails the comparison below.
    engine::TextureCache::getInstance().addImageAsync("image/late.png", [&](engine::Texture2D* texture) {
        if (texture) frameOfArrival = static_cast<int>(Director::getInstance()->getTotalFrames());
    });
    // Read after the request and before any step, so it is the number the first stepped frame
    // sees. Three steps let a late arrival show up as a wrong frame number.
    const auto requested = static_cast<int>(Director::getInstance()->getTotalFrames());
    runner.step(3);
    EXPECT_EQ(frameOfArrival, requested) << "delivered at the start of the first frame after the request";
}

// A launch that asks for a picture in the background draws its first frame at once, as a window
// does; the picture is in by the start of the second frame.
TEST_F(HeadlessRunnerTest, TheFirstFrameAfterTheLaunchDoesNotWaitForItsBackgroundLoads) {
    testing_support::RenderAssets assets;
    assets.writeImage("image/late.png", Image(3, 3, kRed));
    // The runner is never handed this object; launch() finds the application by itself, so it has
    // to exist before that call.
    struct LoadingApplication : engine::Application {
        long arrivedInFrame = -1;
        bool onLaunch() override {
            runTestScene();
            engine::TextureCache::getInstance().addImageAsync("image/late.png", [this](engine::Texture2D* texture) {
                if (texture) arrivedInFrame = static_cast<long>(Director::getInstance()->getTotalFrames());
            });
            return true;
        }
        void onEnterBackground() override {}
        void onEnterForeground() override {}
    } application;
    HeadlessRunner runner({20, 20});
    ASSERT_TRUE(runner.launch());
    const auto launched = static_cast<long>(Director::getInstance()->getTotalFrames());
    runner.step(3);
    // The lower bound also catches a picture that never came, since -1 is below any frame count.
    EXPECT_GE(application.arrivedInFrame, launched);
    EXPECT_LE(application.arrivedInFrame, launched + 1);
}

// One process may run several headless sessions one after another: each new runner draws the
// scene that is still running, its textures uploaded again, and reads it back. The scene is the
// new-player guide's: a picture far into a big atlas stretched over the screen as a dim overlay,
// cut around a window, which SDL's software renderer once mapped past the texture's end.
TEST_F(HeadlessRunnerTest, ARunnerAfterAnotherDrawsAndReadsBack) {
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE(testing::Message() << "session " << session);
        HeadlessRunner runner({720, 1280});
        ASSERT_TRUE(runner.isOpen());
        // Only the first session builds the scene. The Director keeps it while the runner is
        // replaced, so the later sessions draw the same nodes with a new renderer.
        if (session == 0) {
            Director* director = Director::getInstance();
            director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
            engine::Scene* scene = engine::Scene::create();
            Sprite* fill = Sprite::createWithTexture(engine::Texture2D::createWithImage(Image(8, 8, kWhite)));
            fill->setAnchorPoint({0, 0});
            // 8 x 90 = 720 and 8 x 160 = 1280, the full screen.
            fill->setScale(90, 160);
            scene->addChild(fill);
            Image atlas(2048, 2048, kRed);
            // The black picture is the atlas's last 16 pixels both ways, ending exactly at 2048.
            // The rest is red, so sampling beside it would tint the overlay.
            atlas.fillRect(2032, 2032, 16, 16, kBlack);
            Sprite* dim = Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(
                engine::Texture2D::createWithImage(atlas), {2032, 2032, 16, 16}));
            dim->setAnchorPoint({0, 0});
            dim->setScale(45, 80);
            // Black at 128 of 255 over white leaves 255 - 128 = 127, the grey expected below.
            dim->setOpacity(128);
            // Inverted, the clip draws the overlay outside the stencil's box. That box spans x 236
            // to 364 and y 1127 to 1262 from the bottom, which is image rows 18 to 153, around the
            // white pixel (300, 80).
            engine::ClippingNode* guide = engine::ClippingNode::create(engine::Node::create());
            guide->getStencil()->setContentSize({128, 135});
            guide->getStencil()->setPosition(236, 1127);
            guide->setInverted(true);
            guide->addChild(dim);
            scene->addChild(guide);
            director->runWithScene(scene);
        }
        runner.step(2);
        Image frame = runner.readFrame();
        ASSERT_EQ(frame.getWidth(), 720);
        EXPECT_TRUE(pixelNear(frame, 300, 80, kWhite)) << "inside the window";
        // (250, 1240) would fall inside the window if the clip were applied upside down; the other
        // points are mid-screen and near two opposite corners.
        for (const auto& [x, y] : {std::pair{300, 600}, std::pair{5, 5}, std::pair{714, 1274}, std::pair{250, 1240}})
            EXPECT_TRUE(pixelNear(frame, x, y, {127, 127, 127, 255})) << "the dimmed screen at " << x << ", " << y;
    }
}

}  // namespace
