// FiniteTimeAction: an action with a known duration in seconds (0 for instant ones), the kind
// that sequences, spawns and repeats combine.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;

    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

protected:
    FiniteTimeAction() = default;

    float duration_ = 0.0f;
};

}  // namespace engine
