// Drawing one 720 x 1280 frame of 60 tinted, rotated, semi-transparent 200 x 200 sprites:
// through the node tree and the Renderer, and as bare SDL geometry calls (one per quad) for
// the same quads on the same headless renderer. BM_DrawTreeVsBare alternates the two in one
// run and reports their ratio (tree time / bare time). Each frame ends by reading one pixel
// back, so that the renderer has really drawn it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Node.h"

namespace {

// Times two ways of putting the same picture on one renderer. All three benchmarks share the
// DrawScene that scene() builds on first use, so its set-up falls outside their timed loops. Its
// constructor lays out the sprites, then derives fixed vertices from their transforms, so a bare
// frame touches no nodes. The benchmarks check ok() before drawing, because without a device
// texture the vertex list stays empty.
constexpr int kSprites = 60;
constexpr int kWidth = 720, kHeight = 1280;

class DrawScene {
public:
    DrawScene() : runner_({kWidth, kHeight}) {
        renderer_ = runner_.getRenderer();
        renderer_->setViewport({0, 0, kWidth, kHeight}, {kWidth, kHeight});
        engine::Image picture(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Indices run 0 to 127, so the centre is 63.5. Pixel (0, 63) gives about 0.99 and
                // is opaque; corner (0, 0) gives about 1.40 and is transparent.
                float d = std::hypot(x - 63.5f, y - 63.5f) / 64.0f;
                auto a = static_cast<std::uint8_t>(d < 1.0f ? 255 : 0);
                picture.setPixel(x, y, {static_cast<std::uint8_t>(255 - x), static_cast<std::uint8_t>(2 * y), 200, a});
            }
        texture_ = engine::Texture2D::createWithImage(picture);
        root_ = engine::Node::create();
        for (int i = 0; i < kSprites; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(texture_.get());
            sprite->setScale(200.0f / 128.0f);
            // The remainders scatter the sprites repeatably: i = 6 gives x = 100 + 62 and y = 100
            // + 186.
            sprite->setPosition(100.0f + static_cast<float>((i * 97) % 520),
                                100.0f + static_cast<float>((i * 211) % 1080));
            sprite->setRotation(static_cast<float>(i * 6));
            // The last sprite (i = 59) gets red 238 and blue 78; a much larger kSprites would wrap
            // these bytes.
            sprite->setColor({static_cast<std::uint8_t>(120 + i * 2), 255, static_cast<std::uint8_t>(255 - i * 3)});
            sprite->setOpacity(160);
            root_->addChild(sprite);
        }
        // Must follow the loop, as it reads the finished children of root_.
        buildBareQuads();
    }

    void drawTree() {
        renderer_->invalidate();  // the bare frame drew in between: this is a frame drawn whole
        renderer_->drawScene(root_.get());
        sync();
    }

    void drawBare() {
        SDL_Renderer* sdl = renderer_->getSDLRenderer();
        // SDL_RenderClear fills with the current draw colour, which is shared renderer state, so
        // it is set every frame.
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // Two triangles share the edge between corners 1 and 2, in the corner order buildBareQuads
        // stores. Sprite 2 uses vertices 8 to 11.
        static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < kSprites; ++i) SDL_RenderGeometry(sdl, device_, &bare_[i * 4], 4, kIndices, 6);
        sync();
    }

    bool ok() const { return renderer_ && device_; }
    const char* kind() const { return renderer_->isSoftware() ? "software renderer" : "GL renderer"; }

private:
    // The quads the sprites draw, already in window pixels.
    void buildBareQuads() {
        device_ = texture_->getSDLTexture(*renderer_);
        if (!device_) return;
        // SDL_RenderGeometry takes its blend mode from the texture, not from the renderer's draw
        // state.
        SDL_SetTextureBlendMode(device_, SDL_BLENDMODE_BLEND);
        for (engine::Node* node : root_->getChildren()) {
            engine::AffineTransform t = node->getNodeToParentTransform();
            SDL_Color color{node->getColor().r, node->getColor().g, node->getColor().b, node->getOpacity()};
            // Each row is x, y, u, v. Node y grows upwards but texture v grows downwards, so the
            // bottom corners take v = 1.
            const float corners[4][4] = {{0, 0, 0, 1}, {128, 0, 1, 1}, {0, 128, 0, 0}, {128, 128, 1, 0}};
            for (const auto& c : corners) {
                engine::Vec2 p = t.apply({c[0], c[1]});
                // Flips y for SDL's top-left origin: 100 becomes 1180. The parent transform
                // suffices because root_ is never moved.
                bare_.push_back({{p.x, kHeight - p.y}, color, {c[2], c[3]}});
            }
        }
    }
    // Reading back forces SDL to run its queued commands, so their cost lands in the frame that
    // issued them.
    void sync() {
        std::uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_->getSDLRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }

    // Declared first, so destroyed last, after the texture and nodes are released.
    engine::HeadlessRunner runner_;
    engine::Renderer* renderer_ = nullptr;
    engine::RefPtr<engine::Texture2D> texture_;
    engine::RefPtr<engine::Node> root_;
    SDL_Texture* device_ = nullptr;
    std::vector<SDL_Vertex> bare_;
};

DrawScene& scene() {
    static DrawScene instance;
    return instance;
}

void BM_DrawNodeTreeFrame(benchmark::State& state) {
    DrawScene& s = scene();
    if (!s.ok()) return state.SkipWithError("no headless renderer");
    for (auto _ : state) s.drawTree();
    state.SetLabel(s.kind());
}
BENCHMARK(BM_DrawNodeTreeFrame)->Unit(benchmark::kMillisecond);

void BM_DrawBareGeometryFrame(benchmark::State& state) {
    DrawScene& s = scene();
    if (!s.ok()) return state.SkipWithError("no headless renderer");
    for (auto _ : state) s.drawBare();
    state.SetLabel(s.kind());
}
BENCHMARK(BM_DrawBareGeometryFrame)->Unit(benchmark::kMillisecond);

void BM_DrawTreeVsBare(benchmark::State& state) {
    DrawScene& s = scene();
    if (!s.ok()) return state.SkipWithError("no headless renderer");
    using Clock = std::chrono::steady_clock;
    Clock::duration tree{}, bare{};
    for (auto _ : state) {
        auto start = Clock::now();
        s.drawTree();
        auto middle = Clock::now();
        s.drawBare();
        tree += middle - start;
        bare += Clock::now() - middle;
    }
    const double treeMs = std::chrono::duration<double, std::milli>(tree).count();
    const double bareMs = std::chrono::duration<double, std::milli>(bare).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["tree_ms"] = treeMs / frames;
    state.counters["bare_ms"] = bareMs / frames;
    // Totals of 300 ms and 200 ms over 100 frames give 3 ms, 2 ms and a ratio of 1.5.
    state.counters["ratio"] = bareMs > 0 ? treeMs / bareMs : 0.0;
    state.SetLabel(s.kind());
}
BENCHMARK(BM_DrawTreeVsBare)->Unit(benchmark::kMillisecond);

}  // namespace
