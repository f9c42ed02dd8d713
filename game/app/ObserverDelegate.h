// ObserverDelegate: the listener side of the delegate registry. It remembers each notifier it
// registered with, once per registration, so that it can unregister from all of them when its
// owner goes away (GameScene's destructor calls UnRegediterAllNotifier). Its own destructor does
// the same for whatever is still listed, so no notifier is left calling a destroyed observer.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>

class NotifierDelegate;

class ObserverDelegate {
public:
    ObserverDelegate() = default;
    ~ObserverDelegate() { UnRegediterAllNotifier(); }
    ObserverDelegate(const ObserverDelegate&) = delete;
    ObserverDelegate& operator=(const ObserverDelegate&) = delete;

    // A null notifier is ignored.
    void RegediterNotifier(NotifierDelegate* notifier, std::int32_t eventId, std::function<void(std::string)> callback);
    // Forgets every entry of `notifier` (called by the notifier when it goes away).
    void UnRegediterNotifier(NotifierDelegate* notifier);
    // Unregisters from every listed notifier, in order, duplicates included, then empties the list.
    void UnRegediterAllNotifier();

    const std::list<NotifierDelegate*>& getNotifierList() const { return m_NotifierList; }

private:
    std::list<NotifierDelegate*> m_NotifierList;
};
