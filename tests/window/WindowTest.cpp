// A real window on an X server: the fitted window, the renderer it picks, a fixture scene drawn and
// captured to a PNG through the Renderer's screen capture, letter-boxing, and a fixture scene
// file (text, page view, button, timeline) played, drawn and clicked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <fstream>
#include <sstream>

#include "engine/runner/WindowRunner.h"
#include "engine/scenefile/EventFrame.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/support/PixelMatchers.h"
#include "tests/support/RenderAssets.h"

using engine::Color4B;
using engine::Director;
using engine::Image;
using engine::Vec2;
using testing_support::pixelNear;

namespace {

// Black at alpha 128 keeps 127/255 of what lies under it, so 40, 60, 90 becomes about 20, 30, 45,
// which is kDimmed. Change the two together.
const Color4B kBackground{40, 60, 90, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kWhite{255, 255, 255, 255};
const Color4B kYellow{255, 255, 0, 255};
const Color4B kBlack{0, 0, 0, 255};
// The background under the guide overlay: black at opacity 128.
const Color4B kDimmed{20, 30, 45, 255};

// Each test gets its own assets and a runner that is still closed; the test opens it, hands a
// scene to the Director and then samples captured pixels at design points.
class WindowTest : public ::testing::Test {
protected:
    // The members already exist when this body runs, but no window is open yet: pictures, font and
    // frame table are in place before a test calls open().
    WindowTest() {
        // An atlas with a red square and a picture in quadrants, and a bitmap font of blocks.
        Image sheet(200, 100, kRed);
        // The left 100 x 100 keeps the sheet's red and serves as square.png. These four fills make
        // quadrants.png: red and green above, blue and white below.
        sheet.fillRect(100, 0, 50, 50, kRed);
        sheet.fillRect(150, 0, 50, 50, kGreen);
        sheet.fillRect(100, 50, 50, 50, kBlue);
        sheet.fillRect(150, 50, 50, 50, kWhite);
        assets_.writeImage("image/fixture.png", sheet);
        assets_.writeText("image/fixture.plist", R"({"texture": "fixture.png", "frames": {
            "square.png": {"x": 0, "y": 0, "w": 100, "h": 100},
            "quadrants.png": {"x": 100, "y": 0, "w": 100, "h": 100}}})");
        assets_.writeImage("fonts/blocks.png", Image(16, 16, kWhite));
        // The glyph's pixels are plain white, so the colour set on a label comes out unchanged. At
        // scale 10 the 8 x 10 letter covers 80 x 100 design units, large enough to sample safely
        // inside.
        assets_.writeText("fonts/blocks.fnt",
                          "common lineHeight=12 base=10\npage id=0 file=\"blocks.png\"\n"
                          "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=1 xadvance=10 page=0\n");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("image/fixture.plist");
    }
    // The Director is a singleton that outlives the fixture. A destructor's body runs before the
    // members are destroyed, so the reset happens while runner_ and assets_ still exist.
    ~WindowTest() override { Director::getInstance()->reset(); }

