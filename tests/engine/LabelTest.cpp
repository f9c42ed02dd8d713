/*
 * Lays out and draws labels on a 40 x 40 frame, checking their content sizes and single pixels.
 * The bitmap font is written by the fixture with simple metrics, so its expected pixels can be
 * worked out by hand. The TrueType text comes from an installed font whose exact shapes are not
 * known here, so it is checked by loose bounds and by where its colour appears. A test puts its
 * label under the root node, draws with frame() and draws again after each change.
 */
#include "engine/render/Label.h"

#include <gtest/gtest.h>

#include "tests/support/DrawFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderAssets.h"

using engine::Color3B;
using engine::Image;
using engine::Label;
using engine::Size;
using namespace testing_support;

namespace {

// Glyphs 8 x 10 drawn 1 px right of and 1 px below the pen, advancing 10; lines 12 apart.
const char* const kFont =
    "info face=\"Blocks\" size=12\n"
    "common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1\n"
    "page id=0 file=\"blocks.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=1 xadvance=10 page=0\n"
    "char id=66 x=8 y=0 width=8 height=10 xoffset=1 yoffset=1 xadvance=10 page=0\n"
    "char id=20320 x=16 y=0 width=8 height=10 xoffset=1 yoffset=1 xadvance=10 page=0\n";

// The TrueType test depends on this font being installed on the machine.
const char* const kTrueTypeFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public DrawFixture {
protected:
    // Both files must exist before a label asks for the font. The page image is all white, so each
    // glyph is a solid block.
    LabelTest() {
        assets_.writeText("fonts/blocks.fnt", kFont);
        assets_.writeImage("fonts/blocks.png", Image(32, 16, kWhite));
    }
    // Anchored at the bottom left and left at the origin, so label coordinates equal design
    // coordinates. The label is used without a null check, so the test font has to load.
    Label* bitmapLabel(const std::string& text) {
        Label* label = Label::createWithBMFont("fonts/blocks.fnt", text);
        label->setAnchorPoint({0, 0});
        root_->addChild(label);
        return label;
    }
    // Design-space coverage: true when the pixel whose centre is at (x + .5, y + .5) is lit.
    static bool lit(const Image& f, int x, int y) {
        // Image rows count from the top, so design y 0 is row 39. Either channel is enough, which
        // covers white, red and green text.
        return f.getPixel(x, 39 - y).r > 128 || f.getPixel(x, 39 - y).g > 128;
    }
    RenderAssets assets_;
};

TEST_F(LabelTest, BitmapTextIsLaidOutFromThePenWithLinesGoingDown) {
    Label* label = bitmapLabel("AB");
    // Two advances of 10 by one line of 12; the offsets do not widen the box.
    EXPECT_EQ(label->getContentSize(), Size(20, 12));
    Image f = frame();
    // Line top at y = 12; glyphs span y 1..11 and x 1..9 and 11..19.
    EXPECT_TRUE(lit(f, 1, 1));
    EXPECT_TRUE(lit(f, 8, 10));
    EXPECT_FALSE(lit(f, 0, 5)) << "xoffset";
    EXPECT_FALSE(lit(f, 9, 5)) << "gap between glyphs";
    EXPECT_TRUE(lit(f, 11, 5));
    EXPECT_FALSE(lit(f, 5, 11)) << "yoffset below the line top";
    EXPECT_FALSE(lit(f, 5, 0));

    // The three bytes are the UTF-8 form of character 20320, the font's third glyph. The literal
    // is split because B is a hex digit and would be read as part of the last escape.
    label->setString(
        "A\n\xe4\xbd\xa0"
        "B");  // a second line holding a CJK glyph
    EXPECT_EQ(label->getContentSize(), Size(20, 24));
    f = frame();
    // The box is now 24 high: the first line takes y 12 to 24 and the second 0 to 12.
    EXPECT_TRUE(lit(f, 5, 18)) << "the first line is on top";
    EXPECT_FALSE(lit(f, 15, 18));
    EXPECT_TRUE(lit(f, 5, 6));
    EXPECT_TRUE(lit(f, 15, 6));
}

TEST_F(LabelTest, AlignmentAnchorScaleAndColour) {
    Label* label = bitmapLabel("AB\nA");
    label->setAlignment(engine::TextHAlignment::Center);
    Image f = frame();
    // The 10 wide line moves in by (20 - 10) / 2 = 5, so its glyph covers x 6 to 14 instead of 1
    // to 9.
    EXPECT_FALSE(lit(f, 3, 6)) << "the short line is centred";
    EXPECT_TRUE(lit(f, 7, 6));
    EXPECT_TRUE(lit(f, 13, 6));

    label->setString("A");
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(20, 20);
    label->setScale(2);
    label->setColor(Color3B(255, 0, 0));
    f = frame();
    // 10 x 12 box doubled around (20, 20): x 10..30, y 8..32; the glyph x 12..28, y 10..30.
    EXPECT_TRUE(pixelNear(f, 13, 39 - 11, kRed));
    EXPECT_TRUE(pixelNear(f, 27, 39 - 29, kRed));
    // This pixel and the next are inside the label's box but in the doubled 1 px offsets left of
    // and above the glyph.
    EXPECT_TRUE(pixelNear(f, 11, 39 - 20, kBlack));
    EXPECT_TRUE(pixelNear(f, 20, 39 - 31, kBlack));
}

TEST_F(LabelTest, MissingCharactersAreLeftOutWithOneLine) {
    LogCapture log;
    Label* label = bitmapLabel("A?B?");
    // The two missing characters take no width, and they share one log line that counts them.
    EXPECT_EQ(label->getContentSize(), Size(20, 12));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("U+003F"));
    EXPECT_TRUE(log.contains("2 character"));
}

TEST_F(LabelTest, UnloadableFontsYieldNull) {
    LogCapture log;
    EXPECT_EQ(Label::createWithBMFont("fonts/none.fnt", "A"), nullptr);
    EXPECT_EQ(Label::createWithTTF("A", "fonts/none.ttf", 12), nullptr);
    EXPECT_TRUE(log.contains("fonts/none.fnt"));
    EXPECT_TRUE(log.contains("fonts/none.ttf"));
}

TEST_F(LabelTest, TrueTypeTextIsRenderedInItsBox) {
    Label* label = Label::createWithTTF("Hi", kTrueTypeFont, 20);
    ASSERT_NE(label, nullptr);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 10);
    EXPECT_GT(size.height, 15);
    label->setAnchorPoint({0, 0});
    label->setColor(Color3B(0, 255, 0));
    root_->addChild(label);
    Image f = frame();
    int inside = 0, outside = 0, red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            engine::Color4B c = f.getPixel(x, y);
            // Turns the image row into design y and tests it against the measured size, so text
            // drawn outside its own content box is caught.
            bool in = x < size.width && 39 - y < size.height;
            // The high threshold skips the faint pixels of smoothed glyph edges.
            if (c.g > 128) ++(in ? inside : outside);
            if (c.r > 64) ++red;
        }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(red, 0) << "the text takes the label's colour";

    Size before = label->getContentSize();
    label->setString("Hi Hi");
    EXPECT_GT(label->getContentSize().width, before.width);

    // With explicit dimensions the content size is the box asked for, not the measured text.
    Label* boxed = Label::createWithTTF("Hi", kTrueTypeFont, 12, Size(100, 50));
    EXPECT_EQ(boxed->getContentSize(), Size(100, 50));
}

}  // namespace
