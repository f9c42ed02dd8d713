// MoveBy: moves the target by `delta` from wherever it is when the action starts.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override { return create(getDuration(), delta_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class Creator;
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}

    Vec2 start_;
    Vec2 delta_;
};

}  // namespace engine
