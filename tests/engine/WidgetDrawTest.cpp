/*
 * Draws UI widgets through the fixture's renderer and reads single pixels back to see what is on
 * screen. Each test hangs its widgets on the fixture's root, draws a frame and compares chosen
 * points with expected colours, mostly just inside and just outside an edge. Pictures are plain
 * colours registered by name in the shared sprite frame cache, and they must be there before the
 * widget that names them is created.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "tests/support/DrawFixture.h"

namespace {

using namespace testing_support;
using engine::Vec2;
namespace ui = engine::ui;

// Pixels are read top-down: design point (x, y) is pixel (x, 39 - y).
class WidgetDrawTest : public DrawFixture {
protected:
    // The cache is shared by the whole process and tests reuse names such as n.png and bar.png, so
    // pictures left behind could reach a later test.
    ~WidgetDrawTest() override { engine::SpriteFrameCache::getInstance().removeSpriteFrames(); }

    // This name hides the fixture's own frame(), which is why the tests write DrawFixture::frame()
    // to draw.
    static void frame(const std::string& name, engine::Texture2D* texture) {
        engine::SpriteFrameCache::getInstance().addSpriteFrame(engine::SpriteFrame::createWithTexture(texture), name);
    }
    static ::testing::AssertionResult at(const engine::Image& image, int x, int y, engine::Color4B color) {
        return pixelNear(image, x, 39 - y, color);
    }
};

// Centred at (20, 20) with size 20, the button covers 10 to 30 both ways: 11 and 28 lie near
// opposite corners, 8 lies outside.
TEST_F(WidgetDrawTest, ButtonPicturesStretchOverTheButtonAndShowItsState) {
    frame("n.png", solid(kRed));
    frame("d.png", solid(kBlue));
    ui::Button* button = ui::Button::create("n.png", "", "d.png");
    button->setContentSize({20, 20});
    button->setPosition(20, 20);
    root_->addChild(button);
    engine::Image image = DrawFixture::frame();
    EXPECT_TRUE(at(image, 11, 11, kRed));
    EXPECT_TRUE(at(image, 28, 28, kRed));
    EXPECT_TRUE(at(image, 8, 20, kBlack));
    button->setBright(false);
    image = DrawFixture::frame();
    EXPECT_TRUE(at(image, 20, 20, kBlue)) << "the disabled picture, not a dimmed normal one";
}

// A button held down for the test, without a touch.
class HeldButton : public ui::Button {
public:
    // Takes the steps of creation one by one because the object must be of this subclass. The
    // button is autoreleased, so the caller has to add it to a parent to keep it.
    static HeldButton* make(const std::string& normal, const std::string& pressed, float pressedScale) {
        auto* button = new HeldButton();
        button->init();
        button->loadTextures(normal, pressed, "");
        button->setPressedScale(pressedScale);
        button->autorelease();
        return button;
    }
    void hold(bool held) { setHighlighted(held); }
};

TEST_F(WidgetDrawTest, AHeldButtonShrinksAndDarkensAndADisabledOneFades) {
    frame("n.png", solid(kRed));
    frame("p.png", solid(kBlue));
    // The edge pixel tells the sizes apart. At rest the button starts at x 10 and covers pixel 10;
    // at scale 0.92 it is 18.4 wide and starts at 10.8, so pixel 10 stays black. The disabled red
    // of 111 is below the 166 that dimming alone leaves of a full channel in the next test,
    // because the fade also lets the black behind through.
    struct Case {
        const char* what;
        const char* pressed;
        float scale;
        bool held, enabled;
        engine::Color4B centre, edge;  // at the middle and just inside the button's left side
    } cases[] = {
        {"at rest", "", 0.92f, false, true, kRed, kRed},
        {"held, no pressed picture: shrunk and darkened", "", 0.92f, true, true, {205, 0, 0, 255}, kBlack},
        {"held with a pressed picture: shrunk, the picture as it is", "p.png", 0.92f, true, true, kBlue, kBlack},
        {"held with pressed scale 1: no held look", "", 1.0f, true, true, kRed, kRed},
        {"disabled without a disabled picture: dimmed and faded",
         "",
         0.92f,
         false,
         false,
         {111, 0, 0, 255},
         {111, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        // The previous button must go first, or its red would show beside a shrunk one and through
        // a faded one.
        root_->removeAllChildren();
        HeldButton* button = HeldButton::make("n.png", c.pressed, c.scale);
        button->setContentSize({20, 20});
        button->setPosition(20, 20);
        button->setEnabled(c.enabled);
        button->hold(c.held);
        root_->addChild(button);
        engine::Image image = DrawFixture::frame();
        EXPECT_TRUE(at(image, 20, 20, c.centre)) << c.what;
        EXPECT_TRUE(at(image, 10, 20, c.edge)) << c.what;
    }
}

TEST_F(WidgetDrawTest, AWidgetThatIsNotBrightIsDrawnDimmed) {
    frame("w.png", solid(kWhite));
    ui::ImageView* image = ui::ImageView::create("w.png");
    image->setPosition(20, 20);
    root_->addChild(image);
    image->setBright(false);
    EXPECT_TRUE(at(DrawFixture::frame(), 20, 20, {166, 166, 166, 255}));
}

// The 20 x 10 bar covers x 10 to 30, so half of it ends at x 20. The two colours show that the
// picture is cut and not squeezed: a squeezed one would have green at x 19.
TEST_F(WidgetDrawTest, LoadingBarDrawsItsShareFromEitherEnd) {
    engine::Image picture(20, 10, kRed);
    picture.fillRect(10, 0, 10, 10, kGreen);  // left half red, right half green
    frame("bar.png", engine::Texture2D::createWithImage(picture));
    ui::LoadingBar* bar = ui::LoadingBar::create("bar.png", 50);
    bar->setAnchorPoint({0, 0});
    bar->setPosition(10, 10);
    root_->addChild(bar);
    engine::Image image = DrawFixture::frame();
    EXPECT_TRUE(at(image, 11, 15, kRed));
    EXPECT_TRUE(at(image, 19, 15, kRed));
    EXPECT_TRUE(at(image, 21, 15, kBlack));

    // Filling from the right keeps the picture's right half in its place, x 20 to 30, so green
    // shows and the left half is empty.
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    image = DrawFixture::frame();
    EXPECT_TRUE(at(image, 19, 15, kBlack));
    EXPECT_TRUE(at(image, 21, 15, kGreen));
    EXPECT_TRUE(at(image, 29, 15, kGreen));

    bar->setPercent(0);
    EXPECT_TRUE(at(DrawFixture::frame(), 25, 15, kBlack));
}

TEST_F(WidgetDrawTest, LayoutFillsItsRectangleWithItsColour) {
    engine::Sprite* under = engine::Sprite::createWithTexture(solid(kBlue, 40, 40));
    under->setAnchorPoint({0, 0});
    root_->addChild(under);
    ui::Layout* layout = ui::Layout::create();
    layout->setContentSize({10, 10});
    layout->setPosition(5, 5);
    layout->setBackgroundColorEnabled(true);
    layout->setBackgroundColor(engine::Color3B(255, 0, 0));
    // An opacity of 128 over blue gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255 = 127.
    // The layout is placed by its lower left corner, so it covers 5 to 15 and leaves (20, 20)
    // untouched.
    layout->setBackgroundColorOpacity(128);
    root_->addChild(layout);
    engine::Image image = DrawFixture::frame();
    EXPECT_TRUE(at(image, 10, 10, {128, 0, 127, 255}));
    EXPECT_TRUE(at(image, 20, 20, kBlue));
}

TEST_F(WidgetDrawTest, PageViewShowsOnlyTheCurrentPageInsideItsRectangle) {
    ui::PageView* view = ui::PageView::create();
    view->setContentSize({20, 20});
    view->setPosition(10, 10);
    for (engine::Color4B color : {kRed, kGreen}) {
        ui::Layout* page = ui::Layout::create();
        page->setContentSize({20, 20});
        page->setBackgroundColorEnabled(true);
        page->setBackgroundColor(engine::Color3B(color.r, color.g, color.b));
        view->addPage(page);
    }
    root_->addChild(view);
    // The view covers x 10 to 30. The second page lies to its right, so without the cut pixel 35
    // would be green.
    engine::Image image = DrawFixture::frame();
    EXPECT_TRUE(at(image, 15, 15, kRed));
    EXPECT_TRUE(at(image, 35, 15, kBlack)) << "the next page lies outside and is cut away";
    // The change shows in the next frame drawn. The first page now lies left of the view, where x
    // 5 would be red if it were not cut away.
    view->setCurrentPageIndex(1);
    image = DrawFixture::frame();
    EXPECT_TRUE(at(image, 15, 15, kGreen));
    EXPECT_TRUE(at(image, 5, 15, kBlack));
}

}  // namespace
