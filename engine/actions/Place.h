// Place: puts the target at a position at once (an instant action).
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Vec2.h"

namespace engine {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override { return create(position_); }
    void update(float) override;

private:
    friend class Creator;
    explicit Place(const Vec2& position) : position_(position) {}

    Vec2 position_;
};

}  // namespace engine
