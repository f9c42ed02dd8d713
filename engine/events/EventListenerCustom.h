// EventListenerCustom: called when a custom event of its name is dispatched.
#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace engine {

class EventCustom;

// Unlike kinds with a fixed LISTENER_ID, each event name is its own id, set at construction, so
// listening to another name takes another listener.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    // False when create() was given an empty callback.
    bool checkAvailable() const override { return static_cast<bool>(onCustomEvent); }

    Callback onCustomEvent;

private:
    friend class Creator;
    EventListenerCustom(const std::string& eventName, Callback callback)
        : EventListener(Type::CUSTOM, eventName), onCustomEvent(std::move(callback)) {}
};

}  // namespace engine
