// ScaleTo: scales the target from its scale when the action starts to the given scale, uniformly
// or per axis.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override { return create(getDuration(), endX_, endY_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    friend class Creator;
    ScaleTo(float duration, float scaleX, float scaleY) : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

    float startX_ = 1.0f;
    float startY_ = 1.0f;
    float endX_;
    float endY_;
};

}  // namespace engine
