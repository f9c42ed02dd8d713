// The whole game's frame, measured against a bare replay of the same frame in one run.
// The game boots headless as the program does (GameApp on the offscreen runner, English, a fresh
// player in a temporary directory) and its field is filled with aliens. Our frame is
// Director::mainLoop at 1/30 s (actions, timers, the physics world, drawing the scene) and a
// one-pixel read-back, so that the driver has really drawn it. The bare replay of that frame is
// one cpSpaceStep of a plain Chipmunk space holding copies of the field's bodies (same shapes,
// masses, materials, speeds and sleep settings, speed limits kept by a velocity function) plus
// the SDL_RenderGeometry calls the game's renderer made for the frame, recorded once and played
// back with the same textures, then the same read-back.
// BM_GameFrameFullField: a field filled to the full mark with aliens of every level.
// BM_GameFrameScaling/N: N newborn aliens; "per_alien_us" is the whole frame's cost per alien.
// BM_LoadAliensIntoAFullField: how long restoring 5000 saved aliens takes (no frame).
// BM_SaveFullField: how long one save holds the main thread, with and without the save writer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SaveWriter.h"
#include "engine/render/Renderer.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Director.h"
#include "game/app/GameApp.h"
#include "game/data/DataDefine.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/FromAndroidEvent.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameScene.h"
#include "game/user/UserDataMgr.h"

namespace {

// Geometry calls recorded while `recording` is set.
struct RecordedCall {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};
bool recording = false;
std::vector<RecordedCall> recorded;

using GeometryFunction = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
GeometryFunction realGeometry() {
    static auto real = reinterpret_cast<GeometryFunction>(dlsym(RTLD_NEXT, "SDL_RenderGeometry"));
    return real;
}

}  // namespace

// The renderer's geometry calls pass through here (this program's definition comes first), so a
// frame can be recorded and played back bare.
extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                                  int vertexCount, const int* indices, int indexCount) {
    if (recording) {
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        if (texture) SDL_GetTextureBlendMode(texture, &blend);
        recorded.push_back({texture, blend, std::vector<SDL_Vertex>(vertices, vertices + vertexCount),
                            std::vector<int>(indices, indices + indexCount)});
    }
    return realGeometry()(renderer, texture, vertices, vertexCount, indices, indexCount);
}

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kWarmUpFrames = 600;  // ten simulated seconds at the field's speed of 0.5

// The booted game, once per process.
class Game {
public:
    Game() {
        char pattern[] = "/tmp/orbling-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths({ORBLING_ASSET_DIR});
        files.setWritablePath(dir ? dir : "/tmp");
        srand48(20261225);
        GameAppNativeInit();
        AndroidEventMgr::ReceiveHostMessage(FromAndroidEvent_Language, "2");
        if (!runner_.isOpen() || !runner_.launch()) return;
        for (int i = 0; i < 3000 && scene() == nullptr; ++i) runner_.step(1);
    }
    bool ok() const { return scene() != nullptr; }
    GameScene* scene() const { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); }
    AlienMgr* field() const { return scene()->getgameLayer()->getalienMgr(); }
    engine::Renderer* renderer() const { return runner_.getRenderer(); }
    const char* kind() const { return renderer()->isSoftware() ? "software renderer" : "GL renderer"; }

    void clearField() {
        for (Alien* alien : field()->getAlienVec()) field()->DestroyAlien(alien);
        engine::AutoreleasePool::getInstance().clear();
    }
    // `count` aliens on a grid of the screen's aspect, levels from `levelOf`.
    void fill(int count, int (*levelOf)(int index)) {
        clearField();
        const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(count * 720.0 / 1280.0))));
        const int rows = (count + columns - 1) / columns;
        const float dx = 680.0f / static_cast<float>(columns), dy = 1200.0f / static_cast<float>(rows);
        for (int i = 0; i < count; ++i) {
            TheFieldAlienData data;
            data.AlienLv = levelOf(i);
            engine::Vec2 at(20.0f + dx * (static_cast<float>(i % columns) + 0.5f),
                            40.0f + dy * (static_cast<float>(i / columns) + 0.5f));
            scene()->getgameLayer()->AddAlien(data, DataDefine::GetInstance()->GetAlienData(eAlienType_0), at,
                                              engine::Vec2(i % 2 ? -200.0f : 200.0f, 700.0f));
        }
        engine::AutoreleasePool::getInstance().clear();
    }
    // A frame drawn whole: the bare replay draws in between, and a frame that changes nothing
    // would otherwise not be drawn at all.
    void frame() {
        renderer()->invalidate();
        engine::Director::getInstance()->mainLoop(kFrame);
        sync();
    }
    void sync() const {
        std::uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer()->getSDLRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }

