/*
 * Keeps all timers in one list in scheduling order and fires them from update(). Removing a timer
 * only flags it; compact() erases flagged entries later, and DeferredChanges puts that off while
 * update() walks the list, so indexes and Timer pointers hold during callbacks. An entry with a
 * target owns one retain on it, taken in schedule() and given back in compact(). A separate queue
 * with its own mutex carries functions from other threads to whoever calls
 * runFunctionsFromMainThread().
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

// Destroying the list alone would not give back the retains on the targets, so the normal removal
// path is used.
Scheduler::~Scheduler() { unscheduleAll(); }

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    // For a live key, `delay` and `paused` are not applied, and timesFired runs on from its old
    // count.
    if (Timer* existing = find(key, target)) {
        existing->callback = std::move(callback);
        existing->interval = std::max(interval, 0.0f);
        existing->repeat = repeat;
        return;
    }
    if (target) target->retain();
    // Each Timer has its own heap block, so its address survives when a callback's schedule()
    // makes the vector grow.
    timers_.push_back(std::make_unique<Timer>(Timer{target, key, std::move(callback), std::max(interval, 0.0f), repeat,
                                                    std::max(delay, 0.0f), paused, false, delay > 0.0f}));
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

// Flagged entries are skipped, so a key unscheduled and scheduled again during a walk gets a new
// entry beside the old one.
Scheduler::Timer* Scheduler::find(const std::string& key, Ref* target) const {
    for (const auto& timer : timers_)
        if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
    return nullptr;
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (Timer* timer = find(key, target)) {
        remove(*timer);
        dropRemoved();
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (const auto& timer : timers_)
        if (timer->target == target) remove(*timer);
    dropRemoved();
}

void Scheduler::unscheduleAll() {
    for (const auto& timer : timers_) remove(*timer);
    dropRemoved();
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const { return find(key, target) != nullptr; }

// The flag sits on the timers, not on the target: a timer scheduled afterwards starts with its own
// `paused` argument.
void Scheduler::pauseTarget(Ref* target) {
    for (const auto& timer : timers_)
        if (timer->target == target) timer->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    for (const auto& timer : timers_)
        if (timer->target == target) timer->paused = false;
}

// Answers from the target's first live timer.
bool Scheduler::isTargetPaused(Ref* target) const {
    for (const auto& timer : timers_)
        if (!timer->removed && timer->target == target) return timer->paused;
    return false;
}

void Scheduler::remove(Timer& timer) { timer.removed = true; }

void Scheduler::fire(Timer& timer, float dt) {
    // With repeat = 2 the timer fires three times: counts 1 and 2 pass, and 3 > 2 flags it for
    // removal.
    ++timer.timesFired;
    // The repeat count is settled before the call so that a callback rescheduling its own key
    // starts a fresh count instead of being removed afterwards.
    if (timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat) remove(timer);
    // Calls a copy, because the callback may reschedule its own key and so overwrite
    // timer.callback while it runs.
    Callback callback = timer.callback;
    callback(dt);
}

void Scheduler::update(float dt) {
    DeferredChanges::Walk walk(changes_);
    // Timers added by callbacks land beyond `count` and wait for the next frame.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer* timer = timers_[i].get();
        if (timer->removed || timer->paused) continue;
        timer->elapsed += dt;
        if (timer->waitingForDelay) {
            if (timer->elapsed + TIME_TOLERANCE < timer->delay) continue;
            // Time beyond the delay counts towards the interval: delay 1, interval 0.5 and elapsed
            // 1.6 fire once here, leave 0.6, fire once more below and leave 0.1.
            timer->elapsed -= timer->delay;
            timer->waitingForDelay = false;
            fire(*timer, timer->delay);
            if (timer->interval <= 0.0f) {
                timer->elapsed = 0.0;
                // The delayed firing is this frame's firing; going on would fire an every-frame
                // timer twice.
                continue;
            }
        }
        if (timer->interval <= 0.0f) {
            timer->elapsed = 0.0;
            if (!timer->removed) fire(*timer, dt);
            continue;
        }
        // The flags are tested before each round because the callback may have removed or paused
        // this timer.
        while (!timer->removed && !timer->paused && timer->elapsed + TIME_TOLERANCE >= timer->interval) {
            timer->elapsed -= timer->interval;
            fire(*timer, timer->interval);
        }
    }
    dropRemoved();
}

void Scheduler::dropRemoved() {
    changes_.request([this] { compact(); });
}

void Scheduler::compact() {
    if (!changes_.mayChangeNow("dropping removed timers")) return;
    std::vector<Ref*> released;
    std::erase_if(timers_, [&released](const std::unique_ptr<Timer>& timer) {
        if (!timer->removed) return false;
        if (timer->target) released.push_back(timer->target);
        return true;
    });
    // Released last: a target's destructor may call back into the scheduler.
    for (Ref* target : released) target->release();
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(function));
}

void Scheduler::runFunctionsFromMainThread() {
    // The queue is emptied under the lock but run outside it, so a queued function can queue
    // another without deadlock; that one waits for the next call.
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        functions.swap(queue_);
    }
    for (auto& function : functions) function();
}

}  // namespace engine
