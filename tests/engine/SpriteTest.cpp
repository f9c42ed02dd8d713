/*
 * Builds small scenes under the fixture's root_, renders each with frame() and compares single
 * pixels of the returned Image with the expected colour. Design y runs upwards while picture rows
 * run downwards, so a design row y is read at 39 - y throughout. Most scenes use solid squares
 * whose edges fall on whole units, which makes one probe inside and one outside enough to pin down
 * placement, order or blending. Changes to a sprite become visible in a picture taken by a later
 * frame() call.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/SpriteFrameCache.h"
#include "tests/support/DrawFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderAssets.h"

using engine::Color3B;
using engine::Image;
using engine::Sprite;
using engine::Vec2;
using namespace testing_support;

namespace {

class SpriteTest : public DrawFixture {
protected:
    // A sprite whose bottom-left corner is at (x, y) in its parent.
    static Sprite* at(engine::Texture2D* texture, float x = 0, float y = 0) {
        // The default anchor is the centre, which would shift the picture by half its size. With
        // the anchor at zero, a 20 by 20 sprite at (20, 0) covers x 20..40 and y 0..20, which the
        // pixel probes below count on.
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(x, y);
        return sprite;
    }
};

TEST_F(SpriteTest, SpritesAreAnchoredAtTheirCentreUnlessToldOtherwise) {
    Sprite* sprite = Sprite::createWithTexture(solid(kRed));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(10, 10));
}

TEST_F(SpriteTest, AnchorPositionAndScalePlaceThePicture) {
    struct Case {
        Vec2 anchor;
        float scale;
        int minX, maxX;  // covered design x range, also y (the sprite sits on the diagonal)
    };
    // The lower edge is 20 - anchor * 10 * scale and the upper edge lies 10 * scale above it. For
    // anchor 0.5 and scale 2 that gives 20 - 10 = 10 and 10 + 20 = 30.
    const Case cases[] = {
        {{0.5f, 0.5f}, 1.0f, 15, 25}, {{0.0f, 0.0f}, 1.0f, 20, 30}, {{1.0f, 1.0f}, 1.0f, 10, 20},
        {{0.5f, 0.5f}, 2.0f, 10, 30}, {{0.0f, 0.0f}, 0.5f, 20, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << " scale " << c.scale);
        // Clears the sprite of the previous case, which would otherwise still cover pixels that
        // this case expects to be black.
        root_->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(solid(kRed));
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scale);
        sprite->setPosition(20, 20);
        root_->addChild(sprite);
        Image f = frame();
        // Design (x, y) is pixel (x, 39 - y) for the pixel whose centre is at (x + 0.5, y + 0.5).
        EXPECT_TRUE(pixelNear(f, c.minX, 39 - c.minX, kRed));
        // maxX is exclusive: with a range of 10..30 the last red pixel is (29, 10), and (30, 9)
        // must already be black. Checking both sides of both corners catches a shift or a size
        // error of one unit.
        EXPECT_TRUE(pixelNear(f, c.maxX - 1, 39 - (c.maxX - 1), kRed));
        EXPECT_TRUE(pixelNear(f, c.minX - 1, 39 - (c.minX - 1), kBlack));
        EXPECT_TRUE(pixelNear(f, c.maxX, 39 - c.maxX, kBlack));
    }
}

TEST_F(SpriteTest, RotationIsClockwiseAndFlipsMirrorThePicture) {
    struct Case {
        float rotation;
        bool flipX, flipY;
        engine::Color4B topLeft, topRight, bottomLeft, bottomRight;  // as seen on screen
    };
    // The first row gives the picture as stored. Turning by 90 moves the bottom-left colour to the
    // top left, so blue lands there. The last row fixes the order of the two effects: mirroring
    // first gives green, red over white, blue, and turning that clockwise gives white, green over
    // blue, red. Turning first would put red at the top left.
    const Case cases[] = {
        {0, false, false, kRed, kGreen, kBlue, kWhite},   {90, false, false, kBlue, kRed, kWhite, kGreen},
        {-90, false, false, kGreen, kWhite, kRed, kBlue}, {180, false, false, kWhite, kBlue, kGreen, kRed},
        {0, true, false, kGreen, kRed, kWhite, kBlue},    {0, false, true, kBlue, kWhite, kRed, kGreen},
        {90, true, false, kWhite, kGreen, kBlue, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " flip " << c.flipX << c.flipY);
        root_->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(quadrants());
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(20, 20);
        sprite->setScale(2);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        root_->addChild(sprite);
        Image f = frame();
        // The 10 by 10 picture at scale 2 covers 10..30 both ways, so 15 and 25 are the middles of
        // its quadrants, well away from the seams.
        EXPECT_TRUE(pixelNear(f, 15, 15, c.topLeft));
        EXPECT_TRUE(pixelNear(f, 25, 15, c.topRight));
        EXPECT_TRUE(pixelNear(f, 15, 25, c.bottomLeft));
        EXPECT_TRUE(pixelNear(f, 25, 25, c.bottomRight));
    }
}

TEST_F(SpriteTest, ColourAndOpacityCascadeFromAncestors) {
    engine::Node* parent = engine::Node::create();
    // Cascading is not switched on here, so the test also relies on it being the default. The
    // white child over black should show 255 * 128 / 255 = 128 in red and 128 * 128 / 255 = 64 in
    // green.
    parent->setColor(Color3B(255, 128, 0));
    parent->setOpacity(128);
    root_->addChild(parent);
    Sprite* child = at(solid(kWhite, 20, 40));
    parent->addChild(child);

    engine::Node* flat = engine::Node::create();
    flat->setColor(Color3B(0, 0, 255));
    // Opacity 0 and blue make a leak obvious: inherited opacity would hide the green child, and
    // inherited blue would multiply it to black.
    flat->setOpacity(0);
    flat->setCascadeColorEnabled(false);
    flat->setCascadeOpacityEnabled(false);
    flat->setPosition(20, 0);
    root_->addChild(flat);
    Sprite* own = at(solid(kWhite, 20, 40));
    own->setColor(Color3B(0, 255, 0));
    flat->addChild(own);

    Image f = frame();
    EXPECT_TRUE(pixelNear(f, 10, 20, {128, 64, 0, 255}));
    EXPECT_TRUE(pixelNear(f, 30, 20, kGreen)) << "a parent that does not cascade leaves its child alone";
}

TEST_F(SpriteTest, AdditiveSpriteBrightensWhatIsBehind) {
    Sprite* base = at(solid(kRed, 40, 40));
    root_->addChild(base);
    // Covers just the left half, so x 30 is a control that must stay plain red. On the left, red
    // plus green gives yellow, where normal blending of this opaque sprite would give green.
    Sprite* glow = at(solid({0, 255, 0, 255}, 20, 40));
    glow->setBlendMode(engine::BlendMode::Additive);
    root_->addChild(glow);
    Image f = frame();
    EXPECT_TRUE(pixelNear(f, 10, 20, {255, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(f, 30, 20, kRed));
}

TEST_F(SpriteTest, GlobalZOrderBeatsTreeOrderAndLocalZOrdersSiblings) {
    Sprite* front = at(solid(kRed, 20, 20));
    front->setGlobalZOrder(1);
    root_->addChild(front);
    // Same place as front and added after it, so tree order alone would show blue.
    root_->addChild(at(solid(kBlue, 20, 20)));

    Sprite* parent = at(solid(kWhite, 20, 20), 20, 20);
    root_->addChild(parent);
    parent->addChild(at(solid(kGreen, 10, 10)), -1);
    // Added before the red sibling at the same place, so insertion order alone would leave red on
    // top; the local z of 1 has to win.
    parent->addChild(at(solid(kBlue, 10, 10), 10, 10), 1);
    parent->addChild(at(solid(kRed, 10, 10), 10, 10), 0);

    Image f = frame();
    EXPECT_TRUE(pixelNear(f, 10, 30, kRed)) << "global z 1 covers the later sibling";
    EXPECT_TRUE(pixelNear(f, 25, 15, kWhite)) << "a child with local z < 0 is drawn before its parent";
    EXPECT_TRUE(pixelNear(f, 35, 5, kBlue)) << "higher local z is drawn later";
}

TEST_F(SpriteTest, InvisibleNodesHideTheirSubtree) {
    Sprite* parent = at(solid(kRed, 20, 20));
    // The child is larger than its parent, so (35, 5) is covered by the child alone and shows
    // whether hiding the parent reaches it.
    parent->addChild(at(solid(kGreen, 40, 40)));
    parent->setVisible(false);
    root_->addChild(parent);
    Image f = frame();
    EXPECT_TRUE(pixelNear(f, 5, 35, kBlack));
    EXPECT_TRUE(pixelNear(f, 35, 5, kBlack));
}

TEST_F(SpriteTest, FramesAndImageFilesSetPictureAndSize) {
    RenderAssets assets;
    Image sheet(20, 10, kRed);
    // The left half of the sheet stays red and the right half turns blue. The blue frame takes the
    // upper 5 rows of that half, so the two frames differ in both colour and height.
    sheet.fillRect(10, 0, 10, 10, kBlue);
    assets.writeImage("image/s.png", sheet);
    assets.writeText("image/s.plist", R"({"texture": "s.png", "frames": {
        "red.png": {"x": 0, "y": 0, "w": 10, "h": 10}, "blue.png": {"x": 10, "y": 0, "w": 10, "h": 5}}})");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("image/s.plist");

    Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(10, 10));
    sprite->setAnchorPoint({0, 0});
    root_->addChild(sprite);
    EXPECT_TRUE(pixelNear(frame(), 5, 35, kRed));

    sprite->setSpriteFrame("blue.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(10, 5));
    Image f = frame();
    EXPECT_TRUE(pixelNear(f, 5, 37, kBlue));
    // Row 32 is design y 7, inside the old 10 by 10 picture but above the new one of height 5.
    // Black here means that the drawn area shrank along with the content size.
    EXPECT_TRUE(pixelNear(f, 5, 32, kBlack));

    assets.writeImage("plant/field.png", Image(30, 20, kGreen));
    sprite->setTexture("plant/field.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(30, 20)) << "an image file's whole picture";
    EXPECT_TRUE(pixelNear(frame(), 25, 25, kGreen));

    LogCapture log;
    sprite->setTexture("plant/nothing.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(30, 20));
    sprite->setSpriteFrame("nothing.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(30, 20)) << "a missing picture or frame keeps the old one";
    // The factories answer null for an unknown name, whereas the setters above leave an existing
    // sprite as it was.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_EQ(Sprite::create("image/nothing.png"), nullptr);
    EXPECT_TRUE(log.contains("nothing.png"));
}

// A scene that changes nothing draws no frame; any change to a sprite draws one, and the screen
// then shows the change (never a stale picture).
TEST_F(SpriteTest, StillScenesDrawNoFrameAndEveryChangeDrawsOne) {
    Sprite* sprite = at(quadrants(), 10, 10);  // design x and y 10..20: window rows 20..30
    root_->addChild(sprite);
    engine::Renderer& renderer = target_.renderer();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
        int x, y;  // a pixel (window coordinates) and what it shows
        engine::Color4B shown;
    };
    // The steps share one sprite and build on each other, so their order matters. After "moved"
    // the sprite starts at x 20, which is why "still" finds black at the old place. At scale 2 it
    // covers x 20..40 and rows 10..30, so (38, 12) is its top right corner, red because it is
    // mirrored. The last two steps tell a change that leaves the screen from one that happens
    // wholly outside it.
    const Step steps[] = {
        {"first", [] {}, true, 12, 22, kRed},
        {"nothing changed", [] {}, false, 12, 22, kRed},
        {"moved", [&] { sprite->setPosition(20, 10); }, true, 22, 22, kRed},
        {"still", [] {}, false, 12, 22, kBlack},
        {"mirrored", [&] { sprite->setFlippedX(true); }, true, 22, 22, kGreen},
        {"scaled", [&] { sprite->setScale(2.0f); }, true, 38, 12, kRed},
        {"faded", [&] { sprite->setOpacity(0); }, true, 38, 12, kBlack},
        {"still faded", [] {}, false, 38, 12, kBlack},
        {"shown and moved off screen", [&] { sprite->setOpacity(255), sprite->setPosition(-100, 10); }, true, 22, 22,
         kBlack},
        {"moved further off screen", [&] { sprite->setPosition(-200, 10); }, false, 22, 22, kBlack},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const Image image = frame();
        // The picture is checked even when no frame was drawn, because frame() must then still
        // return what the screen showed before.
        EXPECT_EQ(renderer.wasLastFrameDrawn(), step.drawn);
        EXPECT_TRUE(pixelNear(image, step.x, step.y, step.shown));
    }
}

}  // namespace
