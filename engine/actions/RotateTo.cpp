/*
 * Turns from the rotation captured at start along the shorter arc, then sets end_ itself on the
 * last update.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) { return engine::create<RotateTo>(duration, degrees); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // From 350 to 10 the difference is -340, which becomes a turn of +20.
    turn_ = std::fmod(end_ - start_, 360.0f);
    if (turn_ > 180.0f) turn_ -= 360.0f;
    if (turn_ < -180.0f) turn_ += 360.0f;
}

void RotateTo::update(float t) { target_->setRotation(t >= 1.0f ? end_ : start_ + turn_ * t); }

}  // namespace engine
