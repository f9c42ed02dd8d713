// PhysicsWorld: the 2-D rigid-body simulation of one scene, over a Chipmunk space that it owns.
// It holds its bodies (each retained while it is in the world) and its contact listeners.
// update(dt) simulates speed x dt seconds in equal sub-steps no longer than the sub-step limit
// (1/60 s by default, at most 16 sub-steps a frame; a longer frame loses the rest), or shorter
// where fast bodies need it (setAdaptiveSubsteps); the cut depends only on the world's state, so
// a fixed dt gives a reproducible run. After each sub-step the nodes of the moving bodies follow them.
// Chipmunk refuses structural changes while it steps, so each sub-step is a walk of the space
// under DeferredChanges: every body or shape addition or removal, and every dynamic/static
// switch, asked for during it (from a contact callback) is queued and applied when that
// sub-step ends, in the order asked. (Taking a shape out runs separate callbacks too, but the
// world reports no contact of a leaving shape, so no listener runs then.) A body removed
// during a step gets no further callback in it, and the world keeps it and its node alive until
// the change is applied. Listeners added or removed from a callback take effect when the
// dispatch ends; a removed one is not called again even in that dispatch, an added one is first
// called by the next. Destroying the world takes every body out first.
// Resting bodies may be put to sleep (setRestingSleep): a body that has barely moved for
// that long, with everything it touches, stops costing anything until something wakes it (a
// moving body hitting it, a velocity, position or material set on it, a change of gravity).
// The library prints a banner when it makes its first space; the world keeps it off stdout.
#pragma once

#include <vector>

#include "engine/base/DeferredChanges.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactListener.h"

struct cpArbiter;
struct cpCollisionHandler;
struct cpSpace;

namespace engine {

class PhysicsWorld {
public:
    // Solver passes per step, more than the library's 10: a small body squeezed against a wall
    // by a crowd of big ones is otherwise pushed through it and lost from the field.
    static constexpr int kSolverIterations = 30;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    // Simulated seconds per frame second; 0 stops the simulation.
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    void setSubstepLimit(float seconds) { substepLimit_ = seconds; }
    float getSubstepLimit() const { return substepLimit_; }
    // Sub-steps that follow the speeds: with `shortest` > 0 each frame is cut into as few equal
    // sub-steps as keep any body from travelling more than `radiusShare` of the smallest radius
    // of the moving bodies in one of them, none shorter than `shortest` (nor longer than the
    // limit). The fastest body near something sets the pace, taken twice over since a contact
    // may pass a slower body up to twice its speed; a body nothing can meet this frame (flying
    // free) does not. 0 (the default) cuts every frame by the limit alone.
    void setAdaptiveSubsteps(float shortest, float radiusShare);
    float getShortestSubstep() const { return shortestSubstep_; }
    // The sub-steps the last update took.
    int getLastSubstepCount() const { return lastSubsteps_; }

    // Bodies slower than `restSpeed` (points per second) for `seconds` sleep; 0 seconds (the
    // default) keeps every body awake, and turning sleeping off wakes every sleeping body.
    void setRestingSleep(float seconds, float restSpeed);
    float getRestingSleepSeconds() const { return sleepTimeThreshold_; }

    // Advances the world by speed x dt (frame seconds) and delivers its contact callbacks.
    void update(float dt);

    // A body joins at most one world; adding it again does nothing.
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    const std::vector<RefPtr<PhysicsBody>>& getBodies() const { return bodies_; }

    // Listeners are retained until removed or the world ends.
    void addContactListener(PhysicsContactListener* listener, int fixedPriority);
    void removeContactListener(PhysicsContactListener* listener);
    void removeAllContactListeners();

    // True while Chipmunk steps, i.e. inside contact callbacks.
    bool isStepping() const;
    cpSpace* getCpSpace() const { return space_; }

private:
    friend class PhysicsBody;

    struct ListenerEntry {
        RefPtr<PhysicsContactListener> listener;
        int priority;
    };

    // Brings the space in line with what the body wants (in this world or not, its type, its
    // shapes), now or, during a step, when the step ends.
    void reconcile(PhysicsBody* body);
    void removeShapeFromSpace(PhysicsShape* shape, PhysicsBody* formerBody);
    void apply(PhysicsBody* body);
    void applyShapeRemoval(PhysicsShape* shape);
    void syncNodes();
    // The longest sub-step the moving bodies allow (see setAdaptiveSubsteps), for `seconds` to simulate.
    double adaptiveSubstep(double seconds) const;
    bool isLive(const PhysicsShape* shape) const;

    friend struct PhysicsWorldCallbacks;
    bool onBegin(cpArbiter* arbiter);
    bool onPreSolve(cpArbiter* arbiter);
    void onPostSolve(cpArbiter* arbiter);
    void onSeparate(cpArbiter* arbiter);

    cpSpace* space_ = nullptr;
    cpCollisionHandler* handler_ = nullptr;  // the space's default handler: every pair
    float speed_ = 1.0f;
    float substepLimit_ = 1.0f / 60.0f;
    float shortestSubstep_ = 0.0f;
    float radiusShare_ = 1.0f;
    int lastSubsteps_ = 0;
    float sleepTimeThreshold_ = 0.0f;
    bool syncingNodes_ = false;
    bool closing_ = false;
    std::vector<RefPtr<PhysicsBody>> bodies_;
    std::vector<ListenerEntry> listeners_;
    DeferredChanges spaceChanges_{"PhysicsWorld"};
    DeferredChanges listenerChanges_{"PhysicsWorld listeners"};
};

}  // namespace engine
