/*
 * Builds touches whose current, previous and start locations are all equal.
 */
#include "engine/events/Touch.h"

#include "engine/base/Create.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) { return engine::create<Touch>(id, location); }

}  // namespace engine
