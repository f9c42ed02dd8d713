/*
 * Loads small atlas texts into the shared SpriteFrameCache and checks which frames can be found
 * afterwards. An atlas names a texture and the rectangles its frames take from it. A frame that
 * does not fit is left out while its neighbours stay, whereas an atlas that cannot be read or
 * lacks its texture adds nothing. The fixture writes one sheet and two atlases before a test
 * starts, and tests add further atlases of their own. Captured log lines are checked together with
 * the lookups.
 */
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderAssets.h"

using engine::Image;
using engine::Rect;
using engine::SpriteFrameCache;

namespace {

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    // Both atlases cut from the same 64 x 32 sheet and share the name two.png with different
    // rectangles, so a lookup shows whose frame was kept.
    SpriteFrameCacheTest() {
        assets_.writeImage("image/sheet.png", Image(64, 32, {255, 0, 0, 255}));
        assets_.writeText("image/a.plist", R"({"texture": "sheet.png", "frames": {
            "one.png": {"x": 0, "y": 0, "w": 32, "h": 32},
            "two.png": {"x": 32, "y": 8, "w": 16, "h": 24}}})");
        assets_.writeText("image/b.plist", R"({"texture": "sheet.png", "frames": {
            "two.png": {"x": 0, "y": 0, "w": 8, "h": 8},
            "three.png": {"x": 8, "y": 0, "w": 8, "h": 8}}})");
    }
    SpriteFrameCache& cache_ = SpriteFrameCache::getInstance();
    testing_support::RenderAssets assets_;
};

TEST_F(SpriteFrameCacheTest, FramesComeFromTheAtlasTextureBesideTheAtlas) {
    cache_.addSpriteFramesWithFile("image/a.plist");
    engine::SpriteFrame* two = cache_.getSpriteFrameByName("two.png");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getRect(), Rect(32, 8, 16, 24));
    EXPECT_EQ(two->getOriginalSize(), engine::Size(16, 24));
    // The atlas says "sheet.png", but the texture is cached as "image/sheet.png": the name is
    // taken relative to the atlas's own folder.
    EXPECT_EQ(two->getTexture(), engine::TextureCache::getInstance().getTextureForKey("image/sheet.png"));
    // Frames of one atlas share a single texture object.
    EXPECT_EQ(two->getTexture(), cache_.getSpriteFrameByName("one.png")->getTexture());
    EXPECT_TRUE(cache_.isSpriteFramesWithFileLoaded("image/a.plist"));
}

TEST_F(SpriteFrameCacheTest, FirstFrameOfANameWinsAndRemovalTakesOnlyWhatAnAtlasAdded) {
    cache_.addSpriteFramesWithFile("image/a.plist");
    cache_.addSpriteFramesWithFile("image/b.plist");
    // The rectangle is the one from a, loaded first; b's 8 x 8 frame of that name was passed over,
    // so three.png is all that b added.
    EXPECT_EQ(cache_.getSpriteFrameByName("two.png")->getRect(), Rect(32, 8, 16, 24));
    ASSERT_NE(cache_.findSpriteFrame("three.png"), nullptr);

    cache_.removeSpriteFramesFromFile("image/b.plist");
    EXPECT_EQ(cache_.findSpriteFrame("three.png"), nullptr);
    ASSERT_NE(cache_.findSpriteFrame("two.png"), nullptr) << "b never added two.png, so removing b keeps it";
    EXPECT_FALSE(cache_.isSpriteFramesWithFileLoaded("image/b.plist"));

    cache_.removeSpriteFramesFromFile("image/a.plist");
    EXPECT_EQ(cache_.findSpriteFrame("one.png"), nullptr);
    EXPECT_EQ(cache_.findSpriteFrame("two.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MissingFrameLogsOneLineAndYieldsNull) {
    cache_.addSpriteFramesWithFile("image/a.plist");
    // Opened after the atlas is loaded, so the count covers the lookup alone.
    testing_support::LogCapture log;
    EXPECT_EQ(cache_.getSpriteFrameByName("absent.png"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("absent.png"), std::string::npos);
}

TEST_F(SpriteFrameCacheTest, BadAtlasesLogOneLineAndAddNothing) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
    };
    // One case for each step that can go wrong: no file, text that breaks off, no texture name,
    // frames given as a list, and a texture whose picture is not there.
    const Case cases[] = {
        {"image/missing.plist", nullptr},
        {"image/broken.plist", R"({"texture": "sheet.png", "frames": {)"},
        {"image/notexture.plist", R"({"frames": {"x.png": {"x": 0, "y": 0, "w": 1, "h": 1}}})"},
        {"image/noframes.plist", R"({"texture": "sheet.png", "frames": []})"},
        {"image/lostpicture.plist",
         R"({"texture": "gone.png", "frames": {"x.png": {"x": 0, "y": 0, "w": 1, "h": 1}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without text writes no file, which is the very thing it tests.
        if (c.text) assets_.writeText(c.name, c.text);
        testing_support::LogCapture log;
        cache_.addSpriteFramesWithFile(c.name);
        EXPECT_FALSE(log.lines().empty());
        EXPECT_TRUE(log.contains(c.name));
        // Two of the atlases describe a well-formed x.png, so this shows that good frames are not
        // added when the texture is lacking.
        EXPECT_EQ(cache_.findSpriteFrame("x.png"), nullptr);
        // An atlas that was not taken in must not count as loaded.
        EXPECT_FALSE(cache_.isSpriteFramesWithFileLoaded(c.name));
    }
}

TEST_F(SpriteFrameCacheTest, FramesThatDoNotFitAreSkippedWithOneLine) {
    assets_.writeText("image/partly.plist", R"({"texture": "sheet.png", "frames": {
        "good.png": {"x": 0, "y": 0, "w": 8, "h": 8},
        "outside.png": {"x": 60, "y": 0, "w": 8, "h": 8},
        "nowidth.png": {"x": 0, "y": 0, "w": 0, "h": 8},
        "text.png": {"x": "0", "y": 0, "w": 8, "h": 8},
        "negative.png": {"x": -1, "y": 0, "w": 8, "h": 8}}})");
    testing_support::LogCapture log;
    cache_.addSpriteFramesWithFile("image/partly.plist");
    // Four frames are refused but share one line that gives their number, so a badly broken atlas
    // does not flood the log. On the 64 px wide sheet, outside.png would reach 60 + 8 = 68; the
    // others have no width, a text for a number, and a negative start.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("4 malformed"));
    EXPECT_NE(cache_.findSpriteFrame("good.png"), nullptr);
    for (const char* bad : {"outside.png", "nowidth.png", "text.png", "negative.png"})
        EXPECT_EQ(cache_.findSpriteFrame(bad), nullptr) << bad;
}

