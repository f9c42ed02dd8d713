/*
 * Draws a nine-slice sprite made from a picture of nine coloured blocks and reads single pixels of
 * the frame to see which block landed where. Since a block's colour encodes its column and row,
 * one probe tells both whether a slice is in place and whether it was stretched or flipped. The
 * tests share the root node and frame reader of DrawFixture, and a sprite must be added to the
 * root before the frame is taken.
 */
#include "engine/render/Scale9Sprite.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteFrame.h"
#include "tests/support/DrawFixture.h"

using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::Scale9Sprite;
using namespace testing_support;

namespace {

// A 9 x 9 picture of 3 x 3 blocks, each its own colour: block (col, row) counted from the
// picture's top-left.
Color4B block(int col, int row) {
    // Columns and rows 0 to 2 give 40, 140 and 240, which fit a byte and lie far enough apart for
    // a near match to tell blocks apart.
    return {static_cast<std::uint8_t>(40 + col * 100), static_cast<std::uint8_t>(40 + row * 100), 200, 255};
}

engine::SpriteFrame* nineBlocks() {
    Image image(9, 9);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) image.fillRect(col * 3, row * 3, 3, 3, block(col, row));
    return engine::SpriteFrame::createWithTexture(engine::Texture2D::createWithImage(image));
}

class Scale9SpriteTest : public DrawFixture {};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    // The explicit insets and the zero rectangle (the middle third) slice this picture alike.
    for (Rect insets : {Rect(3, 3, 3, 3), Rect::ZERO}) {
        SCOPED_TRACE(testing::Message() << "insets width " << insets.size.width);
        // The sprite of the previous pass has to go first, or its pixels could satisfy the probes
        // of this one.
        root_->removeAllChildren();
        Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(nineBlocks(), insets);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), engine::Size(9, 9));
        sprite->setContentSize({30, 30});
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(5, 5);  // covers pixels 5..34
        root_->addChild(sprite);
        Image f = frame();
        const struct {
            int x, y, col, row;
        } probes[] = {
            {6, 6, 0, 0},  {7, 7, 0, 0},  {33, 6, 2, 0},  {6, 33, 0, 2},  {33, 33, 2, 2},  // corners, 3 px
            {9, 20, 1, 1}, {30, 9, 1, 1}, {20, 20, 1, 1},                                  // stretched centre
            {20, 6, 1, 0}, {6, 20, 0, 1}, {33, 20, 2, 1}, {20, 33, 1, 2},                  // edges
        };
        // With 3 px corners the centre covers 8..31 in both directions. Were the picture scaled as
        // a whole, a block would be 10 px wide and x = 9 would still show column 0, so the probes
        // at 9 and 30 catch a stretched corner.
        for (const auto& p : probes) EXPECT_TRUE(pixelNear(f, p.x, p.y, block(p.col, p.row))) << p.x << "," << p.y;
        EXPECT_TRUE(pixelNear(f, 4, 20, kBlack));
        EXPECT_TRUE(pixelNear(f, 35, 20, kBlack));
    }
}

TEST_F(Scale9SpriteTest, CapsShrinkWhenTheSizeIsSmallerThanBoth) {
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(nineBlocks(), Rect(3, 3, 3, 3));
    sprite->setContentSize({3, 10});  // two 3 px caps in 3 px: each becomes 1.5 px
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(4);  // on screen: caps of 6 px in 12
    root_->addChild(sprite);
    Image f = frame();
    // The caps fill x 0..5 and 6..11, leaving the centre column no width, and x = 13 is already
    // outside. Height 10 has room for both 3 px caps, so y = 20 falls in the middle row.
    EXPECT_TRUE(pixelNear(f, 2, 20, block(0, 1)));
    EXPECT_TRUE(pixelNear(f, 9, 20, block(2, 1)));
    EXPECT_TRUE(pixelNear(f, 13, 20, kBlack));
}

TEST_F(Scale9SpriteTest, FlipsAndColourApplyToEverySlice) {
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(nineBlocks(), Rect(3, 3, 3, 3));
    sprite->setContentSize({30, 30});
    sprite->setAnchorPoint({0, 0});
    sprite->setFlippedX(true);
    sprite->setOpacity(0);
    root_->addChild(sprite);
    EXPECT_TRUE(pixelNear(frame(), 1, 11, kBlack)) << "fully transparent";
    sprite->setOpacity(255);
    Image f = frame();
    // Only x is mirrored: the left edge shows column 2, while row 0 stays on top. The sprite
    // stands at the origin at the bottom, so its 30 px cover rows 10 to 39 counted from the top.
    EXPECT_TRUE(pixelNear(f, 1, 11, block(2, 0)));
    EXPECT_TRUE(pixelNear(f, 28, 38, block(0, 2)));
}

TEST_F(Scale9SpriteTest, NullFrameYieldsNull) { EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr); }

}  // namespace
