// RemoveSelf: removes the target from its parent (an instant action), with clean-up unless asked
// otherwise. The target stays alive until the action manager lets go of it after the step.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override { return create(cleanup_); }
    void update(float) override;

private:
    friend class Creator;
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

    bool cleanup_;
};

}  // namespace engine
