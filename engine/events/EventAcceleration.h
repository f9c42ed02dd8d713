// EventAcceleration: one accelerometer reading delivered to acceleration listeners.
#pragma once

#include "engine/events/Acceleration.h"
#include "engine/events/Event.h"

namespace engine {

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration)
        : Event(Type::ACCELERATION), acceleration_(acceleration) {}

    Acceleration* getAcceleration() { return &acceleration_; }

private:
    Acceleration acceleration_;
};

}  // namespace engine