private:
    engine::HeadlessRunner runner_;
};

Game& game() {
    static Game instance;
    return instance;
}

// Bare bodies keep their speed limit in their user data.
void clampedVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    cpBodyUpdateVelocity(body, gravity, damping, dt);
    cpFloat limit = *static_cast<float*>(cpBodyGetUserData(body));
    if (std::isfinite(limit)) cpBodySetVelocity(body, cpvclamp(cpBodyGetVelocity(body), limit));
}

// A plain Chipmunk space with copies of a world's bodies as they are now.
class BareSpace {
public:
    explicit BareSpace(const engine::PhysicsWorld& world) : space_(cpSpaceNew()) {
        cpSpace* source = world.getCpSpace();
        cpSpaceSetGravity(space_, cpSpaceGetGravity(source));
        cpSpaceSetIterations(space_, cpSpaceGetIterations(source));
        cpSpaceSetSleepTimeThreshold(space_, cpSpaceGetSleepTimeThreshold(source));
        cpSpaceSetIdleSpeedThreshold(space_, cpSpaceGetIdleSpeedThreshold(source));
        step_ = std::min<double>(world.getSpeed() * kFrame, world.getSubstepLimit());
        limits_.reserve(world.getBodies().size());
        for (const auto& body : world.getBodies()) {
            cpBody* from = body->getCpBody();
            if (cpBodyGetSpace(from) != source) continue;
            bool dynamic = cpBodyGetType(from) == CP_BODY_TYPE_DYNAMIC;
            cpBody* copy = cpSpaceAddBody(
                space_, dynamic ? cpBodyNew(cpBodyGetMass(from), cpBodyGetMoment(from)) : cpBodyNewStatic());
            cpBodySetPosition(copy, cpBodyGetPosition(from));
            cpBodySetAngle(copy, cpBodyGetAngle(from));
            cpBodySetVelocity(copy, cpBodyGetVelocity(from));
            if (dynamic) {
                cpBodySetUserData(copy, &limits_.emplace_back(body->getVelocityLimit()));
                cpBodySetVelocityUpdateFunc(copy, clampedVelocity);
            }
            for (const auto& shape : body->getShapes()) {
                cpShape* s = shape->getCpShape();
                cpShape* made = nullptr;
                if (s->klass->type == CP_CIRCLE_SHAPE) {
                    made = cpCircleShapeNew(copy, cpCircleShapeGetRadius(s), cpCircleShapeGetOffset(s));
                } else {
                    std::vector<cpVect> verts(static_cast<std::size_t>(cpPolyShapeGetCount(s)));
                    for (int i = 0; i < cpPolyShapeGetCount(s); ++i) verts[i] = cpPolyShapeGetVert(s, i);
                    made =
                        cpPolyShapeNewRaw(copy, static_cast<int>(verts.size()), verts.data(), cpPolyShapeGetRadius(s));
                }
                cpShapeSetElasticity(made, cpShapeGetElasticity(s));
                cpShapeSetFriction(made, cpShapeGetFriction(s));
                shapes_.push_back(cpSpaceAddShape(space_, made));
            }
            bodies_.push_back(copy);
        }
    }
    ~BareSpace() {
        for (cpShape* shape : shapes_) cpSpaceRemoveShape(space_, shape), cpShapeFree(shape);
        for (cpBody* body : bodies_) cpSpaceRemoveBody(space_, body), cpBodyFree(body);
        cpSpaceFree(space_);
    }
    void step() { cpSpaceStep(space_, step_); }

private:
    cpSpace* space_;
    double step_ = 1.0 / 60.0;
    std::vector<float> limits_;
    std::vector<cpShape*> shapes_;
    std::vector<cpBody*> bodies_;
};

