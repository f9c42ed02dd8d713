#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderAssets.h"

using engine::Image;
using engine::Rect;
using engine::SpriteFrameCache;

namespace {

class SpriteFrameCacheTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(two->getTexture(), engine::TextureCache::getInstance().getTextureForKey("image/sheet.png"));
    EXPECT_EQ(two->getTexture(), cache_.getSpriteFrameByName("one.png")->getTexture());
    EXPECT_TRUE(cache_.isSpriteFramesWithFileLoaded("image/a.plist"));
}

TEST_F(SpriteFrameCacheTest, FirstFrameOfANameWinsAndRemovalTakesOnlyWhatAnAtlasAdded) {
    cache_.addSpriteFramesWithFile("image/a.plist");
    cache_.addSpriteFramesWithFile("image/b.plist");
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
        if (c.text) assets_.writeText(c.name, c.text);
        testing_support::LogCapture log;
        cache_.addSpriteFramesWithFile(c.name);
        EXPECT_FALSE(log.lines().empty());
        EXPECT_TRUE(log.contains(c.name));
        EXPECT_EQ(cache_.findSpriteFrame("x.png"), nullptr);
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
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("4 malformed"));
    EXPECT_NE(cache_.findSpriteFrame("good.png"), nullptr);
    for (const char* bad : {"outside.png", "nowidth.png", "text.png", "negative.png"})
        EXPECT_EQ(cache_.findSpriteFrame(bad), nullptr) << bad;
}

}  // namespace
