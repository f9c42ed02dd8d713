// FadeIn: fades the target's own opacity up to 255.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override { return create(getDuration()); }

private:
    friend class Creator;
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine
