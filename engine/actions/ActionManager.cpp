/*
 * Keeps one flat list of entries pairing actions with their nodes. Removal has two stages: callers
 * mark an entry, then dropRemoved() asks changes_ to run compact(), which erases marked entries
 * and gives back their references. Lookups and counts skip marked entries, since these can linger
 * while update() walks the list.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) return;
    for (const Entry& entry : entries_) {
        // A marked entry does not count as running, so an action removed during a walk can be
        // added again before its old entry is dropped.
        if (entry.action == action && !entry.removed) {
            log("ActionManager: action %p is already running", static_cast<void*>(action));
            return;
        }
    }
    // These two references are balanced by the releases in compact().
    action->retain();
    target->retain();
    entries_.push_back(Entry{action, target, paused});
    // Runs even when the entry is paused; pausing only holds back step().
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (Entry& entry : entries_) {
        if (entry.action == action && !entry.removed) {
            entry.removed = true;
            break;
        }
    }
    dropRemoved();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            entry.removed = true;
            break;
        }
    }
    dropRemoved();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Entry& entry : entries_)
        if (entry.target == target) entry.removed = true;
    dropRemoved();
}

void ActionManager::removeAllActions() {
    for (Entry& entry : entries_) entry.removed = true;
    dropRemoved();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries_)
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) return entry.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t count = 0;
    for (const Entry& entry : entries_)
        if (!entry.removed && entry.target == target) ++count;
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry& entry : entries_)
        if (entry.target == target) entry.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry& entry : entries_)
        if (entry.target == target) entry.paused = false;
}

void ActionManager::update(float dt) {
    DeferredChanges::Walk walk(changes_);
    // Indexes stay valid while actions add entries; entries added now wait for the next frame.
    const std::size_t count = entries_.size();
    // With 3 entries at the start, a fourth added by a step is not visited. Entries are indexed
    // afresh each time because push_back may reallocate the vector.
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].paused) continue;
        Action* action = entries_[i].action;
        action->step(dt);
        // The step may have removed its own action, in which case stop() is skipped.
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
    dropRemoved();
}

void ActionManager::dropRemoved() {
    changes_.request([this] { compact(); });
}

void ActionManager::compact() {
    if (!changes_.mayChangeNow("dropping removed actions")) return;
    std::vector<Entry> dropped;
    // Entries are copied out first, as the release loop still needs their pointers after the
    // erase.
    std::erase_if(entries_, [&dropped](const Entry& entry) {
        if (entry.removed) dropped.push_back(entry);
        return entry.removed;
    });
    // Released last: a destructor may call back into the manager.
    for (const Entry& entry : dropped) {
        entry.action->release();
        entry.target->release();
    }
}

}  // namespace engine
