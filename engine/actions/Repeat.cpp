/*
 * Maps its own progress onto equal passes of one inner action, where passes_ below times_ means
 * the inner action is started and still needs a stop().
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Create.h"
#include "engine/scene/Scheduler.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    // The constructor reads the action's duration, so null has to be turned away first.
    if (action == nullptr) return nullptr;
    return engine::create<Repeat>(action, times);
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      inner_(action),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    passes_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (passes_ < times_) inner_->stop();
    passes_ = times_;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double pass = inner_->getDuration();
    const double now = t >= 1.0f ? static_cast<double>(getDuration()) : static_cast<double>(t) * getDuration();
    // With 3 passes of 2 seconds, t = 0.75 gives now = 4.5: two passes finish and the third is at
    // 0.25. A pass of no length ends here, so the division below never has a zero divisor.
    while (passes_ < times_ && (t >= 1.0f || now + Scheduler::TIME_TOLERANCE >= (passes_ + 1) * pass)) {
        inner_->update(1.0f);
        inner_->stop();
        if (++passes_ < times_) inner_->startWithTarget(target_);
    }
    if (passes_ < times_) inner_->update(static_cast<float>((now - passes_ * pass) / pass));
}

}  // namespace engine
