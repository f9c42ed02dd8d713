/*
 * Builds touch listeners with empty callbacks; onTouchBegan must be set before registration.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

#include "engine/base/Create.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return engine::create<EventListenerTouchOneByOne>();
}

}  // namespace engine
