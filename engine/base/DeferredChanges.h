// DeferredChanges: the one way a collection that is being walked takes changes. Its owner marks
// each walk with a Walk (walks nest, a callback may start another); request() applies a change
// at once when no walk runs and, during one, queues it and applies it when the outermost walk
// ends. Queued changes are applied in the order they were asked for, outside any walk, so what
// one asks for in turn is applied at once; one that walks the collection itself queues what is
// asked during its walk behind the changes still waiting, and the order holds.
// mayChangeNow() guards the owner's code that changes the collection directly: during a walk
// it logs the owner's name and answers false, and the caller leaves the collection as it is,
// so a change that bypasses the queue never invalidates the walk.
// The owner (action manager, scheduler, physics world) keeps its own notion of what is live:
// an entry removed during a walk is marked at once, so the walk skips it, and only the
// structural change waits.
#pragma once

#include <deque>
#include <functional>

namespace engine {

class DeferredChanges {
public:
    class Walk {
    public:
        explicit Walk(DeferredChanges& changes) : changes_(changes) { ++changes_.depth_; }
        ~Walk() { changes_.endWalk(); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        DeferredChanges& changes_;
    };

    // `owner` names the collection in log lines; it must outlive this object.
    explicit DeferredChanges(const char* owner) : owner_(owner) {}
    DeferredChanges(const DeferredChanges&) = delete;
    DeferredChanges& operator=(const DeferredChanges&) = delete;

    bool isWalking() const { return depth_ > 0; }
    void request(std::function<void()> change);
    // True outside a walk; during one, logs a line naming `what` and answers false.
    bool mayChangeNow(const char* what) const;

private:
    void endWalk();
    void applyQueued();

    const char* owner_;
    int depth_ = 0;
    std::deque<std::function<void()>> queue_;
};

}  // namespace engine