// The recorded frame, played back through the real geometry call.
void replay(engine::Renderer& renderer) {
    SDL_Renderer* sdl = renderer.getSDLRenderer();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const RecordedCall& call : recorded) {
        if (call.texture) SDL_SetTextureBlendMode(call.texture, call.blend);
        realGeometry()(sdl, call.texture, call.vertices.data(), static_cast<int>(call.vertices.size()),
                       call.indices.data(), static_cast<int>(call.indices.size()));
    }
}

void runSideBySide(benchmark::State& state, int aliens) {
    Game& g = game();
    for (int i = 0; i < kWarmUpFrames; ++i) g.frame();
    recorded.clear();
    recording = true;
    g.frame();
    recording = false;
    BareSpace bare(*g.scene()->getPhysicsWorld());
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTotal{}, bareTotal{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        g.frame();
        Clock::time_point t1 = Clock::now();
        bare.step();
        replay(*g.renderer());
        g.sync();
        Clock::time_point t2 = Clock::now();
        oursTotal += t1 - t0;
        bareTotal += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double frames = static_cast<double>(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(oursTotal).count() / frames;
    const double bareUs = std::chrono::duration<double, std::micro>(bareTotal).count() / frames;
    state.counters["ours_us"] = oursUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? oursUs / bareUs : 0;
    state.counters["aliens"] = aliens;
    state.counters["per_alien_us"] = oursUs / aliens;
    state.counters["draw_calls"] = static_cast<double>(recorded.size());
    state.SetLabel(g.kind());
}

int levelOne(int) { return 1; }
int everyLevel(int index) { return index % 5 + 1; }

void BM_GameFrameFullField(benchmark::State& state) {
    if (!game().ok()) return state.SkipWithError("the game did not reach its field");
    // Every level in turn until the field is full (31 aliens).
    int count = 0;
    for (int area = 0; area < AlienMgr::kFullFieldArea; ++count)
        area += game().field()->GetAlienArea(everyLevel(count));
    game().fill(count, everyLevel);
    runSideBySide(state, count);
}

void BM_GameFrameScaling(benchmark::State& state) {
    if (!game().ok()) return state.SkipWithError("the game did not reach its field");
    game().fill(static_cast<int>(state.range(0)), levelOne);
    runSideBySide(state, static_cast<int>(state.range(0)));
}

void BM_LoadAliensIntoAFullField(benchmark::State& state) {
    if (!game().ok()) return state.SkipWithError("the game did not reach its field");
    for (auto _ : state) {
        state.PauseTiming();
        game().clearField();
        state.ResumeTiming();
        game().fill(static_cast<int>(state.range(0)), levelOne);
    }
}

// How long the main thread is held by one save of a full field: the whole write and sync on the
// main thread ("bare"), and with the save writer's thread (ours: serialising only).
void BM_SaveFullField(benchmark::State& state) {
    if (!game().ok()) return state.SkipWithError("the game did not reach its field");
    game().fill(32, everyLevel);
    engine::SaveWriter& writer = engine::SaveWriter::getInstance();
    using Clock = std::chrono::steady_clock;
    Clock::duration background{}, inline_{};
    for (auto _ : state) {
        writer.setBackground(true);
        Clock::time_point t0 = Clock::now();
        UserDataMgr::GetInstance()->save();
        Clock::time_point t1 = Clock::now();
        writer.setBackground(false);  // waits for the write, outside the measured time
        Clock::time_point t2 = Clock::now();
        UserDataMgr::GetInstance()->save();
        Clock::time_point t3 = Clock::now();
        background += t1 - t0;
        inline_ += t3 - t2;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double saves = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(background).count() / saves;
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(inline_).count() / saves;
    state.counters["ratio"] = state.counters["ours_us"] / state.counters["bare_us"];
    game().clearField();
}

}  // namespace

BENCHMARK(BM_SaveFullField)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFullField)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameScaling)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAliensIntoAFullField)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);
