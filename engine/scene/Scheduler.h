// Scheduler: the timers of every node (and of targetless callers), keyed by (target, key), run in
// the order they were scheduled, once per frame through update(dt).
//
// A timer waits `delay`, fires, then fires every `interval` seconds (every frame when 0),
// `repeat` more times after the first (REPEAT_FOREVER: until unscheduled). Time is accumulated in
// double precision and a firing is due once the elapsed time reaches the interval within
// TIME_TOLERANCE, so a 1 s timer fed 1/30 s frames fires on frame 30, not 31. A frame longer than
// several intervals fires the timer once per interval it covers.
//
// Timers of a paused target keep their elapsed time and do not fire. The scheduler retains a
// target while it holds timers for it, so a callback that removes its own node is safe; timers
// scheduled from inside a callback join the end of the list, past what the frame's walk visits,
// and start counting on the next frame; unscheduled ones are marked at once and never fire
// again, not even later in the same frame, and are dropped through DeferredChanges.
//
// performFunctionInMainThread may be called from any thread; the Director runs the queued
// functions at the start of each frame, in the order they were queued.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/DeferredChanges.h"

namespace engine {

class Ref;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;
    static constexpr double TIME_TOLERANCE = 1e-6;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // `target` may be null (a timer that belongs to no object). Rescheduling a live (target, key)
    // replaces its callback, interval and repeat count and keeps its elapsed time.
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, Ref* target) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    // True when the target has timers and they are paused.
    bool isTargetPaused(Ref* target) const;

    // Advances every live timer by dt seconds and fires those that are due.
    void update(float dt);

    void performFunctionInMainThread(std::function<void()> function);
    void runFunctionsFromMainThread();

private:
    struct Timer {
        Ref* target;
        std::string key;
        Callback callback;
        float interval;
        unsigned repeat;
        float delay;
        bool paused;
        bool removed = false;
        bool waitingForDelay;
        double elapsed = 0.0;
        unsigned timesFired = 0;
    };

    Timer* find(const std::string& key, Ref* target) const;
    void fire(Timer& timer, float dt);
    void remove(Timer& timer);
    // Drops removed timers and releases their targets, now or when the walk ends.
    void dropRemoved();
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    DeferredChanges changes_{"Scheduler"};

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
