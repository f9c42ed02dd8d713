/*
 * Loads small pictures through the shared TextureCache and checks which texture comes back, when a
 * callback runs and whether decoded pixels stay in memory. Asynchronous requests go through two
 * stages: waitForPendingDecodes() lets the workers finish, and the next frame() runs the
 * callbacks. Without workers the decoding itself happens inside frame(). The cache, the director
 * and the worker switch outlive a single test, so the fixture resets the director and tests that
 * turn workers off turn them on again.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WorkerThreads.h"
#include "engine/scene/Director.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OffscreenRenderer.h"
#include "tests/support/RenderAssets.h"

using engine::Director;
using engine::Image;
using engine::Texture2D;
using engine::TextureCache;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    // The pictures differ in size and colour so that a mix-up shows. The 4 by 2 shape also reveals
    // swapped width and height.
    TextureCacheTest() {
        assets_.writeImage("image/a.png", Image(4, 2, {1, 2, 3, 255}));
        assets_.writeImage("image/b.png", Image(8, 8, {9, 9, 9, 255}));
    }
    // Members are destroyed after this body, so assets_ still exists while the director resets.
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
    // (3, 1) is the last pixel of a 4 by 2 picture, so a wrong row length or a short read would
    // show here.
    EXPECT_EQ(texture->getImage().getPixel(3, 1), engine::Color4B(1, 2, 3, 255));
    EXPECT_EQ(cache_.addImage("image/a.png"), texture);
    EXPECT_EQ(cache_.addImage(assets_.path("image/a.png")), texture) << "keyed by full path";
    cache_.removeTextureForKey("image/a.png");
    EXPECT_EQ(cache_.getTextureForKey("image/a.png"), nullptr);
}

TEST_F(TextureCacheTest, AsyncCompletionArrivesOnALaterFrame) {
    std::vector<Texture2D*> got;
    // Takes got by reference, so got has to outlive the requests; the frames run below answer them
    // before the test ends.
    auto record = [&](Texture2D* texture) { got.push_back(texture); };
    cache_.addImageAsync("image/a.png", record);
    cache_.addImageAsync("image/a.png", record);
    cache_.addImageAsync("image/b.png", record);
    // Makes the result predictable: once the decoding is finished, one frame() is enough to
    // deliver all three answers, in the order of the requests.
    cache_.waitForPendingDecodes();
    EXPECT_TRUE(got.empty()) << "never inside the request, nor before a frame starts (though the wait uploads)";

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
    // The picture may still be decoding at this point. Callers may keep the pointer returned here,
    // so the late background result must not replace it in the cache; the pending callback
    // receives this same texture.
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
    // The capture has run since before the first failure, so two lines in total mean one for the
    // missing file and one for the undecodable file.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("image/junk.png"));
}

TEST_F(TextureCacheTest, AddImagesLoadsEveryPictureAtOnceWithOrWithoutWorkers) {
    assets_.writeImage("image/c.png", Image(3, 5, {7, 7, 7, 255}));
    for (bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "worker threads" : "main thread only");
        engine::WorkerThreads::setEnabled(threads);
        testing_support::LogCapture log;
        Texture2D* cached = cache_.addImage("image/a.png");
        // One list mixes a cached picture, a missing one and a duplicate. The missing one must
        // neither stop image/c.png behind it nor cost more than the single log line counted below.
        cache_.addImages({"image/a.png", "image/b.png", "image/missing.png", "image/c.png", "image/b.png"});
        EXPECT_EQ(cache_.getTextureForKey("image/a.png"), cached) << "a cached picture is not decoded again";
        ASSERT_NE(cache_.getTextureForKey("image/b.png"), nullptr);
        ASSERT_NE(cache_.getTextureForKey("image/c.png"), nullptr);
        EXPECT_EQ(cache_.getTextureForKey("image/c.png")->getImage().getPixel(2, 4), engine::Color4B(7, 7, 7, 255));
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("image/missing.png"));
        // Without this the second round would find b and c already cached and would pass without
        // decoding anything on the main thread.
        cache_.removeAllTextures();
    }
    engine::WorkerThreads::setEnabled(true);
}

TEST_F(TextureCacheTest, WithoutWorkerThreadsAsyncLoadsDecodeOnePerFrameInOrder) {
    engine::WorkerThreads::setEnabled(false);
    std::vector<std::string> got;
    // Asked for before the first frame: that frame is drawn without decoding.
    Director::getInstance()->reset();
    cache_.addImageAsync("image/b.png", [&](Texture2D* texture) { got.push_back(texture ? "first" : "null"); });
    frame();
    EXPECT_TRUE(got.empty());
    frame();
    // Two more frames but one expected answer: a repeated callback would add a second entry.
    frame();
    ASSERT_EQ(got, std::vector<std::string>{"first"});
    got.clear();
    // Drops the cached texture so that the next request for b has to decode and take a turn of its
    // own.
    cache_.removeTextureForKey("image/b.png");

    auto record = [&](const char* name) {
        // The name is held by value because the callback runs long after record() has returned;
        // got is shared by reference.
        return [&got, name](Texture2D* texture) { got.push_back(texture ? name : "null"); };
    };
    cache_.addImageAsync("image/a.png", record("a"));
    cache_.addImageAsync("image/b.png", record("b"));
    // Asked for after b but answered before it, because it shares the decode of the first request
    // for a. The next frame answers both requests for a, the one after it answers b, and a third
    // adds nothing.
    cache_.addImageAsync("image/a.png", record("a again"));
    cache_.waitForPendingDecodes();  // nothing to wait for: no worker
    EXPECT_TRUE(got.empty());
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "a again"}));
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "a again", "b"}));
    frame();
    EXPECT_EQ(got.size(), 3u);

    cache_.addImageAsync("image/missing.png", record("missing"));
    // Discards the queued request along with its callback, so the count stays at 3 after the next
    // frame.
    cache_.waitForQuit();
    frame();
    EXPECT_EQ(got.size(), 3u) << "a dropped request is never answered";
    cache_.addImageAsync("image/c-missing.png", record("c"));
    frame();
    EXPECT_EQ(got.back(), "null") << "and does not hold up the next one";
    engine::WorkerThreads::setEnabled(true);
}

TEST_F(TextureCacheTest, FilePicturesLetTheirPixelsGoOnceUploadedAndDecodeThemAgainWhenNeeded) {
    Texture2D* texture = cache_.addImage("image/a.png");
    // Held by a RefPtr because this texture is made directly and is not in the cache.
    engine::RefPtr<Texture2D> made = Texture2D::createWithImage(Image(2, 2, {5, 6, 7, 255}));
    {
        testing_support::OffscreenRenderer first(8, 8);
        ASSERT_NE(texture->getSDLTexture(first.renderer()), nullptr);
        ASSERT_NE(made->getSDLTexture(first.renderer()), nullptr);
        EXPECT_FALSE(texture->hasPixels()) << "the device holds them";
        EXPECT_TRUE(made->hasPixels()) << "a picture made in memory has no file to come back from";
        EXPECT_EQ(texture->getPixelsWide(), 4);
        // The pixels were let go after the upload, so this read decodes the file again. Reading
        // them this way does not make the texture keep them: after the next upload they are gone
        // once more.
        EXPECT_EQ(texture->getImage().getPixel(3, 1), engine::Color4B(1, 2, 3, 255));
    }
    {
        testing_support::OffscreenRenderer second(8, 8);
        ASSERT_NE(texture->getSDLTexture(second.renderer()), nullptr) << "uploaded again from the file";
        EXPECT_FALSE(texture->hasPixels());
        // Needs the alpha values, so the file is decoded again. Unlike getImage() above, this call
        // makes the texture keep its pixels, which the third upload then shows.
        EXPECT_EQ(texture->getOpaqueBounds(engine::Rect(0, 0, 4, 2), 0.5f), engine::Rect(0, 0, 4, 2));
    }
    // Not in a block of its own, since the loads further down need a renderer that is still
    // active.
    testing_support::OffscreenRenderer third(8, 8);
    ASSERT_NE(texture->getSDLTexture(third.renderer()), nullptr);
    EXPECT_TRUE(texture->hasPixels()) << "clipping reads its alpha every frame: it keeps them";

    // With a renderer active, a picture is uploaded as it comes in, at once or in the background.
    Texture2D* now = cache_.addImage("image/b.png");
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(now->hasPixels());
    cache_.removeTextureForKey("image/b.png");
    engine::RefPtr<Texture2D> later;
    cache_.addImageAsync("image/b.png", [&](Texture2D* loaded) { later = loaded; });
    cache_.waitForPendingDecodes();
    frame();
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->hasPixels());
    EXPECT_EQ(later->getImage().getPixel(7, 7), engine::Color4B(9, 9, 9, 255));
}

// The workers hold a few megabytes of decoded pictures at most; one larger than that still loads,
// alone, and the smaller ones behind it follow.
TEST_F(TextureCacheTest, APictureLargerThanTheDecodeBudgetStillLoads) {
    // At four bytes a pixel this is 2100 * 2100 * 4 = 17,640,000 bytes. A worker that waited for
    // that much room within the budget would never start on it, and the wait below would hang.
    assets_.writeImage("image/huge.png", Image(2100, 2100, {4, 5, 6, 255}));
    std::vector<std::string> arrived;
    for (const char* name : {"image/huge.png", "image/a.png", "image/b.png"})
        cache_.addImageAsync(name, [&arrived, name](Texture2D* texture) {
            // Failed loads are left out, so a picture that did not load shows up as a missing name
            // in the final comparison.
            if (texture) arrived.push_back(name);
        });
    cache_.waitForPendingDecodes();
    frame();
    EXPECT_EQ(arrived, (std::vector<std::string>{"image/huge.png", "image/a.png", "image/b.png"}));
}

TEST_F(TextureCacheTest, WaitForQuitDropsQueuedRequests) {
    int calls = 0;
    for (int i = 0; i < 3; ++i) cache_.addImageAsync("image/a.png", [&](Texture2D*) { ++calls; });
    cache_.waitForQuit();
    frame();
    frame();
    EXPECT_EQ(calls, 0);
    // Adding 100 for a null texture keeps a failed load from passing as the one successful call
    // expected below.
    cache_.addImageAsync("image/b.png", [&](Texture2D* texture) { calls += texture ? 1 : 100; });
    cache_.waitForPendingDecodes();
    frame();
    EXPECT_EQ(calls, 1) << "a new request starts a new worker";
}

}  // namespace
