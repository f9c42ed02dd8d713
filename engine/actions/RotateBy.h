// RotateBy: turns the target by `degrees` (clockwise when positive) from its rotation when the
// action starts.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    RotateBy* clone() const override { return create(getDuration(), turn_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class Creator;
    RotateBy(float duration, float degrees) : ActionInterval(duration), turn_(degrees) {}

    float start_ = 0.0f;
    float turn_;
};

}  // namespace engine
