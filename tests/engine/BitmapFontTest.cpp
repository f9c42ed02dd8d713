/*
 * Tests bitmap fonts in two stages: parse turns the text of a .fnt file into a description or an
 * error, and getOrLoad reads such a file, loads its page images and caches the result. One sample
 * font serves both stages, so its glyph and kerning numbers appear again in the loading tests.
 */
#include "engine/render/BitmapFont.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/support/RenderAssets.h"

using engine::BitmapFont;

namespace {

// The sample is deliberately uneven: CRLF line ends, a quoted value containing a space, runs of
// padding spaces, and a third char line with no id. Id 49 is '1' and 20320 is U+4F60, the two
// characters looked up below.
const char* const kFont =
    "info face=\"Round Digits\" size=32 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=36 base=29 scaleW=64 scaleH=64 pages=1 packed=0\r\n"
    "page id=0 file=\"digits.png\"\r\n"
    "chars count=3\r\n"
    "char id=49   x=2     y=3     width=10    height=20    xoffset=1     yoffset=4    xadvance=12    page=0  "
    "chnl=15\r\n"
    "char id=20320 x=20 y=0 width=30 height=30 xoffset=0 yoffset=2 xadvance=32 page=0 chnl=15\r\n"
    "char x=1 y=1 width=1 height=1\r\n"
    "kernings count=1\r\n"
    "kerning first=49 second=20320 amount=-2\r\n";

TEST(BitmapFontTest, ParsesLinesPagesGlyphsAndKernings) {
    BitmapFont::Description font;
    std::string error;
    ASSERT_TRUE(BitmapFont::parse(kFont, font, error)) << error;
    EXPECT_EQ(font.lineHeight, 36);
    EXPECT_EQ(font.base, 29);
    ASSERT_EQ(font.pages.size(), 1u);
    EXPECT_EQ(font.pages.at(0), "digits.png");
    ASSERT_EQ(font.glyphs.size(), 2u) << "the char line without an id is skipped";
    const BitmapFont::Glyph& one = font.glyphs.at(U'1');
    EXPECT_EQ(std::make_tuple(one.x, one.y, one.width, one.height, one.xOffset, one.yOffset, one.xAdvance),
              std::make_tuple(2, 3, 10, 20, 1, 4, 12));
    EXPECT_EQ(font.glyphs.at(U'\u4f60').xAdvance, 32);
    EXPECT_EQ(font.kernings.at({U'1', U'\u4f60'}), -2);
}

// Each text must fail with an error that names the missing part. Empty text reports common, so
// that is checked before page, and a page with an empty file name counts as no page at all.
TEST(BitmapFontTest, RejectsTextsThatAreNotFonts) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "common"},
        {"page id=0 file=\"a.png\"\nchar id=1\n", "common"},
        {"common lineHeight=10 base=8\nchar id=65 x=0\n", "page"},
        {"common lineHeight=10 base=8\npage id=0 file=\"\"\n", "page"},
    };
    for (const Case& c : cases) {
        BitmapFont::Description font;
        std::string error;
        EXPECT_FALSE(BitmapFont::parse(c.text, font, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(BitmapFontTest, LoadsPagesBesideTheFileAndCachesTheFont) {
    testing_support::RenderAssets assets;
    assets.writeText("fonts/digits.fnt", kFont);
    // The font names its page just "digits.png", so the image is found only if the name is
    // resolved against the font's own folder.
    assets.writeImage("fonts/digits.png", engine::Image(64, 64, {255, 255, 255, 255}));
    BitmapFont* font = BitmapFont::getOrLoad("fonts/digits.fnt");
    ASSERT_NE(font, nullptr);
    // The same pointer twice shows that the second call returned the cached font.
    EXPECT_EQ(font, BitmapFont::getOrLoad("fonts/digits.fnt"));
    ASSERT_NE(font->getPage(0), nullptr);
    EXPECT_EQ(font->getPage(0)->getPixelsWide(), 64);
    EXPECT_EQ(font->getPage(1), nullptr);
    EXPECT_EQ(font->getGlyph(U'2'), nullptr);
    EXPECT_EQ(font->getKerning(U'1', U'\u4f60'), -2);
    // Kerning depends on order: only '1' followed by U+4F60 has an entry, and a pair without one
    // yields 0.
    EXPECT_EQ(font->getKerning(U'\u4f60', U'1'), 0);
}

TEST(BitmapFontTest, UnloadableFontsLogOneLineAndYieldNull) {
    testing_support::RenderAssets assets;
    assets.writeText("fonts/nopage.fnt", kFont);
    assets.writeText("fonts/empty.fnt", "");
    // Three ways to fail: no file, a valid description whose page image was never written, and
    // text that does not parse. A fresh capture per file ties the logged name to that attempt.
    for (const char* file : {"fonts/absent.fnt", "fonts/nopage.fnt", "fonts/empty.fnt"}) {
        testing_support::LogCapture log;
        EXPECT_EQ(BitmapFont::getOrLoad(file), nullptr) << file;
        EXPECT_TRUE(log.contains(file)) << file;
    }
}

}  // namespace
