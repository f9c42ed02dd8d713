// EventListenerAcceleration: called with each accelerometer reading while the accelerometer is
// switched on (Device::setAccelerometerEnabled).
#pragma once

#include <functional>

#include "engine/events/Acceleration.h"
#include "engine/events/EventListener.h"

namespace engine {

class Event;

// Listeners of this kind all register under one id, so a single dispatch can reach them in
// priority order.
class EventListenerAcceleration : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__acceleration";
    using Callback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(Callback callback);

    // An empty std::function converts to false, which marks a listener created without a callback
    // as unfit to register.
    bool checkAvailable() const override { return static_cast<bool>(onAccelerationEvent); }

    Callback onAccelerationEvent;

private:
    friend class Creator;
    // Private, so outside code has to go through create().
    explicit EventListenerAcceleration(Callback callback)
        : EventListener(Type::ACCELERATION, LISTENER_ID), onAccelerationEvent(std::move(callback)) {}
};

}  // namespace engine
