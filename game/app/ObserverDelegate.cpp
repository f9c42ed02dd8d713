/*
 * Keeps the observer's list of notifiers in step with the registrations the notifiers hold.
 */
#include "game/app/ObserverDelegate.h"

#include "game/app/NotifierDelegate.h"

void ObserverDelegate::RegediterNotifier(NotifierDelegate* notifier, std::int32_t eventId,
                                         std::function<void(std::string)> callback) {
    if (notifier == nullptr) return;
    notifier->RegeditEvent(eventId, this, std::move(callback));
    m_NotifierList.push_back(notifier);
}

void ObserverDelegate::UnRegediterNotifier(NotifierDelegate* notifier) { m_NotifierList.remove(notifier); }

void ObserverDelegate::UnRegediterAllNotifier() {
    std::list<NotifierDelegate*> notifiers;
    // The swap empties the member list before any notifier is called, so the loop walks a list
    // that nothing else can change.
    notifiers.swap(m_NotifierList);
    for (NotifierDelegate* notifier : notifiers) notifier->unRegedit(this);
}
