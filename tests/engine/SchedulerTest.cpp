/*
 * Drives timers with frames of a chosen length and records when they fire, with which time and how
 * often. Most tests go through the director's frames and a running scene; one updates a scheduler
 * of its own to pause a target. The lengths are mostly quarters and halves, which floats hold
 * exactly, so sums can be compared without a margin. Changes made from inside a callback and calls
 * queued by another thread are covered as well.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Node;

class SchedulerTest : public testing_support::EngineFixture {};

TEST_F(SchedulerTest, TimersFireOnTheFrameTheirIntervalIsReached) {
    // Thirty float steps of 1/30 need not add up to exactly 1, and the timer must not slip to
    // frame 31 over that. In the last case one frame of 1 s holds four intervals of 0.25 s, so
    // frame 1 is listed four times.
    struct Case {
        const char* what;
        float interval, dt;
        int frames;
        std::vector<int> firingFrames;  // 1-based
    };
    const Case cases[] = {
        {"1 s at 30 fps fires on frame 30, not 31", 1.0f, 1.0f / 30, 61, {30, 60}},
        {"5 s check at 30 fps", 5.0f, 1.0f / 30, 301, {150, 300}},
        {"0.05 s replay at 60 fps", 0.05f, 1.0f / 60, 7, {3, 6}},
        {"every frame", 0.0f, 0.1f, 3, {1, 2, 3}},
        {"a long frame covers several intervals", 0.25f, 1.0f, 1, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a clean director, so that the timer of the previous case cannot fire into
        // this one.
        director()->reset();
        engine::Scene* scene = runScene();
        std::vector<int> fired;
        int frame = 0;
        scene->schedule([&](float) { fired.push_back(frame); }, c.interval, "timer");
        // The loop counts in the variable the callback captured by reference; that is how a firing
        // knows its frame.
        for (frame = 1; frame <= c.frames; ++frame) director()->mainLoop(c.dt);
        EXPECT_EQ(fired, c.firingFrames);
    }
}

TEST_F(SchedulerTest, ScheduleOnceDelayAndRepeatCounts) {
    engine::Scene* scene = runScene();
    std::vector<float> once, repeated;
    scene->scheduleOnce([&](float dt) { once.push_back(dt); }, 0.5f, "once");
    // A repeat count of 2 means two firings after the first: at 1, 1.25 and 1.5 s. The callback
    // receives the time since its last firing, and for the first one that is the whole delay.
    scene->schedule([&](float dt) { repeated.push_back(dt); }, 0.25f, 2, 1.0f, "repeat");
    frames(8, 0.25f);  // 2 s
    EXPECT_EQ(once, (std::vector<float>{0.5f}));
    EXPECT_FALSE(scene->isScheduled("once"));
    // The delay, then two more firings a quarter second apart.
    EXPECT_EQ(repeated, (std::vector<float>{1.0f, 0.25f, 0.25f}));
    EXPECT_FALSE(scene->isScheduled("repeat"));
}

TEST_F(SchedulerTest, RescheduleKeepsElapsedTimeAndUnscheduleInsideACallbackStopsAtOnce) {
    engine::Scene* scene = runScene();
    int first = 0, second = 0;
    scene->schedule([&](float) { ++first; }, 1.0f, "t");
    frames(2, 0.25f);
    // The same key replaces the callback and the interval but not the time gathered, so the old
    // callback will not run. The next frame brings the total to 0.75 s, past the new 0.5 s.
    scene->schedule([&](float) { ++second; }, 0.5f, "t");  // 0.5 s already elapsed: due now
    frames(1, 0.25f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    int selfStopping = 0, neighbour = 0;
    // The neighbour is due in this same frame, after this timer. Removing it from here must still
    // prevent its call, though the scheduler is in the middle of its round.
    scene->schedule(
        [&](float) {
            ++selfStopping;
            scene->unschedule("self");
            scene->unschedule("neighbour");
        },
        0.0f, "self");
    scene->schedule([&](float) { ++neighbour; }, 0.0f, "neighbour");
    frames(3, 1.0f);
    EXPECT_EQ(selfStopping, 1);
    EXPECT_EQ(neighbour, 0);
}

TEST_F(SchedulerTest, TimersScheduledInsideACallbackStartNextFrame) {
    engine::Scene* scene = runScene();
    int inner = 0;
    // Without the wait for the next frame, a timer of interval 0 that schedules others could keep
    // a single frame busy.
    scene->scheduleOnce([&](float) { scene->schedule([&](float) { ++inner; }, 0.0f, "inner"); }, 0.0f, "outer");
    frames(1, 0.1f);
    EXPECT_EQ(inner, 0);
    frames(1, 0.1f);
    EXPECT_EQ(inner, 1);
}

TEST_F(SchedulerTest, ANodeRemovingItselfFromItsOwnTimerStaysAliveUntilTheCallbackReturns) {
    engine::Scene* scene = runScene();
    struct Mortal : Node {
        // The flag lives outside the node, so it can be read after the node is gone.
        explicit Mortal(bool* dead) : dead_(dead) {}
        ~Mortal() override { *dead_ = true; }
        bool* dead_;
    };
    bool dead = false;
    auto* node = new Mortal(&dead);
    // Gives the creating reference to the pool, so the test owns none and the node can die once it
    // leaves the scene.
    node->autorelease();
    scene->addChild(node);
    int afterRemoval = 0;
    node->schedule(
        [&, node](float) {
            node->removeFromParent();
            EXPECT_FALSE(dead);
            afterRemoval = node->getTag();  // still safe to touch
        },
        0.0f, "die");
    frames(1, 0.1f);
    // Alive during the callback, gone by the end of the same frame: nothing holds on to the node
    // for longer than the call needs.
    EXPECT_TRUE(dead);
    EXPECT_EQ(afterRemoval, Node::INVALID_TAG);
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirElapsedTime) {
    engine::Scheduler scheduler;
    engine::RefPtr<Node> target(Node::create());
    int fired = 0;
    scheduler.schedule([&](float) { ++fired; }, target.get(), 1.0f, false, "t");
    scheduler.update(0.75f);
    scheduler.pauseTarget(target.get());
    EXPECT_TRUE(scheduler.isTargetPaused(target.get()));
    // Five seconds pass while the target is paused and count for nothing. The 0.75 s from before
    // remain, so 0.25 s more make the full second.
    scheduler.update(5.0f);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(target.get());
    scheduler.update(0.25f);
    EXPECT_EQ(fired, 1);
    scheduler.unscheduleAllForTarget(target.get());
    EXPECT_EQ(target->getReferenceCount(), 2u);  // the RefPtr and the pool: the scheduler let go
}

TEST_F(SchedulerTest, FunctionsQueuedFromOtherThreadsRunOnTheNextFrameInOrder) {
    std::vector<int> ran;
    std::thread worker([this, &ran] {
        // Capturing i by value matters, because the loop variable is gone by the time the
        // functions run.
        for (int i = 0; i < 3; ++i)
            director()->getScheduler()->performFunctionInMainThread([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    // The worker has finished and still nothing ran: queueing does not call. The vector therefore
    // needs no lock, as it is touched on this thread alone.
    EXPECT_TRUE(ran.empty());
    // A frame of zero length is enough; the queue does not depend on time passing.
    frames(1, 0.0f);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(SchedulerTest, UpdateIsCalledEveryFrameWithTheFrameTime) {
    struct Ticking : Node {
        void update(float dt) override { total += dt; }
        float total = 0;
    };
    engine::Scene* scene = runScene();
    auto* node = new Ticking();
    node->autorelease();
    scene->addChild(node);
    node->scheduleUpdate();
    frames(4, 0.25f);
    EXPECT_FLOAT_EQ(node->total, 1.0f);
    node->unscheduleUpdate();
    // One more frame after unscheduleUpdate must add nothing to the total of four quarters.
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(node->total, 1.0f);
}

}  // namespace
