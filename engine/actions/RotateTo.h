// RotateTo: turns the target to `degrees` (clockwise) the short way round: the turn is at most
// 180 degrees either way, and the target ends exactly at `degrees`.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override { return create(getDuration(), end_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class Creator;
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

    float start_ = 0.0f;
    float turn_ = 0.0f;
    float end_;
};

}  // namespace engine
