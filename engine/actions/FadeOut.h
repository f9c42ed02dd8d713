// FadeOut: fades the target's own opacity down to 0.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override { return create(getDuration()); }

private:
    friend class Creator;
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
