/*
 * Blends opacity linearly from the value read at start to end_.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return engine::create<FadeTo>(duration, opacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    const float value = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // Rounding instead of truncating: from 0 to 255 at t 0.5, 127.5 becomes 128.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

}  // namespace engine
