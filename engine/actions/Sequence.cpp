/*
 * Turns the progress of the whole into the progress of one child at a time. current_ names that
 * child and currentStarted_ tells whether it has been started, which update() leaves until the
 * child's turn so that it sees the state its predecessors left. stop() uses the same pair to stop
 * a child only if it is still running.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/Create.h"
#include "engine/scene/Scheduler.h"

namespace engine {

Sequence* Sequence::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    double duration = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) continue;
        kept.emplace_back(action);
        duration += action->getDuration();
    }
    return engine::create<Sequence>(std::move(kept), static_cast<float>(duration));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)) {
    // Durations of 1, 0 and 2 give starts of 0, 1 and 1.
    double start = 0.0;
    for (const auto& action : actions_) {
        starts_.push_back(start);
        start += action->getDuration();
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return createWithActions(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = t >= 1.0f ? static_cast<double>(getDuration()) : static_cast<double>(t) * getDuration();
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double start = starts_[current_];
        const double duration = action->getDuration();
        // With durations of 1, 0 and 2, t = 0.5 gives now = 1.5: the first two children finish in
        // this call and the third gets (1.5 - 1) / 2 = 0.25. A child of no length ends here, so
        // the division below never has a zero divisor.
        if (t >= 1.0f || now + Scheduler::TIME_TOLERANCE >= start + duration) {
            action->update(1.0f);
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        action->update(static_cast<float>((now - start) / duration));
        break;
    }
}

}  // namespace engine
