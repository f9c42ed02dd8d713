/*
 * Keeps listeners in lists by listener id and delivers custom, key, acceleration and touch events
 * to them. Registration ends in add, which takes a reference, and removal in unregister, which
 * gives it back. A delivery walks a snapshot made by ordered and asks eligible just before it
 * calls a listener, so callbacks may add or remove listeners meanwhile. Touches take their own
 * path: activeTouches_ tracks the touches that are down, and a listener's claimedTouches_ records
 * those it accepted at the start and so hears about later.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/events/Device.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Draw order of every node of the running tree (invisible ones included): children with
// local z < 0, then the node, then the other children.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, std::size_t>& order) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Relies on children being sorted by local z, as the loop stops at the first one that is not
    // negative. The map's size serves as the next number: with leaf children at z -1, 0 and 2,
    // they get 0, 2 and 3 and the node gets 1.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order);
    order.emplace(node, order.size());
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order);
}

}  // namespace

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// --- registration ---------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (node == nullptr) {
        log("EventDispatcher: scene-graph listener without a node");
        return;
    }
    if (listener == nullptr || listener->registered_) {
        log("EventDispatcher: listener is null or already registered");
        return;
    }
    // Set before add, because ordered tells scene-graph listeners from fixed ones by whether node_
    // is set.
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // Negative priorities run before the scene-graph listeners and positive ones after them, so 0
    // would have no place.
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (listener == nullptr || listener->registered_) {
        log("EventDispatcher: listener is null or already registered");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 puts the listener behind any scene-graph listeners of the same event.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::add(EventListener* listener) {
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener '%s' lacks its callbacks", listener->listenerId_.c_str());
        // Undoes what the caller set, so a refused listener does not go on pointing at the node.
        listener->node_ = nullptr;
        return;
    }
    // The lists hold plain pointers; this reference keeps the listener alive until unregister
    // releases it.
    listener->retain();
    listener->registered_ = true;
    listener->serial_ = nextSerial_++;
    listeners_[listener->listenerId_].push_back(listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    auto list = listeners_.find(listener->listenerId_);
    if (list == listeners_.end()) return;
    auto at = std::find(list->second.begin(), list->second.end(), listener);
    if (at == list->second.end()) return;
    list->second.erase(at);
    // An empty list must go, since hasEventListener only tests whether the id has an entry.
    if (list->second.empty()) listeners_.erase(list);
    listener->registered_ = false;
    listener->node_ = nullptr;
    // Without this, a listener removed and added again in mid-touch would still get the rest of a
    // touch it had claimed before.
    if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_.clear();
    // Comes last, because it may delete the listener.
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener && listener->registered_) unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    // Collected first, because unregister erases from the lists and even whole map entries, which
    // would invalidate a loop over them.
    std::vector<EventListener*> doomed;
    for (const auto& [id, list] : listeners_)
        for (EventListener* listener : list)
            if (listener->node_ == node) doomed.push_back(listener);
    for (EventListener* listener : doomed) unregister(listener);
    if (recursive)
        for (Node* child : std::vector<Node*>(node->getChildren())) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto list = listeners_.find(eventName);
    if (list == listeners_.end()) return;
    std::vector<EventListener*> doomed;
    // All listener types share one map, so an event name equal to another type's id would find
    // those listeners too; the type test spares them.
    for (EventListener* listener : list->second)
        if (listener->type_ == EventListener::Type::CUSTOM) doomed.push_back(listener);
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (const auto& [id, list] : listeners_) doomed.insert(doomed.end(), list.begin(), list.end());
    for (EventListener* listener : doomed) unregister(listener);
}

bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
    return listeners_.find(listenerId) != listeners_.end();
}

// --- ordering -------------------------------------------------------------------------------

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(const std::string& listenerId) const {
    // The result holds a reference to each listener, so one that a callback removes stays alive
    // until the walk is over.
    std::vector<RefPtr<EventListener>> result;
    auto list = listeners_.find(listenerId);
    if (list == listeners_.end()) return result;

    std::vector<EventListener*> below, graph, above;
    for (EventListener* listener : list->second) {
        if (listener->node_) graph.push_back(listener);
        else if (listener->fixedPriority_ < 0) below.push_back(listener);
        else above.push_back(listener);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    // Lower numbers come first, and the stable sort keeps equal priorities in the order they were
    // registered.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);

    if (graph.size() == 1) {
        // Nothing to order (the usual case for acceleration): only check it is in the running tree.
        const Node* root = graph.front()->node_;
        while (root->getParent() != nullptr) root = root->getParent();
        if (root != Director::getInstance()->getRunningScene()) graph.clear();
    } else if (!graph.empty()) {
        std::unordered_map<const Node*, std::size_t> drawOrder;
        // Without a running scene the map stays empty, and the next step then drops the whole
        // group.
        if (Scene* scene = Director::getInstance()->getRunningScene()) numberInDrawOrder(scene, drawOrder);
        // Nodes outside the running tree are never eligible; their place does not matter.
        std::erase_if(graph, [&drawOrder](const EventListener* l) { return !drawOrder.contains(l->node_); });
        std::stable_sort(graph.begin(), graph.end(), [&drawOrder](const EventListener* a, const EventListener* b) {
            // The topmost node is asked first: a higher global z wins, and on a tie the node drawn
            // later, as it covers the earlier one. Draw numbers 3 and 7 at equal z put 7 first.
            // Listeners on the same node compare equal and keep their registration order.
            const float za = a->node_->getGlobalZOrder(), zb = b->node_->getGlobalZOrder();
            if (za != zb) return za > zb;
            return drawOrder.at(a->node_) > drawOrder.at(b->node_);
        });
    }

    result.reserve(below.size() + graph.size() + above.size());
    for (auto* group : {&below, &graph, &above})
        for (EventListener* listener : *group) result.emplace_back(listener);
    return result;
}

bool EventDispatcher::eligible(const EventListener* listener) const {
    // Checked again for each call, because an earlier callback in the same dispatch may have
    // removed or disabled this listener.
    if (!listener->registered_ || !listener->enabled_) return false;
    return listener->node_ == nullptr || listener->node_->isRunning();
}

// --- dispatching ----------------------------------------------------------------------------

void EventDispatcher::dispatch(const std::string& listenerId, EventListener::Type type, Event* event,
                               const std::function<void(EventListener*)>& invoke) {
    for (const RefPtr<EventListener>& listener : ordered(listenerId)) {
        if (listener->getType() != type || !eligible(listener.get())) continue;
        // Keeps the node alive during the call, even if the callback removes it from the tree.
        RefPtr<Node> node(listener->node_);
        event->setCurrentTarget(node.get());
        invoke(listener.get());
        if (event->isStopped()) break;
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatch(eventName, EventListener::Type::CUSTOM, &event, [&event](EventListener* listener) {
        // Calls a copy, so the running function stays intact if the callback replaces the
        // listener's own or the listener goes away. The other deliveries do the same.
        const auto callback = static_cast<EventListenerCustom*>(listener)->onCustomEvent;
        callback(&event);
    });
}

void EventDispatcher::dispatchKeyEvent(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    dispatch(EventListenerKeyboard::LISTENER_ID, EventListener::Type::KEYBOARD, &event, [&](EventListener* listener) {
        auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
        const auto callback = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (callback) callback(code, &event);
    });
}

void EventDispatcher::dispatchAcceleration(double x, double y, double z, double timestamp) {
    if (!Device::isAccelerometerEnabled()) return;
    EventAcceleration event(Acceleration{x, y, z, timestamp});
    dispatch(EventListenerAcceleration::LISTENER_ID, EventListener::Type::ACCELERATION, &event,
             [&event](EventListener* listener) {
                 const auto callback = static_cast<EventListenerAcceleration*>(listener)->onAccelerationEvent;
                 callback(event.getAcceleration(), &event);
             });
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, int id, const Vec2& location) {
    auto active = activeTouches_.find(id);
    if (code == EventTouch::EventCode::BEGAN) {
        // A touch that began again without ending (a lost release) is cancelled first.
        if (active != activeTouches_.end())
            dispatchTouch(EventTouch::EventCode::CANCELLED, id, active->second->getLocation());
        // The nested cancel has erased the old entry, so the iterator active must not be used from
        // here on.
        RefPtr<Touch> touch(Touch::create(id, location));
        activeTouches_[id] = touch;
        dispatchTouchEvent(code, {touch.get()});
        return;
    }
    // A move or release of an id that is not down is ignored, such as one arriving after
    // cancelAllTouches.
    if (active == activeTouches_.end()) return;
    // Holds the touch across the erase below.
    RefPtr<Touch> touch = active->second;
    // A cancelled touch keeps its last position, which is why cancelAllTouches can pass a dummy
    // location.
    if (code != EventTouch::EventCode::CANCELLED) touch->moveTo(location);
    // Erased before the listeners run, so a callback that calls cancelAllTouches does not finish
    // this touch a second time.
    if (code != EventTouch::EventCode::MOVED) activeTouches_.erase(active);
    dispatchTouchEvent(code, {touch.get()});
}

void EventDispatcher::cancelAllTouches() {
    // The ids are copied because each cancel erases from the map. An id that a callback has
    // already finished is simply not found.
    std::vector<int> ids;
    for (const auto& [id, touch] : activeTouches_) ids.push_back(id);
    for (int id : ids) dispatchTouch(EventTouch::EventCode::CANCELLED, id, Vec2());
}

void EventDispatcher::dispatchTouchEvent(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    std::vector<RefPtr<Touch>> held(touches.begin(), touches.end());
    EventTouch event(code, touches);
    for (Touch* touch : touches) {
        dispatchOneTouch(code, touch, event);
        // Stopping the event also skips the touches after this one, not just the remaining
        // listeners.
        if (event.isStopped()) break;
    }
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // No listener keeps a finished touch, whether or not it was reached.
        auto list = listeners_.find(EventListenerTouchOneByOne::LISTENER_ID);
        // Looked up only after the callbacks have run, since they may have added or removed
        // listeners.
        if (list != listeners_.end()) {
            for (EventListener* listener : list->second) {
                if (listener->type_ != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
                auto& claimed = static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_;
                for (Touch* touch : touches) std::erase(claimed, touch);
            }
        }
    }
}

void EventDispatcher::dispatchOneTouch(EventTouch::EventCode code, Touch* touch, EventTouch& event) {
    for (const RefPtr<EventListener>& entry : ordered(EventListenerTouchOneByOne::LISTENER_ID)) {
        if (entry->type_ != EventListener::Type::TOUCH_ONE_BY_ONE || !eligible(entry.get())) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.get());
        RefPtr<Node> node(listener->node_);
        // A listener without a node has nothing to hide, so it counts as visible.
        const bool visible = node == nullptr || node->isVisibleInTree();
        event.setCurrentTarget(node.get());

        if (code == EventTouch::EventCode::BEGAN) {
            if (!visible) continue;
            const auto began = listener->onTouchBegan;
            if (began(touch, &event)) {
                // The callback may have removed its own listener; a claim added then would outlive
                // the clearing done by unregister.
                if (listener->registered_) listener->claimedTouches_.push_back(touch);
                // Listeners further back are not offered the touch, so they hold no claim and miss
                // its moves and its end as well.
                if (listener->swallowTouches_) break;
            }
        } else {
            auto& claims = listener->claimedTouches_;
            // Only listeners that accepted the touch at its start hear how it goes on.
            if (std::find(claims.begin(), claims.end(), touch) == claims.end()) continue;
            // A node hidden while it holds a touch is told the touch is cancelled, and lets go.
            EventTouch::EventCode delivered = visible ? code : EventTouch::EventCode::CANCELLED;
            // The claim is dropped before the callback, so it is already gone whatever the
            // callback does; a move keeps it.
            if (delivered != EventTouch::EventCode::MOVED) std::erase(claims, touch);
            const auto callback = delivered == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                                  : delivered == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                              : listener->onTouchCancelled;
            if (callback) callback(touch, &event);
            if (listener->swallowTouches_) break;
        }
        if (event.isStopped()) break;
    }
    event.setCurrentTarget(nullptr);
}

}  // namespace engine
