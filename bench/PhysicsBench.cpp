// The cost of one physics frame of the field, in our world and in a bare Chipmunk space holding
// the same bodies, measured side by side in each iteration. Our frame is PhysicsWorld::update at
// speed 0.5 and 1/30 s (one 1/60 s sub-step) with a contact listener like the field's and the
// nodes following their bodies; the bare frame is one cpSpaceStep of 1/60 s with the library's
// default handlers, its bodies limited to the same speeds by the library's usual idiom (a
// velocity function that integrates, then clamps), so both worlds simulate the same field.
// The benchmark's time is ours; the counters give both per frame and the ratio.
// Both worlds first run ten simulated seconds, so the measured frames are a settled field.
// The scaling runs give our world the field's settings for its fullness (past the full mark: less
// bounce, and aliens at rest sleep); the bare space keeps the library's defaults (no sleeping),
// so at 1000 aliens its figure is what the heap costs without them.
#include <benchmark/benchmark.h>

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/data/DataDefine.h"

namespace {

using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsMaterial;
using engine::Size;
using engine::Vec2;

constexpr float kWidth = 720.0f;
constexpr float kHeight = 1280.0f;
constexpr float kGravity = 500.0f;
constexpr int kWallCategory = 4;
constexpr int kAlienCategory = 5;
constexpr int kWarmUpFrames = 600;      // 10 simulated seconds: a full heap has settled by then
constexpr float kRestingSpeed = 30.0f;  // the full field's resting speed, as the game sets it
constexpr int kFullFieldArea = 503999;  // the field is full above this total alien area (level 1: 676 each)

struct AlienSetup {
    Vec2 position;
    float radius;
    float mass;
    float velocityLimit;
    Vec2 velocity;
    float restitution = 1.0f;
};

struct WallSetup {
    Vec2 centre;
    Size size;
    float friction;
};

// The field's four walls around the open area (0..W-1) x (0..H).
std::vector<WallSetup> walls() {
    return {
        {{0.5f * kWidth, kHeight + 0.15f * kHeight}, {kWidth, 0.3f * kHeight}, 1.0f},
        {{0.5f * kWidth, -0.15f * kHeight}, {kWidth, 0.3f * kHeight}, 1.0f},
        {{-0.5f * kWidth, 0.5f * kHeight}, {kWidth, kHeight}, 1.0f},
        {{1.5f * kWidth - 1.0f, 0.5f * kHeight}, {kWidth, kHeight}, 1.0f},
    };
}

// Aliens on a grid, levels given per alien, bodies as the field builds them.
std::vector<AlienSetup> aliens(int columns, int rows, float alienMass, int (*levelOf)(int index)) {
    DataDefine* data = DataDefine::GetInstance();
    std::vector<AlienSetup> setups;
    float dx = (kWidth - 40.0f) / columns, dy = (kHeight - 40.0f) / rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            int index = row * columns + column;
            int level = levelOf(index);
            float scale = data->GetLvScale(level);
            setups.push_back({{20.0f + dx * (column + 0.5f), 20.0f + dy * (row + 0.5f)},
                              130.0f * 0.5f * scale - 10.0f,
                              alienMass * scale,
                              level <= 3 ? 2500.0f : 400.0f,
                              {index % 2 ? -200.0f : 200.0f, 700.0f}});
        }
    }
    return setups;
}

int mixedLevels(int index) { return index % 5 + 1; }
int levelOne(int) { return 1; }

// Our world: a scene made with physics, walls on their own nodes, each alien body on a sprite
// node inside an alien node inside the manager node, as the field nests them.
class OurField {
public:
    OurField(const std::vector<AlienSetup>& setups, float sleepSeconds) : scene_(engine::Scene::createWithPhysics()) {
        scene_->retain();
        world_ = scene_->getPhysicsWorld();
        world_->setRestingSleep(sleepSeconds, kRestingSpeed);
        world_->setGravity(Vec2(0, -kGravity));
        world_->setSpeed(0.5f);
        for (const WallSetup& wall : walls()) {
            PhysicsBody* body = PhysicsBody::createBox(wall.size, PhysicsMaterial(0, 1, wall.friction));
            body->setDynamic(false);
            body->setGravityEnable(false);
            body->setCategoryBitmask(kWallCategory);
            body->setContactTestBitmask(kAlienCategory);
            Node* node = Node::create();
            node->setPosition(wall.centre);
            node->setPhysicsBody(body);
            scene_->addChild(node);
        }
        Node* manager = Node::create();
        scene_->addChild(manager);
        for (const AlienSetup& setup : setups) {
            PhysicsBody* body = PhysicsBody::createCircle(setup.radius, PhysicsMaterial(0, setup.restitution, 0));
            body->setCategoryBitmask(kAlienCategory);
            body->setContactTestBitmask(kAlienCategory);
            body->setRotationEnable(false);
            body->setMass(setup.mass);
            body->setVelocityLimit(setup.velocityLimit);
            body->setVelocity(setup.velocity);
            Node* alien = Node::create();
            Node* sprite = Node::create();
            sprite->setPosition(setup.position);
            sprite->setPhysicsBody(body);
            alien->addChild(sprite);
            manager->addChild(alien);
        }
        engine::PhysicsContactListener* listener = engine::PhysicsContactListener::create();
        listener->onContactBegin = [this](engine::PhysicsContact&) { return ++contacts_, true; };
        listener->onContactPreSolve = [](engine::PhysicsContact& contact, engine::PhysicsContactPreSolve&) {
            return contact.getShapeA()->getBody()->getNode() != nullptr;
        };
        world_->addContactListener(listener, 10);
        scene_->onEnter();
        engine::AutoreleasePool::getInstance().clear();
    }
    ~OurField() {
        scene_->onExit();
        scene_->release();
    }
    void frame() { world_->update(1.0f / 30.0f); }

private:
    engine::Scene* scene_;
    engine::PhysicsWorld* world_ = nullptr;
    long contacts_ = 0;
};

