// ActionInterval: an action spread over its duration. step(dt) accumulates the elapsed time (in
// double precision) and calls update(elapsed / duration), clamped to 1; the action is done once
// the elapsed time reaches the duration within Scheduler::TIME_TOLERANCE, and that last step
// always applies update(1), so the end state is exact. A zero duration finishes on its first step.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration);

private:
    double elapsed_ = 0.0;
};

}  // namespace engine
