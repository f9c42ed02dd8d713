// Action: something a node does over time, driven by the ActionManager once per frame.
// Lifecycle: startWithTarget(node) when run, step(dt) every frame while not paused, and stop()
// once isDone() turns true. An action runs on one node at a time; clone() gives a fresh copy
// (autoreleased) to run elsewhere. update(t) applies the action at progress t in [0, 1].
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual void step(float dt) = 0;
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;

private:
    int tag_ = INVALID_TAG;
};

}  // namespace engine
