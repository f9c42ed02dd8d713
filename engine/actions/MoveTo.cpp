/*
 * Slides the target in a straight line from the position captured at start to end_, setting end_
 * itself last so no rounding error remains.
 */
#include "engine/actions/MoveTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) { return engine::create<MoveTo>(duration, position); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) { target_->setPosition(t >= 1.0f ? end_ : start_ + (end_ - start_) * t); }

}  // namespace engine
