// DelayTime: does nothing for its duration (a pause inside a sequence).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override { return create(getDuration()); }
    void update(float) override {}

private:
    friend class Creator;
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine
