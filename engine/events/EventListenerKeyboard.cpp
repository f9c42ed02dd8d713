/*
 * Builds keyboard listeners with both callbacks empty, to be set before registration.
 */
#include "engine/events/EventListenerKeyboard.h"

#include "engine/base/Create.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() { return engine::create<EventListenerKeyboard>(); }

}  // namespace engine
