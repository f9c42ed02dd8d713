/*
 * Shifts a node by a fixed offset from its position at start.
 */
#include "engine/actions/MoveBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return engine::create<MoveBy>(duration, delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Works from start_, so position changes made between steps are overwritten.
void MoveBy::update(float t) { target_->setPosition(start_ + delta_ * t); }

}  // namespace engine
