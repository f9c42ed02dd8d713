// Repeat: runs an action `times` times in a row; its duration is `times` times the action's.
// Every pass ends with update(1) and stop(), and the next one restarts the action from the
// target's state at that moment, so relative actions (MoveBy, RotateBy) accumulate.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override { return create(inner_->clone(), times_); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    friend class Creator;
    Repeat(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned passes_ = 0;
};

}  // namespace engine
