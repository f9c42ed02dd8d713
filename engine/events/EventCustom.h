// EventCustom: a named event with an untyped payload. The payload pointer belongs to whoever
// posts the event and is valid only during the dispatch.
#pragma once

#include <string>

#include "engine/events/Event.h"

namespace engine {

class EventCustom : public Event {
public:
    EventCustom(const std::string& name, void* userData) : Event(Type::CUSTOM), name_(name), userData_(userData) {}

    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace engine
