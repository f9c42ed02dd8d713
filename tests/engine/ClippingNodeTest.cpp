#include "engine/render/ClippingNode.h"

#include <gtest/gtest.h>

#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "tests/support/DrawFixture.h"

using engine::ClippingNode;
using engine::Image;
using engine::Scale9Sprite;
using engine::Sprite;
using namespace testing_support;

namespace {

class ClippingNodeTest : public DrawFixture {
protected:
    // A clipper over the whole target holding one white 40 x 40 sprite, with a nine-slice
    // stencil of 20 x 20 centred at (20, 20) as the game builds its guide window.
    ClippingNode* whiteClipper(bool inverted) {
        ClippingNode* clipper = ClippingNode::create();
        clipper->setInverted(inverted);
        Sprite* overlay = Sprite::createWithTexture(solid(kWhite, 40, 40));
        overlay->setPosition(20, 20);
        clipper->addChild(overlay);
        Scale9Sprite* stencil = Scale9Sprite::createWithSpriteFrame(
            engine::SpriteFrame::createWithTexture(solid(kRed, 9, 9)));
        stencil->setContentSize({20, 20});
        stencil->setPosition(20, 20);
        clipper->setStencil(stencil);
        root_->addChild(clipper);
        return clipper;
    }
};

TEST_F(ClippingNodeTest, InvertedClipperLeavesAHoleOverItsStencil) {
    whiteClipper(true);
    Image f = frame();
    EXPECT_TRUE(pixelNear(f, 20, 20, kBlack)) << "the hole";
    EXPECT_TRUE(pixelNear(f, 11, 11, kBlack));
    EXPECT_TRUE(pixelNear(f, 28, 28, kBlack));
    EXPECT_TRUE(pixelNear(f, 9, 20, kWhite));
    EXPECT_TRUE(pixelNear(f, 30, 20, kWhite));
    EXPECT_TRUE(pixelNear(f, 20, 9, kWhite));
    EXPECT_TRUE(pixelNear(f, 2, 37, kWhite));
    EXPECT_TRUE(pixelNear(f, 37, 2, kWhite));
}

TEST_F(ClippingNodeTest, PlainClipperShowsOnlyWhatIsOverItsStencil) {
    whiteClipper(false);
    Image f = frame();
    EXPECT_TRUE(pixelNear(f, 20, 20, kWhite));
    EXPECT_TRUE(pixelNear(f, 11, 28, kWhite));
    EXPECT_TRUE(pixelNear(f, 9, 20, kBlack));
    EXPECT_TRUE(pixelNear(f, 37, 2, kBlack));
    EXPECT_TRUE(pixelNear(f, 20, 31, kBlack)) << "the stencil itself is not drawn";
}

TEST_F(ClippingNodeTest, StencilFollowsItsPlacementAndTheClipperTransform) {
    ClippingNode* clipper = whiteClipper(true);
    clipper->getStencil()->setPosition(10000, 0);
    EXPECT_TRUE(pixelNear(frame(), 20, 20, kWhite)) << "a stencil moved far away hides nothing";

    clipper->getStencil()->setPosition(10, 30);
    clipper->getStencil()->setRotation(45);
    Image f = frame();
    EXPECT_TRUE(pixelNear(f, 10, 10, kBlack)) << "centre of the rotated hole";
    EXPECT_TRUE(pixelNear(f, 10, 2, kBlack)) << "its top corner reaches up 14 px";
    EXPECT_TRUE(pixelNear(f, 1, 1, kWhite)) << "beside the diamond";

    clipper->getStencil()->setRotation(0);
    clipper->getStencil()->setPosition(20, 20);
    clipper->setPosition(10, 0);  // moves the overlay and the hole together
    f = frame();
    EXPECT_TRUE(pixelNear(f, 30, 20, kBlack));
    EXPECT_TRUE(pixelNear(f, 15, 20, kWhite));
    EXPECT_TRUE(pixelNear(f, 5, 20, kBlack)) << "the overlay moved right";
}

TEST_F(ClippingNodeTest, MissingOrInvisibleStencil) {
    ClippingNode* clipper = whiteClipper(false);
    clipper->getStencil()->setVisible(false);
    EXPECT_TRUE(pixelNear(frame(), 20, 20, kBlack)) << "an invisible stencil covers nothing";
    clipper->setInverted(true);
    EXPECT_TRUE(pixelNear(frame(), 20, 20, kWhite));
    clipper->setInverted(false);
    clipper->setStencil(nullptr);
    Image f = frame();
    EXPECT_TRUE(pixelNear(f, 20, 20, kWhite)) << "without a stencil nothing is clipped";
    EXPECT_TRUE(pixelNear(f, 2, 2, kWhite));
}

TEST_F(ClippingNodeTest, AlphaThresholdBelowOneClipsToTheOpaquePixels) {
    Image picture(20, 20, kClear);
    picture.fillRect(5, 0, 10, 10, kRed);  // opaque top-middle of the picture
    ClippingNode* clipper = ClippingNode::create(Sprite::createWithTexture(engine::Texture2D::createWithImage(picture)));
    clipper->getStencil()->setAnchorPoint({0, 0});  // the picture covers design 0..20
    Sprite* overlay = Sprite::createWithTexture(solid(kWhite, 40, 40));
    overlay->setAnchorPoint({0, 0});
    clipper->addChild(overlay);
    root_->addChild(clipper);

    Image whole = frame();
    EXPECT_TRUE(pixelNear(whole, 1, 38, kWhite)) << "threshold 1: the whole picture rectangle counts";
    EXPECT_TRUE(pixelNear(whole, 21, 38, kBlack));

    clipper->setAlphaThreshold(0.5f);
    Image opaque = frame();
    EXPECT_TRUE(pixelNear(opaque, 10, 25, kWhite)) << "inside the opaque block (design 5..15, 10..20)";
    EXPECT_TRUE(pixelNear(opaque, 1, 25, kBlack));
    EXPECT_TRUE(pixelNear(opaque, 10, 35, kBlack));
}

}  // namespace
