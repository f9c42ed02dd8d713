// EventDispatcher: the one hub for input and named events, owned by the Director.
//
// Order: for one listener id, fixed-priority listeners below 0 (ascending), then scene-graph
// listeners front-most node first (the reverse of draw order: later siblings and higher local z
// in front, a parent behind its non-negative children, higher global z-order in front of all),
// then fixed-priority listeners above 0 (ascending); ties keep registration order. Scene-graph
// listeners are called only while their node is running; touch listeners also need their node
// and every ancestor visible. stopPropagation() ends the dispatch.
//
// Safety: each dispatch works on a snapshot of the listeners and retains them and their nodes
// until it returns. A listener added during a dispatch is first called by the next one; a listener
// removed during a dispatch (directly, through its node's clean-up, or by removing all) is not
// called again, not even later in the same dispatch.
//
// Entry points for the platform: dispatchTouch (one touch by id, in design points),
// dispatchTouchEvent, dispatchKeyEvent and dispatchAcceleration; for the game:
// dispatchCustomEvent. Other subsystems with listeners of their own kind use dispatch().
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

namespace engine {

class EventCustom;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Refused with a log line: a null or already registered listener, one missing its callbacks,
    // a null node, or fixed priority 0 (reserved for scene-graph listeners).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    // The listeners of `node` (and, when recursive, of its whole subtree).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& listenerId) const;

    // Calls the custom listeners of `eventName`; `userData` is valid during the call only.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // One touch identified by `id`: BEGAN creates it at `location`, MOVED moves it, ENDED moves
    // and finishes it, CANCELLED finishes it where it last was (`location` is not used). A MOVED,
    // ENDED or CANCELLED for an unknown id is ignored.
    void dispatchTouch(EventTouch::EventCode code, int id, const Vec2& location);
    void dispatchTouchEvent(EventTouch::EventCode code, const std::vector<Touch*>& touches);
    // Cancels every touch begun through dispatchTouch and not yet finished.
    void cancelAllTouches();
    void dispatchKeyEvent(EventKeyboard::KeyCode code, bool pressed);
    // Dropped while the accelerometer is switched off (Device).
    void dispatchAcceleration(double x, double y, double z, double timestamp);
    // Calls `invoke` for every eligible listener of `listenerId` and `type`, in order, until the
    // event is stopped; sets the event's current target for each call. (A custom event may share
    // its name with another kind's listener id; the type keeps them apart.)
    void dispatch(const std::string& listenerId, EventListener::Type type, Event* event,
                  const std::function<void(EventListener*)>& invoke);

private:
    void add(EventListener* listener);
    void unregister(EventListener* listener);
    // The listeners of `listenerId` in calling order, retained.
    std::vector<RefPtr<EventListener>> ordered(const std::string& listenerId) const;
    bool eligible(const EventListener* listener) const;
    void dispatchOneTouch(EventTouch::EventCode code, Touch* touch, EventTouch& event);

    std::map<std::string, std::vector<EventListener*>> listeners_;
    unsigned long nextSerial_ = 0;
    std::map<int, RefPtr<Touch>> activeTouches_;
};

}  // namespace engine
