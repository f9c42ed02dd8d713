// A picture stored trimmed in an atlas (its ink only, placed by an offset inside the whole
// picture's size) must draw exactly as the whole picture does, through every node that draws
// frames: sprites (also flipped), nine-slices (also flipped), loading bars and clipping stencils.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "tests/support/DrawFixture.h"

using engine::Image;
using engine::Rect;
using engine::SpriteFrame;
using namespace testing_support;

namespace {

constexpr int kWhole = 20;
// The ink of the whole picture, and where its trimmed copy (with one clear pixel around it, as
// the content baker stores it) sits in the atlas.
constexpr int kInkX = 4, kInkY = 6, kInkW = 12, kInkH = 8;
constexpr int kAtlasX = 7, kAtlasY = 3;

// Ink in four colours, so that a wrong flip or offset shows.
void paintInk(Image& image, int x, int y) {
    image.fillRect(x, y, kInkW / 2, kInkH / 2, kRed);
    image.fillRect(x + kInkW / 2, y, kInkW / 2, kInkH / 2, kGreen);
    image.fillRect(x, y + kInkH / 2, kInkW / 2, kInkH / 2, kBlue);
    image.fillRect(x + kInkW / 2, y + kInkH / 2, kInkW / 2, kInkH / 2, kWhite);
}

SpriteFrame* wholeFrame() {
    Image image(kWhole, kWhole, kClear);
    paintInk(image, kInkX, kInkY);
    return SpriteFrame::createWithTexture(engine::Texture2D::createWithImage(image));
}

SpriteFrame* trimmedFrame() {
    Image atlas(32, 32, kClear);
    paintInk(atlas, kAtlasX + 1, kAtlasY + 1);
    return SpriteFrame::createWithTexture(engine::Texture2D::createWithImage(atlas),
                                          Rect(kAtlasX, kAtlasY, kInkW + 2, kInkH + 2),
                                          engine::Vec2(kInkX - 1, kInkY - 1), engine::Size(kWhole, kWhole));
}

class TrimmedFrameTest : public DrawFixture {
protected:
    ~TrimmedFrameTest() override { engine::SpriteFrameCache::getInstance().removeSpriteFrames(); }

    // The frame drawn by `build`, which hangs its nodes on the root.
    Image drawn(SpriteFrame* picture, const std::function<void(SpriteFrame*)>& build) {
        root_->removeAllChildren();
        build(picture);
        return frame();
    }
};

engine::Sprite* placedSprite(SpriteFrame* frame, bool flipX, bool flipY) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
    // Whole pixels on screen: the software renderer rounds a quad's edges to them.
    sprite->setPosition(20, 20);
    sprite->setScale(2);
    sprite->setFlippedX(flipX);
    sprite->setFlippedY(flipY);
    return sprite;
}

// A nine-slice of the frame with these caps at this size, flipped both ways or not.
std::function<void(engine::Node*, SpriteFrame*)> nineSlice(Rect insets, engine::Size size, bool flipped) {
    return [insets, size, flipped](engine::Node* root, SpriteFrame* f) {
        auto* slices = engine::Scale9Sprite::createWithSpriteFrame(f, insets);
        slices->setContentSize(size);
        slices->setPosition(20, 20);
        slices->setFlippedX(flipped);
        slices->setFlippedY(flipped);
        root->addChild(slices);
    };
}

// A bar of the frame at `percent`, filling the way asked.
std::function<void(engine::Node*, SpriteFrame*)> loadingBar(float percent,
                                                            engine::ui::LoadingBar::Direction direction) {
    return [percent, direction](engine::Node* root, SpriteFrame* f) {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::SpriteFrameCache::getInstance().addSpriteFrame(f, "bar.png");
        auto* bar = engine::ui::LoadingBar::create("bar.png", percent);
        bar->setDirection(direction);
        bar->setPosition(engine::Vec2(20, 20));
        bar->setScale(2);
        root->addChild(bar);
    };
}

TEST_F(TrimmedFrameTest, DrawsAsTheWholePicture) {
    struct Case {
        const char* name;
        std::function<void(engine::Node* root, SpriteFrame* frame)> build;
    };
    const Case cases[] = {
        {"sprite", [](engine::Node* root, SpriteFrame* f) { root->addChild(placedSprite(f, false, false)); }},
        {"sprite flipped x", [](engine::Node* root, SpriteFrame* f) { root->addChild(placedSprite(f, true, false)); }},
        {"sprite flipped y", [](engine::Node* root, SpriteFrame* f) { root->addChild(placedSprite(f, false, true)); }},
        {"nine-slice", nineSlice(Rect(5, 8, 10, 4), {36, 30}, false)},
        {"nine-slice flipped", nineSlice(Rect(7, 7, 6, 6), {30, 38}, true)},
        {"loading bar from the left", loadingBar(40.0f, engine::ui::LoadingBar::Direction::LEFT)},
        {"loading bar from the right", loadingBar(65.0f, engine::ui::LoadingBar::Direction::RIGHT)},
        {"clipping stencil's ink",
         [](engine::Node* root, SpriteFrame* f) {
             auto* clipper = engine::ClippingNode::create(placedSprite(f, true, false));
             clipper->setAlphaThreshold(0.5f);
             engine::Sprite* fill = engine::Sprite::createWithTexture(solid(kGreen, 40, 40));
             fill->setPosition(20, 20);
             clipper->addChild(fill);
             root->addChild(clipper);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image whole = drawn(wholeFrame(), [&](SpriteFrame* f) { c.build(root_.get(), f); });
        Image trimmed = drawn(trimmedFrame(), [&](SpriteFrame* f) { c.build(root_.get(), f); });
        int differing = 0, inked = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x) {
                if (!pixelNear(trimmed, x, y, whole.getPixel(x, y), 2)) ++differing;
                if (!pixelNear(whole, x, y, kBlack, 2)) ++inked;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 0) << "the case draws something";
    }
}

TEST_F(TrimmedFrameTest, APartOfATrimmedFrameKeepsOnlyWhatIsStored) {
    SpriteFrame* frame = trimmedFrame();
    // The left half of the picture holds the ink's left part and its clear edge.
    engine::RefPtr<SpriteFrame> left(frame->createPart(Rect(0, 0, kWhole / 2, kWhole)));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getOriginalSize(), engine::Size(kWhole / 2, kWhole));
    EXPECT_EQ(left->getOffset(), engine::Vec2(kInkX - 1, kInkY - 1));
    EXPECT_EQ(left->getRect(), Rect(kAtlasX, kAtlasY, kWhole / 2 - (kInkX - 1), kInkH + 2));
    EXPECT_EQ(frame->createPart(Rect(0, 0, 2, kWhole)), nullptr) << "only clear pixels there";
}

}  // namespace
