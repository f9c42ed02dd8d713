/*
 * Builds accelerometer listeners around a callback, which is moved into the new listener.
 */
#include "engine/events/EventListenerAcceleration.h"

#include "engine/base/Create.h"

namespace engine {

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    return engine::create<EventListenerAcceleration>(std::move(callback));
}

}  // namespace engine
