/*
 * Sets the target's position in one update, ignoring the progress value it is given.
 */
#include "engine/actions/Place.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) { return engine::create<Place>(position); }

void Place::update(float) { target_->setPosition(position_); }

}  // namespace engine
