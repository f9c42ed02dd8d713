// ActionManager: every running action of every node, stepped once per frame in the order they
// were run. It retains each action and its target while it holds them, so an action whose step
// removes its own node (RemoveSelf, a CallFunc) finishes safely. Actions run from inside a step
// join the end of the list, past what the frame's walk visits, and start stepping on the next
// frame; removed actions are marked at once and never stepped again, and are dropped (released)
// through DeferredChanges, when the walk ends. A finished action gets stop() and is dropped; a
// removed one is dropped without further calls.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/DeferredChanges.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`. An action that is already running is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // Removes the first running action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;
        Node* target;
        bool paused;
        bool removed = false;
    };

    // Drops the entries marked removed, now or when the walk ends.
    void dropRemoved();
    void compact();

    std::vector<Entry> entries_;
    DeferredChanges changes_{"ActionManager"};
};

}  // namespace engine
