/*
 * Builds custom-event listeners, using the event name as the listener id.
 */
#include "engine/events/EventListenerCustom.h"

#include "engine/base/Create.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return engine::create<EventListenerCustom>(eventName, std::move(callback));
}

}  // namespace engine
