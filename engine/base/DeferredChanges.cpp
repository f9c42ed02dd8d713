/*
 * Runs a change at once or, while a Walk is alive, queues it until the outermost Walk's destructor
 * reaches endWalk().
 */
#include "engine/base/DeferredChanges.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {

void DeferredChanges::request(std::function<void()> change) {
    if (isWalking()) {
        queue_.push_back(std::move(change));
        return;
    }
    change();
}

bool DeferredChanges::mayChangeNow(const char* what) const {
    if (!isWalking()) return true;
    log("%s: %s was asked for while it is walked; left for later", owner_, what);
    return false;
}

void DeferredChanges::endWalk() {
    if (--depth_ == 0) applyQueued();
}

void DeferredChanges::applyQueued() {
    while (depth_ == 0 && !queue_.empty()) {
        // Moved out and popped before the call, because a change that walks re-enters this loop
        // when its walk ends.
        std::function<void()> change = std::move(queue_.front());
        queue_.pop_front();
        change();
    }
}

}  // namespace engine
