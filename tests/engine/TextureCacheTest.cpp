#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderAssets.h"

using engine::Director;
using engine::Image;
using engine::Texture2D;
using engine::TextureCache;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    TextureCacheTest() {
        assets_.writeImage("image/a.png", Image(4, 2, {1, 2, 3, 255}));
        assets_.writeImage("image/b.png", Image(8, 8, {9, 9, 9, 255}));
    }
    ~TextureCacheTest() override { Director::getInstance()->reset(); }
    void frame() { Director::getInstance()->mainLoop(1.0f / 30.0f); }

    TextureCache& cache_ = TextureCache::getInstance();
    testing_support::RenderAssets assets_;
};

TEST_F(TextureCacheTest, AddImageDecodesOnceAndKeepsThePixels) {
    Texture2D* texture = cache_.addImage("image/a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getImage().getPixel(3, 1), engine::Color4B(1, 2, 3, 255));
    EXPECT_EQ(cache_.addImage("image/a.png"), texture);
    EXPECT_EQ(cache_.addImage(assets_.path("image/a.png")), texture) << "keyed by full path";
    cache_.removeTextureForKey("image/a.png");
    EXPECT_EQ(cache_.getTextureForKey("image/a.png"), nullptr);
}

TEST_F(TextureCacheTest, AsyncCompletionArrivesOnALaterFrame) {
    std::vector<Texture2D*> got;
    auto record = [&](Texture2D* texture) { got.push_back(texture); };
    cache_.addImageAsync("image/a.png", record);
    cache_.addImageAsync("image/a.png", record);
    cache_.addImageAsync("image/b.png", record);
    cache_.waitForPendingDecodes();
    EXPECT_TRUE(got.empty()) << "never inside the request, nor before a frame starts";
    EXPECT_EQ(cache_.getTextureForKey("image/a.png"), nullptr);

    frame();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]) << "one decode for both requests";
    EXPECT_EQ(got[0], cache_.getTextureForKey("image/a.png"));
    EXPECT_EQ(got[2], cache_.getTextureForKey("image/b.png"));
    EXPECT_EQ(got[2]->getPixelsWide(), 8);

    // Already cached: still answered in a later frame, not inside the call.
    got.clear();
    cache_.addImageAsync("image/b.png", record);
    EXPECT_TRUE(got.empty());
    frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->getPixelsWide(), 8);
}

TEST_F(TextureCacheTest, ALoadAtOnceWhileDecodingKeepsOneTexture) {
    Texture2D* got = nullptr;
    cache_.addImageAsync("image/a.png", [&](Texture2D* texture) { got = texture; });
    Texture2D* now = cache_.addImage("image/a.png");
    cache_.waitForPendingDecodes();
    frame();
    EXPECT_EQ(got, now);
    EXPECT_EQ(cache_.getTextureForKey("image/a.png"), now);
}

TEST_F(TextureCacheTest, FailedLoadsLogOneLineAndAnswerNull) {
    assets_.writeText("image/junk.png", "not a picture");
    testing_support::LogCapture log;
    EXPECT_EQ(cache_.addImage("image/missing.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);

    std::vector<Texture2D*> got;
    cache_.addImageAsync("image/junk.png", [&](Texture2D* texture) { got.push_back(texture); });
    cache_.waitForPendingDecodes();
    frame();
    ASSERT_EQ(got.size(), 1u) << "whoever waits is answered";
    EXPECT_EQ(got[0], nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("image/junk.png"));
}

TEST_F(TextureCacheTest, WaitForQuitDropsQueuedRequests) {
    int calls = 0;
    for (int i = 0; i < 3; ++i) cache_.addImageAsync("image/a.png", [&](Texture2D*) { ++calls; });
    cache_.waitForQuit();
    frame();
    frame();
    EXPECT_EQ(calls, 0);
    cache_.addImageAsync("image/b.png", [&](Texture2D* texture) { calls += texture ? 1 : 100; });
    cache_.waitForPendingDecodes();
    frame();
    EXPECT_EQ(calls, 1) << "a new request starts a new worker";
}

}  // namespace
