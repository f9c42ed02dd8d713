/*
 * Gives every child the same elapsed time, scaled by that child's own duration. finished_ runs
 * parallel to actions_ and marks the children that have had their last update. Both update() and
 * stop() skip these, so a child that ends early is not stopped a second time.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/scene/Scheduler.h"

namespace engine {

Spawn* Spawn::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    float duration = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) continue;
        kept.emplace_back(action);
        duration = std::max(duration, action->getDuration());
    }
    return engine::create<Spawn>(std::move(kept), duration);
}

// finished_ takes its size from the member actions_, which is declared and filled before it; the
// parameter has been moved from by then.
Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)), finished_(actions_.size(), false) {}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return createWithActions(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (const auto& action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = t >= 1.0f ? static_cast<double>(getDuration()) : static_cast<double>(t) * getDuration();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i].get();
        const double duration = action->getDuration();
        // With children of 1 and 4 seconds, t = 0.5 gives now = 2: the first finishes and the
        // second is at 0.5.
        if (t >= 1.0f || now + Scheduler::TIME_TOLERANCE >= duration) {
            finished_[i] = true;
            action->update(1.0f);
            action->stop();
        } else {
            action->update(static_cast<float>(now / duration));
        }
    }
}

}  // namespace engine
