/*
 * Draws small scenes into an offscreen renderer and compares the pixels read back with colours
 * worked out by hand or, in one test, with SDL's own output. A drawing test opens a frame, queues
 * quads, with clips around them where needed, and ends the frame, after which pixels, draw call
 * counts and capture reports can be checked. Design coordinates start at the bottom left while
 * pixel rows count from the top, so expected rows are flipped. The last tests follow capture
 * requests through success, failure and the loss of their renderer.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OffscreenRenderer.h"
#include "tests/support/PixelMatchers.h"
#include "tests/support/TempDir.h"

using engine::BlendMode;
using engine::ClipRegion;
using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::Renderer;
using engine::Size;
using engine::Vec2;
using engine::Vertex;
using testing_support::pixelNear;

namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

// Corners go bottom left, bottom right, top left, top right. v is 1 at the bottom and 0 at the
// top, so the first row of a picture ends up uppermost. Without a texture the quad is plain
// colour.
void addRect(Renderer& renderer, const Rect& r, Color4B color, float z = 0, BlendMode blend = BlendMode::Normal,
             engine::Texture2D* texture = nullptr) {
    Vertex quad[4] = {{{r.getMinX(), r.getMinY()}, color, {0, 1}},
                      {{r.getMaxX(), r.getMinY()}, color, {1, 1}},
                      {{r.getMinX(), r.getMaxY()}, color, {0, 0}},
                      {{r.getMaxX(), r.getMaxY()}, color, {1, 0}}};
    renderer.addQuad(z, texture, blend, quad);
}

class RendererTest : public ::testing::Test {
protected:
    // The body runs before target_ is destroyed, so whatever the pool lets go here still finds a
    // live renderer.
    ~RendererTest() override { engine::AutoreleasePool::getInstance().clear(); }
    Image drawn() {
        target_.renderer().endFrame();
        return target_.renderer().readPixels();
    }
    testing_support::OffscreenRenderer target_{40, 40};
    Renderer& renderer_ = target_.renderer();
};

TEST_F(RendererTest, DesignCoordinatesPointUpFromTheBottomLeft) {
    renderer_.beginFrame();
    addRect(renderer_, {0, 0, 10, 10}, kRed);
    Image frame = drawn();
    // The rect covers design y 0 to 10, which is pixel rows 30 to 39 of 40, so row 35 is red and
    // row 5 is not.
    EXPECT_TRUE(pixelNear(frame, 5, 35, kRed));
    EXPECT_TRUE(pixelNear(frame, 5, 5, kBlack));
    EXPECT_TRUE(pixelNear(frame, 35, 35, kBlack));
}

TEST_F(RendererTest, DesignAreaIsMappedOntoTheViewportAndClippedToIt) {
    testing_support::OffscreenRenderer wide(60, 40);
    Renderer& renderer = wide.renderer();
    // A 20 x 20 design area shown whole in 60 x 40 pixels: scale 2, bars of 10 on each side.
    renderer.setViewport({10, 0, 40, 40}, {20, 20});
    renderer.beginFrame();
    // Reaches past the design area on every side: x from -10 to 30 maps to pixels 10 + 2 * -10 =
    // -10 up to 70. Unless clipped to the viewport, it would paint the side bars white.
    addRect(renderer, {-10, -10, 40, 40}, kWhite);
    addRect(renderer, {0, 0, 5, 5}, kRed);
    renderer.endFrame();
    Image frame = renderer.readPixels();
    ASSERT_EQ(frame.getWidth(), 60);
    for (int y : {0, 20, 39}) {
        EXPECT_TRUE(pixelNear(frame, 5, y, kBlack));
        EXPECT_TRUE(pixelNear(frame, 55, y, kBlack));
        EXPECT_TRUE(pixelNear(frame, 30, y, kWhite));
    }
    // Design 0 to 5 becomes pixel columns 10 to 19 and rows 30 to 39, so these two points lie just
    // inside the red corner and (21, 28) just outside.
    EXPECT_TRUE(pixelNear(frame, 11, 38, kRed));
    EXPECT_TRUE(pixelNear(frame, 19, 31, kRed));
    EXPECT_TRUE(pixelNear(frame, 21, 28, kWhite));
}

TEST_F(RendererTest, CommandsAreOrderedByGlobalZThenByArrival) {
    renderer_.beginFrame();
    // Each of the three areas tests one rule. Here red at z 1 comes first yet must cover blue at
    // 0; on the right both have z 0, so the later green wins; in the upper area -2 must beat -3
    // although it arrived first.
    addRect(renderer_, {0, 0, 20, 20}, kRed, 1);
    addRect(renderer_, {0, 0, 20, 20}, kBlue, 0);
    addRect(renderer_, {20, 0, 20, 20}, kRed, 0);
    addRect(renderer_, {20, 0, 20, 20}, kGreen, 0);
    addRect(renderer_, {0, 20, 20, 20}, kGreen, -2);
    addRect(renderer_, {0, 20, 20, 20}, kBlue, -3);
    Image frame = drawn();
    EXPECT_TRUE(pixelNear(frame, 10, 30, kRed));
    EXPECT_TRUE(pixelNear(frame, 30, 30, kGreen));
    EXPECT_TRUE(pixelNear(frame, 10, 10, kGreen));
}

TEST_F(RendererTest, ConsecutiveDrawsOfOneTextureAndBlendShareOneGeometryCall) {
    auto* a = engine::Texture2D::createWithImage(Image(2, 2, kRed));
    auto* b = engine::Texture2D::createWithImage(Image(2, 2, kBlue));
    struct Case {
        const char* what;
        std::vector<std::tuple<engine::Texture2D*, float, BlendMode>> draws;
        int calls;
    };
    // Batching follows the order after sorting by z. In "global z regroups" the draws a, b, a
    // become a, a, b and need 2 calls, while in "texture changes" equal z keeps a, b, a and needs
    // 3.
    const Case cases[] = {
        {"sixty quads of one texture",
         std::vector<std::tuple<engine::Texture2D*, float, BlendMode>>(60, {a, 0.0f, BlendMode::Normal}), 1},
        {"global z regroups", {{a, 0, BlendMode::Normal}, {b, 1, BlendMode::Normal}, {a, 0, BlendMode::Normal}}, 2},
        {"texture changes", {{a, 0, BlendMode::Normal}, {b, 0, BlendMode::Normal}, {a, 0, BlendMode::Normal}}, 3},
        {"blend changes", {{a, 0, BlendMode::Normal}, {a, 0, BlendMode::Additive}}, 2},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        renderer_.beginFrame();
        float x = 0;
        for (const auto& [texture, z, blend] : c.draws) addRect(renderer_, {x++, 0, 10, 10}, kWhite, z, blend, texture);
        renderer_.endFrame();
        EXPECT_EQ(renderer_.getLastDrawCallCount(), c.calls) << c.what;
    }
}

TEST_F(RendererTest, VertexColourTintsTheTextureAndAlphaBlends) {
    Image picture(2, 2, {200, 100, 50, 255});
    auto* texture = engine::Texture2D::createWithImage(picture);
    renderer_.beginFrame();
    addRect(renderer_, {0, 0, 40, 40}, kWhite);
    addRect(renderer_, {0, 0, 20, 20}, {128, 255, 255, 255}, 0, BlendMode::Normal, texture);
    addRect(renderer_, {20, 0, 20, 20}, {0, 0, 0, 128});
    addRect(renderer_, {0, 20, 20, 20}, {255, 255, 255, 128}, 0, BlendMode::Normal, texture);
    Image frame = drawn();
    // The tint multiplies each channel: red is 200 * 128 / 255 = 100. Black at alpha 128 leaves
    // 127 of the white. In the last area the texture at alpha 128 is added to what remains of the
    // white: 100 + 127 = 227 for red, and likewise 177 and 152.
    EXPECT_TRUE(pixelNear(frame, 10, 30, {100, 100, 50, 255}));
    EXPECT_TRUE(pixelNear(frame, 30, 30, {127, 127, 127, 255}));
    EXPECT_TRUE(pixelNear(frame, 10, 10, {227, 177, 152, 255}));
}

TEST_F(RendererTest, AdditiveBlendingAddsInsteadOfCovering) {
    renderer_.beginFrame();
    addRect(renderer_, {0, 0, 40, 40}, kRed);
    addRect(renderer_, {0, 0, 20, 40}, kGreen, 0, BlendMode::Additive);
    addRect(renderer_, {20, 0, 20, 40}, kGreen);
    Image frame = drawn();
    EXPECT_TRUE(pixelNear(frame, 10, 20, {255, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(frame, 30, 20, kGreen));
}

TEST_F(RendererTest, ClipRegionsCutGeometryInsideOutsideAndNested) {
    // With y pointing up, hole runs counter-clockwise and leftHalf clockwise, so clipping that
    // depended on winding would fail for one of them.
    const Vec2 hole[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    const Vec2 leftHalf[4] = {{0, 0}, {0, 40}, {20, 40}, {20, 0}};  // clockwise on purpose
    renderer_.beginFrame();
    renderer_.pushClip(ClipRegion::outsideQuad(hole));
    addRect(renderer_, {0, 0, 40, 40}, kWhite);
    // Pushed while the first region is active, so both apply: red must land where x is below 20
    // and outside the hole.
    renderer_.pushClip(ClipRegion::insideQuad(leftHalf));
    addRect(renderer_, {0, 0, 40, 40}, kRed);
    renderer_.popClip();
    renderer_.popClip();
    renderer_.pushClip(ClipRegion::insideQuad(hole));
    // Starts inside the hole but runs on to x 55, so the region has to cut it at 30. Design y 15
    // to 20 is pixel rows 20 to 24, hence the checks in row 22.
    addRect(renderer_, {15, 15, 40, 5}, kBlue);
    renderer_.popClip();
    Image frame = drawn();
    EXPECT_TRUE(pixelNear(frame, 25, 15, kBlack)) << "the hole stays empty";
    EXPECT_TRUE(pixelNear(frame, 35, 5, kWhite));
    EXPECT_TRUE(pixelNear(frame, 35, 35, kWhite));
    EXPECT_TRUE(pixelNear(frame, 5, 20, kRed)) << "left of the hole, inside both regions";
    EXPECT_TRUE(pixelNear(frame, 15, 25, kBlack)) << "inside the hole the nested region draws nothing";
    EXPECT_TRUE(pixelNear(frame, 25, 22, kBlue));
    EXPECT_TRUE(pixelNear(frame, 35, 22, kWhite)) << "blue is cut at the hole's edge";
}

TEST_F(RendererTest, DegenerateStencilQuadHidesAllOrNothing) {
    // The corners lie on one line, so the quad encloses no area: nothing is inside it and
    // everything is outside. Red must vanish and green must appear whole.
    const Vec2 flat[4] = {{10, 10}, {30, 10}, {30, 10}, {10, 10}};
    renderer_.beginFrame();
    renderer_.pushClip(ClipRegion::insideQuad(flat));
    addRect(renderer_, {0, 0, 40, 20}, kRed);
    renderer_.popClip();
    renderer_.pushClip(ClipRegion::outsideQuad(flat));
    addRect(renderer_, {0, 20, 40, 20}, kGreen);
    renderer_.popClip();
    Image frame = drawn();
    EXPECT_TRUE(pixelNear(frame, 20, 30, kBlack));
    EXPECT_TRUE(pixelNear(frame, 20, 10, kGreen));
}

TEST_F(RendererTest, TextureOutlivesTheRendererThatUploadedIt) {
    // Kept alive across both renderers. An SDL texture belongs to the renderer that made it, so
    // once the inner scope ends the second renderer must be able to upload the picture afresh.
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::createWithImage(Image(2, 2, kBlue));
    {
        testing_support::OffscreenRenderer first(8, 8);
        first.renderer().beginFrame();
        addRect(first.renderer(), {0, 0, 8, 8}, kWhite, 0, BlendMode::Normal, texture.get());
        first.renderer().endFrame();
        EXPECT_TRUE(pixelNear(first.renderer().readPixels(), 4, 4, kBlue));
    }
    renderer_.beginFrame();
    addRect(renderer_, {0, 0, 40, 40}, kWhite, 0, BlendMode::Normal, texture.get());
    EXPECT_TRUE(pixelNear(drawn(), 20, 20, kBlue));
}

// A frame that draws what the last one drew is skipped; any change on screen draws again.
TEST_F(RendererTest, AFrameThatChangesNothingIsNotDrawnAgain) {
    engine::RefPtr<engine::Texture2D> blue = engine::Texture2D::createWithImage(Image(2, 2, kBlue));
    engine::RefPtr<engine::Texture2D> green = engine::Texture2D::createWithImage(Image(2, 2, kGreen));
    // Serves as tint and as expected colour, since tinting pure blue gives 255 * 128 / 255 = 128.
    const Color4B halfBlue{0, 0, 128, 255};
    struct Frame {
        const char* what;
        float y;
        Color4B tint;
        engine::Texture2D* texture;
        bool capture, invalidate, drawn;
        Color4B shown;
    };
    // The rows run in order on one renderer and each is judged against the frame before it, so
    // inserting or moving a row changes the expected drawn values. What counts is the visible
    // result: going to -50 takes the square off screen and is drawn, going on to -80 changes no
    // pixel and is skipped.
    const Frame frames[] = {
        // what                    y  tint      texture       capture invalidate drawn  shown
        {"first", 0, kWhite, blue.get(), false, false, true, kBlue},
        {"the same again", 0, kWhite, blue.get(), false, false, false, kBlue},
        {"moved", 1, kWhite, blue.get(), false, false, true, kBlue},
        {"tinted", 1, halfBlue, blue.get(), false, false, true, halfBlue},
        {"other texture", 1, kWhite, green.get(), false, false, true, kGreen},
        {"unchanged", 1, kWhite, green.get(), false, false, false, kGreen},
        {"a capture asked for", 1, kWhite, green.get(), true, false, true, kGreen},
        {"contents lost", 1, kWhite, green.get(), false, true, true, kGreen},
        {"unchanged after that", 1, kWhite, green.get(), false, false, false, kGreen},
        {"moved off screen", -50, kWhite, green.get(), false, false, true, kBlack},
        {"moved further off screen", -80, kWhite, green.get(), false, false, false, kBlack},
    };
    testing_support::TempDir dir;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        const unsigned long before = renderer_.getDrawnFrameCount();
        if (frame.capture) renderer_.captureScreen(nullptr, dir.path() + "/shot.png");
        if (frame.invalidate) renderer_.invalidate();
        renderer_.beginFrame();
        addRect(renderer_, {0, frame.y, 10, 10}, frame.tint, 0, BlendMode::Normal, frame.texture);
        Image image = drawn();
        EXPECT_EQ(renderer_.wasLastFrameDrawn(), frame.drawn);
        EXPECT_EQ(renderer_.getDrawnFrameCount(), before + (frame.drawn ? 1 : 0));
        // Row 34 lies in the square both at y 0 (rows 30 to 39) and at y 1 (rows 29 to 38), so one
        // probe serves all on-screen cases.
        EXPECT_TRUE(pixelNear(image, 5, 34, frame.shown)) << "the back buffer holds the frame either way";
    }
}

// Stretched, mirrored, tinted and added pictures look on the software renderer exactly as SDL
// draws the same quads itself, when first drawn and when drawn again from what was kept.
TEST(RendererStretchTest, PicturesDrawnAtAnotherSizeMatchSdlsOwnDrawing) {
    constexpr int kSize = 48;
    Image picture(5, 7);
    // Each pixel gets its own colour, so a flip or shift shows up. At (4, 6) the blue value is 255
    // - 480 = -225, which the cast wraps to 31; both drawings use the same picture, so the wrap
    // does not affect the comparison.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y,
                             {static_cast<std::uint8_t>(50 * x), static_cast<std::uint8_t>(36 * y),
                              static_cast<std::uint8_t>(255 - 20 * x * y), static_cast<std::uint8_t>(80 + 25 * y)});
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::createWithImage(picture);
    struct Quad {
        Rect at;
        Vec2 uv0, uv1;  // texture coordinates at the bottom-left and top-right corners
        Color4B tint;
        BlendMode blend;
    };
    // u and v running from {0, 1} to {1, 0} show the picture upright; swapping the u values
    // mirrors it and swapping the v values turns it upside down. The last quad overlaps earlier
    // ones, so drawing order matters too.
    const Quad quads[] = {
        {{2, 2, 21, 30}, {0, 1}, {1, 0}, kWhite, BlendMode::Normal},                             // stretched
        {{25, 3, 3, 4}, {0, 1}, {1, 0}, kWhite, BlendMode::Normal},                              // shrunk
        {{30, 10, 15, 12}, {1, 1}, {0, 0}, kWhite, BlendMode::Normal},                           // mirrored
        {{4, 33, 17, 13}, {0, 0}, {1, 1}, kWhite, BlendMode::Normal},                            // upside down
        {{22, 26, 24, 20}, {0.2f, 0.8f}, {0.8f, 0.2f}, {200, 90, 255, 140}, BlendMode::Normal},  // part, tinted
        {{10, 12, 30, 9}, {0, 1}, {1, 0}, {255, 255, 255, 200}, BlendMode::Additive},
    };
    const Color4B ground{30, 60, 90, 255};

    testing_support::OffscreenRenderer bare(kSize, kSize);
    SDL_Renderer* sdl = bare.renderer().getSDLRenderer();
    SDL_Texture* device = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 5, 7);
    SDL_UpdateTexture(device, nullptr, picture.data(), picture.pitch());
    SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(sdl, ground.r, ground.g, ground.b, 255);
    SDL_RenderClear(sdl);
    for (const Quad& q : quads) {
        const float x0 = q.at.getMinX(), x1 = q.at.getMaxX();
        // SDL counts y downwards, so the rect is flipped: the first quad, design y 2 to 32, gets
        // top 48 - 32 = 16 and bottom 48 - 2 = 46.
        const float top = kSize - q.at.getMaxY(), bottom = kSize - q.at.getMinY();
        const SDL_Color c{q.tint.r, q.tint.g, q.tint.b, q.tint.a};
        const SDL_Vertex v[4] = {{{x0, bottom}, c, {q.uv0.x, q.uv0.y}},
                                 {{x1, bottom}, c, {q.uv1.x, q.uv0.y}},
                                 {{x0, top}, c, {q.uv0.x, q.uv1.y}},
                                 {{x1, top}, c, {q.uv1.x, q.uv1.y}}};
        const int indices[6] = {0, 1, 2, 2, 1, 3};
        SDL_SetTextureBlendMode(device, q.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(sdl, device, v, 4, indices, 6);
    }
    const Image expected = bare.renderer().readPixels();
    SDL_DestroyTexture(device);

    testing_support::OffscreenRenderer ours(kSize, kSize);
    for (const char* pass : {"first drawing", "drawn again"}) {
        SCOPED_TRACE(pass);
        // Forces the second pass to draw. Its frame equals the first and would otherwise be
        // skipped, so the kept pictures would go untested.
        ours.renderer().invalidate();
        ours.renderer().beginFrame();
        addRect(ours.renderer(), {0, 0, kSize, kSize}, ground);
        for (const Quad& q : quads) {
            const Rect& r = q.at;
            const Vertex quad[4] = {{{r.getMinX(), r.getMinY()}, q.tint, {q.uv0.x, q.uv0.y}},
                                    {{r.getMaxX(), r.getMinY()}, q.tint, {q.uv1.x, q.uv0.y}},
                                    {{r.getMinX(), r.getMaxY()}, q.tint, {q.uv0.x, q.uv1.y}},
                                    {{r.getMaxX(), r.getMaxY()}, q.tint, {q.uv1.x, q.uv1.y}}};
            ours.renderer().addQuad(0, texture.get(), q.blend, quad);
        }
        ours.renderer().endFrame();
        const Image frame = ours.renderer().readPixels();
        // Counts each mismatch but prints details for the first five, so a broken stretch does not
        // flood the output.
        int differing = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (!pixelNear(frame, x, y, expected.getPixel(x, y), 0) && differing++ < 5)
                    ADD_FAILURE() << pixelNear(frame, x, y, expected.getPixel(x, y), 0).message();
        EXPECT_EQ(differing, 0);
    }
    // There is no fixture here to drain the pool after the test.
    engine::AutoreleasePool::getInstance().clear();
}

// A picture stretched larger than the cache keeps is still drawn (SDL stretches it itself).
TEST_F(RendererTest, PictureStretchedBeyondWhatIsKeptIsStillDrawn) {
    engine::RefPtr<engine::Texture2D> green = engine::Texture2D::createWithImage(Image(2, 2, kGreen));
    renderer_.beginFrame();
    addRect(renderer_, {-1500, -1500, 3000, 3000}, kWhite, 0, BlendMode::Normal, green.get());
    const Image frame = drawn();
    EXPECT_TRUE(pixelNear(frame, 20, 20, kGreen));
}

TEST_F(RendererTest, CaptureWritesTheNextFrameAndReportsThePath) {
    testing_support::TempDir dir;
    engine::FileUtils::getInstance().setWritablePath(dir.path());
    std::vector<std::pair<bool, std::string>> reports;
    auto report = [&](bool ok, const std::string& path) { reports.emplace_back(ok, path); };
    // The relative name is resolved against the writable path set above. The second request names
    // a directory that does not exist, so its write must fail without harming the first.
    renderer_.captureScreen(report, "shot.png");
    renderer_.captureScreen(report, dir.path() + "missing/dir/shot.png");
    EXPECT_TRUE(reports.empty()) << "nothing is reported before a frame is drawn";

    // Has to be in place before endFrame, because the failed write is logged there.
    testing_support::LogCapture log;
    renderer_.beginFrame();
    addRect(renderer_, {0, 0, 20, 40}, kRed);
    renderer_.endFrame();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], std::make_pair(true, dir.path() + "shot.png"));
    EXPECT_FALSE(reports[1].first);
    EXPECT_TRUE(log.contains("missing/dir/shot.png"));

    Image written;
    ASSERT_TRUE(written.loadFromFile(dir.path() + "shot.png"));
    EXPECT_EQ(written.getWidth(), 40);
    EXPECT_TRUE(pixelNear(written, 5, 5, kRed));
    EXPECT_TRUE(pixelNear(written, 35, 5, kBlack));
    // Nothing was drawn at this column, yet the saved background must be opaque.
    EXPECT_EQ(written.getPixel(35, 5).a, 255);
}

TEST(RendererCaptureTest, ARendererDestroyedWithCapturesPendingReportsThemFailedAndSkipsMissingCallbacks) {
    testing_support::TempDir dir;
    // Declared outside the inner scope because the callback holds a reference to it and runs while
    // the renderer is being destroyed.
    std::vector<std::pair<bool, std::string>> reports;
    {
        testing_support::OffscreenRenderer target(8, 8);
        target.renderer().captureScreen(nullptr, dir.path() + "a.png");
        target.renderer().captureScreen([&](bool ok, const std::string& path) { reports.emplace_back(ok, path); },
                                        dir.path() + "b.png");
        target.renderer().captureScreen(nullptr, dir.path() + "c.png");
    }
    engine::AutoreleasePool::getInstance().clear();
    // Three requests were pending but just one had a callback.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(false, dir.path() + "b.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "b.png"));
}

TEST(RendererCaptureTest, CaptureWithoutARendererFailsAtOnce) {
    testing_support::TempDir dir;
    engine::FileUtils::getInstance().setWritablePath(dir.path());
    testing_support::LogCapture log;
    std::vector<std::pair<bool, std::string>> reports;
    // Relies on no renderer being alive at this point. The failure is reported before the call
    // returns, with the name already resolved against the writable path.
    Renderer::captureActiveScreen([&](bool ok, const std::string& path) { reports.emplace_back(ok, path); },
                                  "screenshot.png");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(false, dir.path() + "screenshot.png"));
    EXPECT_TRUE(log.contains("screenshot.png"));
}

TEST_F(RendererTest, ActiveRendererTakesTheCapture) {
    testing_support::TempDir dir;
    bool ok = false;
    // The static call has to find the fixture's renderer by itself. The report arrives by the end
    // of endFrame, and a frame without any quads is enough to trigger it.
    Renderer::captureActiveScreen([&](bool succeeded, const std::string&) { ok = succeeded; }, dir.path() + "a.png");
    renderer_.beginFrame();
    renderer_.endFrame();
    EXPECT_TRUE(ok);
}

}  // namespace
