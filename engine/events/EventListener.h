// EventListener: one registration with the EventDispatcher. A listener is either tied to a node
// (scene-graph priority: called while the node is running, front-most node first) or has a fixed
// priority (lower numbers first; negative ones before every scene-graph listener, positive ones
// after). Listeners of one kind share a listener id (custom listeners: the event name).
// A disabled listener stays registered but is not called. The dispatcher retains a registered
// listener; one listener object is registered at most once.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, ACCELERATION, CUSTOM, PHYSICS_CONTACT };

    Type getType() const { return type_; }
    const std::string& getListenerId() const { return listenerId_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener, null for a fixed-priority one.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

    // Whether the listener has the callbacks its kind needs to be registered.
    virtual bool checkAvailable() const { return true; }

protected:
    EventListener(Type type, std::string listenerId) : type_(type), listenerId_(std::move(listenerId)) {}

private:
    friend class EventDispatcher;

    Type type_;
    std::string listenerId_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    // Registration serial: ties in priority keep registration order.
    unsigned long serial_ = 0;
};

}  // namespace engine