    // Background, a red square at (200, 1000), the quadrants turned 90 degrees clockwise at
    // (520, 1000), a yellow "A" scaled 10 at (360, 200), and the guide's dimming overlay with
    // a 200 x 200 window at (360, 640).
    static engine::Scene* fixtureScene() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(kBackground));
        engine::Sprite* square = engine::Sprite::createWithSpriteFrameName("square.png");
        square->setPosition(200, 1000);
        scene->addChild(square);
        engine::Sprite* turned = engine::Sprite::createWithSpriteFrameName("quadrants.png");
        // At scale 2 the picture is 200 x 200 around this point, so each quadrant is 100 wide and
        // a sample 50 away from the centre in x and y hits the middle of one.
        turned->setPosition(520, 1000);
        turned->setScale(2);
        turned->setRotation(90);
        scene->addChild(turned);
        engine::Label* label = engine::Label::createWithBMFont("fonts/blocks.fnt", "A");
        label->setPosition(360, 200);
        label->setScale(10);
        label->setColor({255, 255, 0});
        scene->addChild(label);

        // Inverted, the clipper draws its overlay outside the stencil and leaves the stencil's
        // area alone. It is added to the scene last so that the overlay covers the square, the
        // quadrants and the label.
        engine::ClippingNode* clipper = engine::ClippingNode::create();
        clipper->setInverted(true);
        clipper->addChild(engine::LayerColor::create({0, 0, 0, 128}));
        engine::Scale9Sprite* stencil = engine::Scale9Sprite::createWithSpriteFrameName("square.png");
        // The 100 x 100 frame is stretched to 200 x 200, which leaves x 260 to 460 and y 540 to
        // 740 undimmed.
        stencil->setContentSize({200, 200});
        stencil->setPosition(360, 640);
        clipper->setStencil(stencil);
        scene->addChild(clipper);
        return scene;
    }

    // Runs frames until one has been captured; the captured picture.
    Image captureFrame() {
        const std::string path = assets_.path("capture.png");
        bool done = false, ok = false;
        // The capture is only requested here; the frames run below carry it out and the callback
        // ends the loop. The window must be open, because the active renderer is used without a
        // check.
        engine::Renderer::getActive()->captureScreen(
            [&](bool succeeded, const std::string&) { done = true, ok = succeeded; }, path);
        for (int i = 0; i < 10 && !done; ++i) runner_.runFrame(1.0f / 30.0f);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns an Image. Ten frames without a callback fail here.
        EXPECT_TRUE(done && ok);
        Image image;
        EXPECT_TRUE(image.loadFromFile(path));
        // The file is named after the test, so a test that captures several times leaves its last
        // picture.
        if (const char* dir = std::getenv("ORBLING_DUMP_FRAMES"))  // to look at
            image.savePNG(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                          ".png");
        return image;
    }

    // The window pixel showing design point `p`.
    static std::pair<int, int> pixelOf(Vec2 p) {
        Director* director = Director::getInstance();
        engine::Rect viewport = director->getViewport();
        float scale = director->getDesignScale();
        // Design y grows upward and window y downward, hence the flip at 1280. With scale 0.3125
        // and origin (87.5, 0), point (360, 640) lands on pixel (200, 200).
        return {static_cast<int>(viewport.origin.x + p.x * scale),
                static_cast<int>(viewport.origin.y + (1280.0f - p.y) * scale)};
    }
    // The margin of 6 absorbs rounding in blending and scaling: the tests write half of 255 as
    // 128, while blending with alpha 128 gives about 127.
    static ::testing::AssertionResult at(const Image& image, Vec2 p, Color4B expected) {
        auto [x, y] = pixelOf(p);
        return pixelNear(image, x, y, expected, 6);
    }
    // Binary mode keeps the bytes of a .csb unchanged, and the string carries its length, so zero
    // bytes survive. A fixture that cannot be opened gives empty content, which shows up later
    // when the asset is loaded.
    void copyFixture(const std::string& from, const std::string& to) {
        std::ifstream in(std::string(ORBLING_FIXTURE_DIR) + "/window/" + from, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        assets_.writeText(to, text.str());
    }
    // This just queues the event. Nothing reacts until the next frame runs, whether through
    // runFrame() or inside captureFrame().
    void mouse(Uint32 type, Vec2 designPoint) {
        auto [x, y] = pixelOf(designPoint);
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(runner_.getWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    // Declared before runner_, so it is built first and destroyed last: the asset files outlast
    // the runner.
    testing_support::RenderAssets assets_;
    engine::WindowRunner runner_{"Orbling window test"};
};

// Xvfb has no GPU: its GL driver fills on the CPU, so the window draws with SDL's software
// renderer, unless a renderer is asked for by name.
TEST_F(WindowTest, WindowFitsTheScreenAtTheDesignAspectOnTheCheaperRenderer) {
    ASSERT_TRUE(runner_.open());
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    EXPECT_TRUE(runner_.getRenderer()->isSoftware());
    int w = 0, h = 0;
    SDL_GetWindowSize(runner_.getWindow(), &w, &h);
    SDL_Rect screen{};
    SDL_GetDisplayUsableBounds(0, &screen);
    EXPECT_LE(h, screen.h);
    EXPECT_LE(w, screen.w);
    // The window has whole pixels, so its ratio can miss 0.5625 slightly.
    EXPECT_NEAR(static_cast<double>(w) / h, 720.0 / 1280.0, 0.01);
}

TEST_F(WindowTest, ARendererAskedForByNameIsKept) {
    // SDL reads the hint when the renderer is created, so it must be set before open(). It is
    // reset before the assertion, since a failed ASSERT leaves the test at once and the hint would
    // carry over to later tests.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    const bool opened = runner_.open();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(runner_.getRenderer()->isSoftware());
}

TEST_F(WindowTest, FixtureSceneIsDrawnAndCaptured) {
    ASSERT_TRUE(runner_.open());
    Director::getInstance()->runWithScene(fixtureScene());
    Image shot = captureFrame();
    int w = 0, h = 0;
    // The capture is compared with the renderer's output size, which can differ from the window's
    // size on a high-density display.
    SDL_GetRendererOutputSize(runner_.getRenderer()->getSDLRenderer(), &w, &h);
    EXPECT_EQ(shot.getWidth(), w);
    EXPECT_EQ(shot.getHeight(), h);

    EXPECT_TRUE(at(shot, {360, 640}, kBackground)) << "the guide's window shows the scene undimmed";
    // A point 30 units inside the lower left corner of the guide's window, which shows that the
    // stencil was stretched. The next sample, at y 520, is 20 units below its edge.
    EXPECT_TRUE(at(shot, {290, 570}, kBackground));
    EXPECT_TRUE(at(shot, {360, 520}, kDimmed)) << "below the window the overlay dims";
    EXPECT_TRUE(at(shot, {50, 640}, kDimmed));
    EXPECT_TRUE(at(shot, {200, 1000}, {128, 0, 0, 255})) << "the red square, dimmed";
    // The square reaches from x 150 to 250, so this point is beside it.
    EXPECT_TRUE(at(shot, {300, 1000}, kDimmed));
    // Quadrants turned clockwise: blue top-left, red top-right, white bottom-left, green bottom-right.
    EXPECT_TRUE(at(shot, {470, 1050}, {0, 0, 128, 255}));
    EXPECT_TRUE(at(shot, {570, 1050}, {128, 0, 0, 255}));
    EXPECT_TRUE(at(shot, {470, 950}, {128, 128, 128, 255}));
    EXPECT_TRUE(at(shot, {570, 950}, {0, 128, 0, 255}));
    EXPECT_TRUE(at(shot, {360, 200}, {128, 128, 0, 255})) << "the yellow label, dimmed";
}

TEST_F(WindowTest, AWideWindowIsLetterBoxed) {
    ASSERT_TRUE(runner_.open(400, 400));
    Director::getInstance()->runWithScene(fixtureScene());
    Image shot = captureFrame();
    // Asserted rather than expected, because the samples below are absolute pixels that make sense
    // at this size alone.
    ASSERT_EQ(shot.getWidth(), 400);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), engine::Size(400, 400));
    // 720 x 1280 shown in 400 x 400: 225 pixels wide, bars of 87.5 on each side.
    EXPECT_TRUE(pixelNear(shot, 40, 200, kBlack));
    EXPECT_TRUE(pixelNear(shot, 360, 200, kBlack));
    // The picture spans x 87.5 to 312.5, so 95 and 305 lie just inside its edges. Pixel 95 is
    // design x 24, well away from the guide's undimmed window.
    EXPECT_TRUE(pixelNear(shot, 95, 200, kDimmed, 6));
    EXPECT_TRUE(pixelNear(shot, 305, 200, kDimmed, 6));
}

