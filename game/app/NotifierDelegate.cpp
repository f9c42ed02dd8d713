/*
 * Keeps callbacks grouped by event id and runs those of one id in registration order. Either side
 * may go first: unRegedit drops a leaving observer, NotifyUnRegediter tells the observers that the
 * notifier is leaving.
 */
#include "game/app/NotifierDelegate.h"

#include <algorithm>

#include "game/app/ObserverDelegate.h"

NotifierDelegate::~NotifierDelegate() { NotifyUnRegediter(); }

void NotifierDelegate::RegeditEvent(std::int32_t eventId, ObserverDelegate* observer,
                                    std::function<void(std::string)> callback) {
    m_EventMap[eventId].push_back(DelegateData{observer, std::move(callback)});
}

void NotifierDelegate::OnEvent(std::int32_t eventId, std::string data) {
    auto found = m_EventMap.find(eventId);
    if (found == m_EventMap.end()) return;
    // Walks the live list, so a callback must not register for this id or unregister meanwhile.
    for (const DelegateData& registration : found->second) {
        registration.callback(std::string(data));
    }
}

void NotifierDelegate::unRegedit(ObserverDelegate* observer) {
    for (auto& [eventId, registrations] : m_EventMap) {
        std::erase_if(registrations, [observer](const DelegateData& d) { return d.observer == observer; });
    }
}

void NotifierDelegate::NotifyUnRegediter() {
    for (auto& [eventId, registrations] : m_EventMap) {
        for (const DelegateData& registration : registrations) {
            // An observer with two registrations is told twice, and must not call back into
            // unRegedit during this loop.
            if (registration.observer) registration.observer->UnRegediterNotifier(this);
        }
    }
}