TEST_F(SpriteFrameCacheTest, TrimmedFramesKeepTheWholePicturesSizeAndBadTrimsAreSkipped) {
    assets_.writeText("image/trimmed.plist", R"({"texture": "sheet.png", "frames": {
        "ink.png": {"x": 4, "y": 2, "w": 10, "h": 6, "ox": 3, "oy": 1, "ow": 20, "oh": 9},
        "whole.png": {"x": 0, "y": 0, "w": 8, "h": 8},
        "spills.png": {"x": 0, "y": 0, "w": 10, "h": 6, "ox": 12, "oy": 0, "ow": 20, "oh": 9},
        "halfway.png": {"x": 0, "y": 0, "w": 10, "h": 6, "ow": 20, "oh": 9},
        "behind.png": {"x": 0, "y": 0, "w": 10, "h": 6, "ox": -1, "oy": 0, "ow": 20, "oh": 9}}})");
    testing_support::LogCapture log;
    cache_.addSpriteFramesWithFile("image/trimmed.plist");
    // The rectangle is where the pixels lie in the sheet, the offset where they sit in the
    // untrimmed picture. Here 3 + 10 = 13 fits in 20 and 1 + 6 = 7 fits in 9.
    engine::SpriteFrame* ink = cache_.findSpriteFrame("ink.png");
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(ink->getRect(), Rect(4, 2, 10, 6));
    EXPECT_EQ(ink->getOffset(), engine::Vec2(3, 1));
    EXPECT_EQ(ink->getOriginalSize(), engine::Size(20, 9));
    EXPECT_TRUE(ink->isTrimmed());
    ASSERT_NE(cache_.findSpriteFrame("whole.png"), nullptr);
    // Without the four trim fields a frame counts as whole.
    EXPECT_FALSE(cache_.findSpriteFrame("whole.png")->isTrimmed());
    // For spills.png 12 + 10 = 22 exceeds the width of 20, halfway.png gives a whole size but no
    // offset, and behind.png starts at -1.
    EXPECT_TRUE(log.contains("3 malformed"));
    for (const char* bad : {"spills.png", "halfway.png", "behind.png"})
        EXPECT_EQ(cache_.findSpriteFrame(bad), nullptr) << bad;
}

TEST_F(SpriteFrameCacheTest, AnAtlasLoadedInTheBackgroundAddsItsFramesWhenItsTextureIsIn) {
    std::vector<bool> answers;
    cache_.addSpriteFramesWithFileAsync("image/a.plist", [&](bool added) { answers.push_back(added); });
    // Asked for second but answered first: without a readable atlas there is no texture to wait
    // for, so false comes before the call returns.
    cache_.addSpriteFramesWithFileAsync("image/missing.plist", [&](bool added) { answers.push_back(added); });
    EXPECT_EQ(cache_.findSpriteFrame("one.png"), nullptr) << "not before its texture is decoded";
    EXPECT_EQ(answers, std::vector<bool>{false}) << "an unreadable atlas answers at once";
    // The decode has to be over before the frame below runs, or that frame could pass too early to
    // deliver the texture.
    engine::TextureCache::getInstance().waitForPendingDecodes();
    engine::Director::getInstance()->mainLoop(1.0f / 30.0f);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    ASSERT_NE(cache_.findSpriteFrame("two.png"), nullptr);
    EXPECT_EQ(cache_.findSpriteFrame("two.png")->getRect(), Rect(32, 8, 16, 24));
    // No wait and no frame after this call: the atlas is in already, so its answer is the third at
    // once.
    cache_.addSpriteFramesWithFileAsync("image/a.plist", [&](bool added) { answers.push_back(added); });
    EXPECT_EQ(answers.size(), 3u) << "an atlas already in answers at once";
}

}  // namespace
