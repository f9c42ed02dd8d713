#include "engine/render/ClippingNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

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
        Scale9Sprite* stencil =
            Scale9Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(solid(kRed, 9, 9)));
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

// The new-player guide: a semi-transparent overlay, a small atlas picture stretched over the
// whole target, drawn everywhere except a window over one button. Every pixel must be covered
// exactly once by the overlay's own texels or not at all: a gap shows black, a seam drawn twice
// shows brighter than the overlay, a wrong texel shows the atlas's red.
TEST_F(ClippingNodeTest, InvertedClipperCoversEverythingOutsideItsWindowExactlyOnce) {
    struct Case {
        const char* name;
        int width, height;  // the target, one point per pixel
        int atlas;          // square atlas side; the overlay is its 16 x 16 picture in the far corner
        float x, y, w, h;   // the window's centre and size
        float rotation;
    };
    const Case cases[] = {
        {"on whole pixels", 40, 40, 32, 20, 20, 20, 10, 0},
        {"on fractions of a pixel", 40, 40, 32, 17.3f, 22.6f, 13, 9, 0},
        {"off centre, near the bottom-left", 40, 40, 32, 8, 7, 10, 6, 0},
        {"reaching past the right edge", 40, 40, 32, 36, 20, 12, 16, 0},
        {"rotated", 40, 40, 32, 20, 20, 16, 10, 30},
        {"rotated steeply, off centre", 40, 40, 32, 13.3f, 27.3f, 8, 7, 39},
        {"the game's screen, over a bottom button", 720, 1280, 2048, 300.4f, 1194.6f, 128, 135, 0},
        {"the game's screen, rotated", 720, 1280, 2048, 300, 500, 200, 120, 20},
        {"the game's screen, rotated steeply", 720, 1280, 2048, 219, 698.6f, 136, 197, 56},
    };
    const int overlay = 128;  // white at half opacity over black
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenRenderer target(c.width, c.height);
        engine::RefPtr<engine::Node> root = engine::Node::create();
        ClippingNode* clipper = ClippingNode::create();
        clipper->setInverted(true);
        clipper->setAlphaThreshold(1.0f);
        Image atlas(c.atlas, c.atlas, kRed);
        atlas.fillRect(c.atlas - 16, c.atlas - 16, 16, 16, kWhite);
        Sprite* dim = Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(
            engine::Texture2D::createWithImage(atlas), {c.atlas - 16.0f, c.atlas - 16.0f, 16, 16}));
        dim->setAnchorPoint({0, 0});
        dim->setScale(c.width / 16.0f, c.height / 16.0f);
        dim->setOpacity(overlay);
        clipper->addChild(dim);
        Scale9Sprite* stencil =
            Scale9Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(solid(kRed, 9, 9)));
        stencil->setContentSize({c.w, c.h});
        stencil->setPosition(c.x, c.y);
        stencil->setRotation(c.rotation);
        clipper->setStencil(stencil);
        root->addChild(clipper);
        target.renderer().drawScene(root.get());
        Image f = target.renderer().readPixels();

        // Distance of a pixel centre from the window's outline, in the window's own frame:
        // negative inside. Pixels within a pixel of the outline may go either way.
        const float radians = c.rotation * 3.14159265f / 180.0f;
        int wrong = 0;
        std::string firstWrong;
        for (int py = 0; py < c.height; ++py)
            for (int px = 0; px < c.width; ++px) {
                float dx = px + 0.5f - c.x, dy = (c.height - py - 0.5f) - c.y;
                float u = dx * std::cos(radians) - dy * std::sin(radians);
                float v = dx * std::sin(radians) + dy * std::cos(radians);
                float outside = std::max(std::fabs(u) - c.w / 2, std::fabs(v) - c.h / 2);
                const engine::Color4B got = f.getPixel(px, py);
                const bool grey = got.r == got.g && got.g == got.b;
                const bool black = grey && got.r <= 3, dimmed = grey && std::abs(got.r - overlay) <= 3;
                if (outside < -1.0f ? black : outside > 1.0f ? dimmed : black || dimmed) continue;
                if (wrong++ == 0)
                    firstWrong = (std::ostringstream() << "(" << px << ", " << py << ") is " << describe(got)
                                                       << (outside < 0 ? " inside" : " outside") << " the window")
                                     .str();
            }
        EXPECT_EQ(wrong, 0) << "wrong pixels, the first " << firstWrong;
    }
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
    ClippingNode* clipper =
        ClippingNode::create(Sprite::createWithTexture(engine::Texture2D::createWithImage(picture)));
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