// F11 and Alt+Enter switch between the window and the whole screen; a plain Enter does not.
TEST_F(WindowTest, F11AndAltEnterSwitchFullScreen) {
    ASSERT_TRUE(runner_.open(360, 640));
    Director::getInstance()->runWithScene(fixtureScene());
    // Sends one key press, runs the frame that handles it and returns whether the window is full
    // screen afterwards. The desktop flag consists of several bits, hence the comparison with the
    // whole mask instead of a test for non-zero.
    auto key = [this](SDL_Scancode code, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(runner_.getWindow());
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        runner_.runFrame(1.0f / 30.0f);
        return (SDL_GetWindowFlags(runner_.getWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    // The steps build on each other: F11 enters full screen, plain Enter leaves that as it is,
    // Alt+Enter goes back, and the keypad's Enter with the other Alt enters again.
    EXPECT_TRUE(key(SDL_SCANCODE_F11, KMOD_NONE));
    EXPECT_TRUE(runner_.isFullscreen());
    EXPECT_TRUE(key(SDL_SCANCODE_RETURN, KMOD_NONE)) << "Enter alone answers dialogs";
    EXPECT_FALSE(key(SDL_SCANCODE_RETURN, KMOD_LALT));
    EXPECT_FALSE(runner_.isFullscreen());
    EXPECT_TRUE(key(SDL_SCANCODE_KP_ENTER, KMOD_RALT));
}

TEST_F(WindowTest, FixtureSceneFileIsPlayedDrawnAndClicked) {
    // The fixture's atlas picture: red, blue, green and white squares of 100.
    Image sheet(400, 100, kRed);
    sheet.fillRect(100, 0, 100, 100, kBlue);
    sheet.fillRect(200, 0, 100, 100, kGreen);
    sheet.fillRect(300, 0, 100, 100, kWhite);
    assets_.writeImage("image/panel.png", sheet);
    copyFixture("panel.plist", "image/panel.plist");
    copyFixture("blocks.fnt", "fonts/blocks.fnt");
    copyFixture("Panel.csb", "studio/Panel.csb");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("image/panel.plist");

    ASSERT_TRUE(runner_.open());
    engine::Node* root = engine::SceneLoader::createNode("studio/Panel.csb");
    engine::Timeline* timeline = engine::SceneLoader::createTimeline("studio/Panel.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    Director::getInstance()->runWithScene(scene);
    root->runAction(timeline);
    std::vector<std::string> events;
    // The listener is set before play() so that no event of the animation is missed.
    timeline->setFrameEventCallFunc([&](engine::EventFrame* frame) { events.push_back(frame->getEvent()); });
    timeline->play("Show", false);
    // Eight frames are about 0.27 seconds of animation. The comparison after them demands that
    // ShowFinish came exactly once and nothing else did.
    for (int i = 0; i < 8; ++i) runner_.runFrame(1.0f / 30.0f);
    EXPECT_EQ(events, std::vector<std::string>{"ShowFinish"});

    Image shown = captureFrame();
    EXPECT_TRUE(at(shown, {100, 100}, kBackground));
    EXPECT_TRUE(at(shown, {360, 690}, kRed)) << "the first page";
    EXPECT_TRUE(at(shown, {600, 690}, kBackground)) << "the second page is clipped away";
    EXPECT_TRUE(at(shown, {360, 240}, kGreen)) << "the button";
    EXPECT_TRUE(at(shown, {310, 1040}, kYellow)) << "the title's first A";
    EXPECT_TRUE(at(shown, {410, 1040}, kYellow)) << "the title's second A";
    EXPECT_TRUE(at(shown, {359, 1040}, kBackground)) << "between the letters";

    auto* button = dynamic_cast<engine::ui::Button*>(root->getDescendantByName("OkBtn"));
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    mouse(SDL_MOUSEBUTTONDOWN, {360, 240});
    // No frame was run after the press, so the frames inside captureFrame() deliver it before the
    // picture is taken.
    Image pressed = captureFrame();
    EXPECT_TRUE(at(pressed, {360, 240}, kWhite)) << "the pressed picture";
    mouse(SDL_MOUSEBUTTONUP, {360, 240});
    runner_.runFrame(1.0f / 30.0f);
    // One press and one release at the same point make one click.
    EXPECT_EQ(clicks, 1);

    auto* pages = dynamic_cast<engine::ui::PageView*>(root->getDescendantByName("ItemPageView"));
    ASSERT_NE(pages, nullptr);
    pages->scrollToPage(1);
    // Twelve frames, 0.4 seconds, give the scroll time to bring the second page to where the first
    // was sampled.
    for (int i = 0; i < 12; ++i) runner_.runFrame(1.0f / 30.0f);
    Image turned = captureFrame();
    EXPECT_TRUE(at(turned, {360, 690}, kBlue)) << "the second page";
}

}  // namespace
