#include "engine/events/EventListenerAcceleration.h"

namespace engine {

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    auto* listener = new EventListenerAcceleration(std::move(callback));
    listener->autorelease();
    return listener;
}

}  // namespace engine