// Bare bodies keep their speed limit in their user data.
void clampedVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    cpBodyUpdateVelocity(body, gravity, damping, dt);
    cpFloat limit = *static_cast<float*>(cpBodyGetUserData(body));
    cpBodySetVelocity(body, cpvclamp(cpBodyGetVelocity(body), limit));
}

class BareField {
public:
    explicit BareField(const std::vector<AlienSetup>& setups) : space_(cpSpaceNew()) {
        limits_.reserve(setups.size());  // bodies point into it
        cpSpaceSetGravity(space_, cpv(0, -kGravity));
        cpSpaceSetIterations(space_, engine::PhysicsWorld::kSolverIterations);
        for (const WallSetup& wall : walls()) {
            cpBody* body = cpSpaceAddBody(space_, cpBodyNewStatic());
            cpBodySetPosition(body, cpv(wall.centre.x, wall.centre.y));
            cpShape* shape = cpSpaceAddShape(space_, cpBoxShapeNew(body, wall.size.width, wall.size.height, 0));
            cpShapeSetElasticity(shape, 1);
            cpShapeSetFriction(shape, wall.friction);
        }
        for (const AlienSetup& setup : setups) {
            cpBody* body = cpSpaceAddBody(space_, cpBodyNew(setup.mass, INFINITY));
            cpBodySetPosition(body, cpv(setup.position.x, setup.position.y));
            cpBodySetVelocity(body, cpv(setup.velocity.x, setup.velocity.y));
            cpBodySetUserData(body, &limits_.emplace_back(setup.velocityLimit));
            cpBodySetVelocityUpdateFunc(body, clampedVelocity);
            cpShape* shape = cpSpaceAddShape(space_, cpCircleShapeNew(body, setup.radius, cpvzero));
            cpShapeSetElasticity(shape, setup.restitution);
            cpShapeSetFriction(shape, 0);
        }
    }
    ~BareField() {
        std::vector<cpShape*> shapes;
        std::vector<cpBody*> bodies;
        cpSpaceEachShape(
            space_, [](cpShape* shape, void* out) { static_cast<std::vector<cpShape*>*>(out)->push_back(shape); },
            &shapes);
        cpSpaceEachBody(
            space_, [](cpBody* body, void* out) { static_cast<std::vector<cpBody*>*>(out)->push_back(body); }, &bodies);
        for (cpShape* shape : shapes) {
            cpSpaceRemoveShape(space_, shape);
            cpShapeFree(shape);
        }
        for (cpBody* body : bodies) {
            cpSpaceRemoveBody(space_, body);
            cpBodyFree(body);
        }
        cpSpaceFree(space_);
    }
    void frame() { cpSpaceStep(space_, 1.0 / 60.0); }

private:
    cpSpace* space_;
    std::vector<float> limits_;
};

void runSideBySide(benchmark::State& state, const std::vector<AlienSetup>& setups, float sleepSeconds = 0) {
    OurField ours(setups, sleepSeconds);  // first: our world keeps the library's banner off stdout
    BareField bare(setups);
    for (int i = 0; i < kWarmUpFrames; ++i) ours.frame(), bare.frame();
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTotal{}, bareTotal{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        ours.frame();
        Clock::time_point t1 = Clock::now();
        bare.frame();
        Clock::time_point t2 = Clock::now();
        oursTotal += t1 - t0;
        bareTotal += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    double frames = static_cast<double>(state.iterations());
    double oursUs = std::chrono::duration<double, std::micro>(oursTotal).count() / frames;
    double bareUs = std::chrono::duration<double, std::micro>(bareTotal).count() / frames;
    state.counters["ours_us"] = oursUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? oursUs / bareUs : 0;
}

void BM_PhysicsFullField(benchmark::State& state) { runSideBySide(state, aliens(5, 5, 3.0f, mixedLevels)); }
void BM_PhysicsStressField(benchmark::State& state) { runSideBySide(state, aliens(20, 25, 3.0f, levelOne)); }

// The same frame for a field of N newborn (level 1) aliens on a grid of the screen's aspect;
// "per_alien_us" is our cost per alien, the figure that must stay flat as the field fills.
void BM_PhysicsScaling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(count * kWidth / kHeight))));
    const int rows = (count + columns - 1) / columns;
    std::vector<AlienSetup> setups = aliens(columns, rows, 3.0f, levelOne);
    setups.resize(static_cast<std::size_t>(count));
    // As the field does: once the aliens' total area passes the full mark they bounce less and
    // those at rest may sleep.
    const bool full = count * 676 > kFullFieldArea;
    for (AlienSetup& setup : setups) setup.restitution = full ? 0.5f : 1.0f;
    runSideBySide(state, setups, full ? 0.5f : 0.0f);
    state.counters["aliens"] = count;
    state.counters["per_alien_us"] = state.counters["ours_us"] / count;
}

}  // namespace

BENCHMARK(BM_PhysicsFullField)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStressField)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsScaling)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
