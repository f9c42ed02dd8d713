/*
 * Turns frame times into the progress passed to update().
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/scene/Scheduler.h"

namespace engine {

ActionInterval::ActionInterval(float duration) { duration_ = std::max(duration, 0.0f); }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // isDone() is tested first, so a zero duration skips the division. With duration 2, elapsed
    // 0.5 gives 0.25.
    update(isDone() ? 1.0f : static_cast<float>(std::min(1.0, elapsed_ / duration_)));
}

bool ActionInterval::isDone() const { return elapsed_ + Scheduler::TIME_TOLERANCE >= duration_; }

}  // namespace engine
