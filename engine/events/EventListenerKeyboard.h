// EventListenerKeyboard: key press and release callbacks (either may be empty).
#pragma once

#include <functional>

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

namespace engine {

// One listener hears of every key, because the id names the kind and not a key; the callback
// compares the key code itself.
class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__keyboard";

    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    // One callback is enough, so whoever calls them has to test each before use.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

private:
    friend class Creator;
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
};

}  // namespace engine
