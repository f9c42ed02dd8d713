// NotifierDelegate: the subject side of the integer-keyed delegate registry that carries host
// messages to the game scene. Registrations are kept per event id in registration order; an id
// stays in the map after its list becomes empty. Classes derive from it as their second base and
// their destructor runs NotifyUnRegediter first, so no observer keeps a pointer to a dead notifier.
// Callbacks must not register or unregister on the notifier that is calling them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/app/DelegateData.h"

class NotifierDelegate {
public:
    NotifierDelegate() = default;
    ~NotifierDelegate();
    NotifierDelegate(const NotifierDelegate&) = delete;
    NotifierDelegate& operator=(const NotifierDelegate&) = delete;

    void RegeditEvent(std::int32_t eventId, ObserverDelegate* observer, std::function<void(std::string)> callback);
    // Calls every registration of `eventId` in order, each with its own copy of `data`. An empty
    // callback throws std::bad_function_call.
    void OnEvent(std::int32_t eventId, std::string data);
    // Erases every registration of `observer`, keeping the order of the rest.
    void unRegedit(ObserverDelegate* observer);
    // Tells every registered observer to forget this notifier.
    void NotifyUnRegediter();

    const std::map<std::int32_t, std::vector<DelegateData>>& getEventMap() const { return m_EventMap; }

private:
    std::map<std::int32_t, std::vector<DelegateData>> m_EventMap;
};
