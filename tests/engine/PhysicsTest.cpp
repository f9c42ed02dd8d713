/*
 * Tests the physics layer built on Chipmunk: falling, rebounding and sleeping bodies, mass,
 * filtering, contact listeners, and the tie between a body and its node. Most tests place bodies
 * on nodes in the fixture's world, advance it with steps of 1/60 s or with whole frames, and read
 * the results from either side. Raw Chipmunk calls are used where a test must know what the space
 * itself contains. Changes asked for inside a contact callback wait until the step has ended, so
 * those tests look at the state both within the callback and after it. Loops over cases call SetUp
 * again, so that each case has its own world.
 */
#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PhysicsSceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsContact;
using engine::PhysicsContactListener;
using engine::PhysicsContactPreSolve;
using engine::PhysicsMaterial;
using engine::PhysicsShape;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

class PhysicsTest : public testing_support::PhysicsSceneFixture {
protected:
    // A static box whose top edge lies at y = 50.
    Node* floor(float restitution) {
        // The box is 100 high and centred on the origin, which puts the top at 50; a ball of
        // radius 10 at rest on it therefore has its centre at 60.
        PhysicsBody* body = PhysicsBody::createBox(Size(2000, 100), PhysicsMaterial(0, restitution, 0));
        body->setDynamic(false);
        return place(body, Vec2(0, 0));
    }
    // The density is 0, so the ball gets the default mass of 1 unless a test sets another. That
    // keeps the collision arithmetic independent of the radius.
    PhysicsBody* ball(float radius, float restitution = 0.0f) {
        return PhysicsBody::createCircle(radius, PhysicsMaterial(0, restitution, 0));
    }
    // Listeners with a lower priority number are called first. The world keeps the listener it is
    // given, so callers may set callbacks on the returned pointer afterwards.
    PhysicsContactListener* listen(int priority = 10) {
        PhysicsContactListener* listener = PhysicsContactListener::create();
        world()->addContactListener(listener, priority);
        return listener;
    }
    // Two balls that touch from the first step and report their contacts.
    void placeTouchingPair() {
        PhysicsBody* a = ball(10);
        PhysicsBody* b = ball(10);
        // A mask of -1 has every bit set and so matches any category that has a bit set.
        for (PhysicsBody* body : {a, b}) body->setContactTestBitmask(-1);
        // The centres are 15 apart and the radii add up to 20, so the balls overlap from the start
        // and need no velocity to meet.
        place(a, Vec2(100, 500));
        place(b, Vec2(115, 500));
    }
    // Asks Chipmunk directly, since the engine's own record of a body can already have changed
    // while its removal from the space is still pending.
    static bool inSpace(PhysicsBody* body) { return cpBodyGetSpace(body->getCpBody()) != nullptr; }
    static bool involves(PhysicsContact& contact, PhysicsBody* body) {
        return contact.getShapeA()->getBody() == body || contact.getShapeB()->getBody() == body;
    }
};

TEST_F(PhysicsTest, BodyFallsOntoAStaticBoxAndRestsOnIt) {
    world()->setGravity(Vec2(0, -600));
    floor(0.0f);
    Node* node = place(ball(10), Vec2(100, 400));
    float lowest = 400;
    for (int i = 0; i < 240; ++i) {
        steps(1);
        // Sampled after every step, because a ball that sank in and was pushed out again would
        // look correct at the end.
        lowest = std::min(lowest, node->getPositionY());
    }
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1.0f);
    EXPECT_GT(lowest, 50.0f);  // dipped on impact at most, never sank through
    EXPECT_NEAR(node->getPhysicsBody()->getVelocity().y, 0.0f, 1.0f);
}

TEST_F(PhysicsTest, RestingBodiesSleepUntilGravityChangesOrSleepingIsTurnedOff) {
    world()->setGravity(Vec2(0, -600));
    floor(0.0f);
    // Sleep takes half a second of rest. The balls drop 20 points, which takes about 0.26 s at
    // this gravity, so after 30 steps (0.5 s) they have not rested long enough; the next 90 steps
    // leave ample time.
    world()->setRestingSleep(0.5f, 30.0f);
    Node* left = place(ball(10), Vec2(100, 80));
    Node* right = place(ball(10), Vec2(300, 80));
    auto sleeping = [](Node* node) { return cpBodyIsSleeping(node->getPhysicsBody()->getCpBody()) != 0; };
    steps(30);
    EXPECT_FALSE(sleeping(left)) << "still settling";
    steps(90);
    EXPECT_TRUE(sleeping(left));
    EXPECT_TRUE(sleeping(right));
    EXPECT_NEAR(left->getPositionY(), 60.0f, 1.0f);

    // A time of 0 switches sleeping off. Chipmunk does not move sleeping bodies, so they have to
    // be woken here or they would stay frozen; the 120 steps that follow show that they do not
    // fall asleep again.
    world()->setRestingSleep(0.0f, 30.0f);
    EXPECT_FALSE(sleeping(right)) << "turning sleeping off wakes the sleepers";
    steps(120);
    EXPECT_FALSE(sleeping(right));

    world()->setRestingSleep(0.5f, 30.0f);
    steps(60);
    ASSERT_TRUE(sleeping(left));
    // The new gravity has a sideways part, so waking shows as motion: ten steps at 600 can carry
    // the ball about 7.5 points, well past the 1 point asked for.
    world()->setGravity(Vec2(600, -600));
    steps(10);
    EXPECT_FALSE(sleeping(left)) << "a change of gravity wakes everything";
    EXPECT_GT(left->getPositionX(), 101.0f);
}

TEST_F(PhysicsTest, ReboundSpeedFollowsTheRestitution) {
    // Elasticity of a pair is the product of both shapes'; the floor is fully elastic.
    struct Case {
        float restitution;
        float expectedRatio;
    };
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.restitution);
        // Starts over with a new world, so that the floor and ball of the previous round cannot
        // take part in this one.
        SetUp();
        floor(1.0f);
        Node* node = place(ball(10, c.restitution), Vec2(100, 200));
        node->getPhysicsBody()->setVelocity(Vec2(0, -300));
        // The ball covers the 140 points down to contact at 300 a second in about 28 steps, so
        // after 60 steps it is on its way up. The ratio of the speeds is then the pair's
        // elasticity, 1 * 1 or 1 * 0.5.
        steps(60);
        EXPECT_NEAR(node->getPhysicsBody()->getVelocity().y / 300.0f, c.expectedRatio, 0.03f);
        EXPECT_GT(node->getPositionY(), 60.0f);
    }
}

TEST_F(PhysicsTest, VelocityLimitClampsEveryStep) {
    world()->setGravity(Vec2(0, -5000));
    PhysicsBody* limited = ball(5);
    limited->setVelocityLimit(400);
    PhysicsBody* free = ball(5);
    place(limited, Vec2(0, 5000));
    place(free, Vec2(500, 5000));
    // Half a second at 5000 gives the unlimited ball a speed near 2500, while the limited one is
    // held at 400.
    steps(30);
    EXPECT_NEAR(limited->getVelocity().length(), 400.0f, 0.01f);
    EXPECT_GT(free->getVelocity().length(), 2000.0f);
    // A velocity set above the limit is clamped by the next step, direction kept.
    world()->setGravity(Vec2::ZERO);
    // The speed is 5000, so the clamp scales both parts by 400 / 5000 = 0.08, giving 240 and 320.
    // Gravity was set to zero first so that nothing adds to the vector in that step.
    limited->setVelocity(Vec2(3000, 4000));
    steps(1);
    EXPECT_NEAR(limited->getVelocity().x, 240.0f, 0.01f);
    EXPECT_NEAR(limited->getVelocity().y, 320.0f, 0.01f);
}

TEST_F(PhysicsTest, GravitySwitchAndDampingShapeTheVelocity) {
    world()->setGravity(Vec2(0, -100));
    PhysicsBody* floating = ball(5);
    floating->setGravityEnable(false);
    PhysicsBody* damped = ball(5);
    damped->setGravityEnable(false);
    // Damping is an exponential rate: after one second the speed is multiplied by exp(-ln 2) =
    // 0.5, so 80 becomes 40. Taking a fixed fraction off in each step would end near 39.8, outside
    // the tolerance.
    damped->setLinearDamping(std::log(2.0f));  // half the speed each second
    damped->setVelocity(Vec2(80, 0));
    PhysicsBody* falling = ball(5);
    place(floating, Vec2(0, 500));
    place(damped, Vec2(200, 500));
    place(falling, Vec2(400, 500));
    steps(60);
    EXPECT_EQ(floating->getVelocity(), Vec2(0, 0));
    EXPECT_NEAR(damped->getVelocity().x, 40.0f, 0.01f);
    EXPECT_NEAR(falling->getVelocity().y, -100.0f, 1e-3f);
    // Gravity acts only from here on. The ball had gained no speed during the first second, so one
    // more second gives it exactly what the falling ball had after its first.
    floating->setGravityEnable(true);
    steps(60);
    EXPECT_NEAR(floating->getVelocity().y, -100.0f, 1e-3f);
}

TEST_F(PhysicsTest, MassComesFromDensityOrIsSetExplicitly) {
    testing_support::LogCapture log;
    PhysicsBody* weightless = ball(10);
    // A density of 0 would give no mass at all, so the body falls back to 1. With a density the
    // mass is density times area: 2 * 10 * 20 = 400.
    EXPECT_FLOAT_EQ(weightless->getMass(), 1.0f);
    PhysicsBody* dense = PhysicsBody::createBox(Size(10, 20), PhysicsMaterial(2, 0, 0));
    EXPECT_FLOAT_EQ(dense->getMass(), 400.0f);
    weightless->setMass(5);
    weightless->addMass(2);
    EXPECT_FLOAT_EQ(weightless->getMass(), 7.0f);
    // Zero, negative and infinite masses are refused and the old value stays. addMass(-7) is
    // refused as well, since 7 - 7 would leave 0.
    for (float bad : {0.0f, -3.0f, static_cast<float>(INFINITY)}) weightless->setMass(bad);
    weightless->addMass(-7);
    EXPECT_FLOAT_EQ(weightless->getMass(), 7.0f);
    // One line for each of the four refused calls. The capture began before the first body was
    // made, so the count also shows that the accepted calls logged nothing.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("PhysicsBody::setMass ignores"));
}

TEST_F(PhysicsTest, ExplicitMassDecidesAnElasticCollision) {
    // A mass of 1 at 100 points/s hits a resting mass of 3: 1D elastic collision gives -50 and 50.
    PhysicsBody* light = ball(10, 1.0f);
    PhysicsBody* heavy = ball(10, 1.0f);
    heavy->setMass(3);
    place(light, Vec2(100, 500));
    place(heavy, Vec2(200, 500));
    light->setVelocity(Vec2(100, 0));
    // The gap is 100 - 20 = 80 points, so the balls meet after 0.8 s or 48 steps, and 90 steps
    // leave time to separate. Momentum is kept: 1 * 100 before, and 1 * -50 + 3 * 50 after.
    steps(90);
    EXPECT_NEAR(light->getVelocity().x, -50.0f, 2.0f);
    EXPECT_NEAR(heavy->getVelocity().x, 50.0f, 2.0f);
}

// The two decisions are separate. A pair collides only if each body's collision mask shares a bit
// with the other's category; it is reported if at least one contact-test mask shares a bit with
// the other's category.
TEST_F(PhysicsTest, BitmasksDecideWhichPairsCollideAndWhichAreReported) {
    struct Case {
        const char* name;
        int categoryA, collisionA, contactA;
        int categoryB, collisionB, contactB;
        bool reported;
        bool collides;
    };
    // In "A refuses B" the collision mask 4 and the category 2 have no common bit, and no contact
    // mask is set, so nothing happens. In "B refuses A" the mask 4 misses category 1, but A's
    // contact mask 2 matches B's category 2, so the balls pass through each other and are still
    // reported.
    const Case cases[] = {
        {"alien meets wall", 5, -1, 5, 4, -1, 5, true, true},
        {"alien meets alien", 5, -1, 5, 5, -1, 5, true, true},
        {"no contact-test bits", 1, -1, 0, 2, -1, 0, false, true},
        {"only A tests B", 1, -1, 2, 2, -1, 0, true, true},
        {"only B tests A", 1, -1, 0, 2, -1, 1, true, true},
        {"tests miss the categories", 1, -1, 4, 2, -1, 4, false, true},
        {"A refuses B", 1, 4, 0, 2, -1, 0, false, false},
        {"B refuses A, still reported", 1, -1, 2, 2, 4, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PhysicsBody* a = ball(10);
        PhysicsBody* b = ball(10);
        a->setCategoryBitmask(c.categoryA), a->setCollisionBitmask(c.collisionA), a->setContactTestBitmask(c.contactA);
        b->setCategoryBitmask(c.categoryB), b->setCollisionBitmask(c.collisionB), b->setContactTestBitmask(c.contactB);
        place(a, Vec2(100, 500));
        place(b, Vec2(200, 500));
        // At 200 points a second an unhindered ball gets from 100 to 300 in the 60 steps, past B
        // at 200. A ball that collides stays on its own side, so comparing the two positions is
        // enough.
        a->setVelocity(Vec2(200, 0));
        int begins = 0;
        // The comma expression counts the call and then returns true, which accepts the contact.
        listen()->onContactBegin = [&](PhysicsContact&) { return ++begins, true; };
        steps(60);
        EXPECT_EQ(begins > 0, c.reported);
        EXPECT_EQ(a->getPosition().x > b->getPosition().x, !c.collides);  // passed through
    }
}

// A contact can be rejected in three ways, and all of them must leave the bodies' motion untouched
// while begin and separate are still reported once each.
TEST_F(PhysicsTest, RejectedContactsPassThroughAndStillSeparate) {
    enum class How { IgnoreInPreSolve, FalseFromPreSolve, FalseFromBegin };
    for (How how : {How::IgnoreInPreSolve, How::FalseFromPreSolve, How::FalseFromBegin}) {
        SCOPED_TRACE(static_cast<int>(how));
        SetUp();
        PhysicsBody* a = ball(10);
        PhysicsBody* b = ball(10);
        for (PhysicsBody* body : {a, b}) body->setContactTestBitmask(-1);
        place(a, Vec2(100, 500));
        place(b, Vec2(200, 500));
        a->setVelocity(Vec2(200, 0));
        int begins = 0, preSolves = 0, postSolves = 0, separates = 0;
        PhysicsContactListener* listener = listen();
        listener->onContactBegin = [&](PhysicsContact&) { return ++begins, how != How::FalseFromBegin; };
        listener->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve& preSolve) {
            ++preSolves;
            if (how == How::IgnoreInPreSolve) preSolve.ignore();
            return how != How::FalseFromPreSolve;
        };
        listener->onContactPostSolve = [&](PhysicsContact&) { ++postSolves; };
        listener->onContactSeparate = [&](PhysicsContact&) { ++separates; };
        steps(90);
        // Ninety steps at 200 a second take A from 100 to 400, well clear of B. The unchanged
        // velocities show that no impulse was applied, which is also why post-solve is never
        // called.
        EXPECT_GT(a->getPosition().x, 300.0f);
        EXPECT_FLOAT_EQ(a->getVelocity().x, 200.0f);
        EXPECT_FLOAT_EQ(b->getVelocity().x, 0.0f);
        EXPECT_EQ(begins, 1);
        EXPECT_EQ(separates, 1);
        EXPECT_EQ(postSolves, 0);
        // Ignoring ends pre-solve for the contact; a plain false is asked again every step.
        switch (how) {
            case How::IgnoreInPreSolve: EXPECT_EQ(preSolves, 1); break;
            case How::FalseFromPreSolve: EXPECT_GT(preSolves, 1); break;
            case How::FalseFromBegin: EXPECT_EQ(preSolves, 0); break;
        }
    }
}

TEST_F(PhysicsTest, ListenersAreCalledInFixedPriorityOrder) {
    placeTouchingPair();
    std::vector<std::string> order;
    // Priorities are registered out of order and 10 appears twice, so the result shows both rules:
    // lower numbers first, and equal numbers in the order they were added.
    for (auto [name, priority] : {std::pair{"ten", 10}, std::pair{"minus five", -5}, std::pair{"ten again", 10}})
        listen(priority)->onContactBegin = [&order, name = name](PhysicsContact&) {
            return order.push_back(name), true;
        };
    // Removed before any step has run, so its callback must never be heard.
    PhysicsContactListener* removed = listen(0);
    removed->onContactBegin = [&](PhysicsContact&) { return order.push_back("removed"), true; };
    world()->removeContactListener(removed);
    steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"minus five", "ten", "ten again"}));

    // A listener may drop itself and add another from inside a callback; the new one joins
    // after the dispatch.
    order.clear();
    // The pair has already begun touching, so only pre-solve is called from here on; that is why
    // both new listeners use it.
    PhysicsContactListener* leaving = listen(-10);
    engine::AutoreleasePool::getInstance().clear();  // only the world holds it
    // Made after the pool was cleared, so the pool's reference keeps it alive until the callback
    // hands it to the world.
    PhysicsContactListener* added = PhysicsContactListener::create();
    added->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) { return order.push_back("added"), true; };
    // The callback drops the world's reference to its own listener and then goes on to use what it
    // captured, so the listener has to survive until the dispatch is over.
    leaving->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) {
        order.push_back("leaving");
        world()->removeContactListener(leaving);
        world()->addContactListener(added, -20);
        return true;
    };
    steps(2);
    // One entry per step. Had the new listener joined at once or the old one stayed on, there
    // would be more than two; with priority -20 the new one would also have come before the old.
    EXPECT_EQ(order, (std::vector<std::string>{"leaving", "added"}));
}

TEST_F(PhysicsTest, ListenerChangesFromOneDispatchApplyInTheOrderAsked) {
    placeTouchingPair();
    std::vector<std::string> order;
    RefPtr<PhysicsContactListener> transient(PhysicsContactListener::create());
    transient->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) {
        return order.push_back("transient"), true;
    };
    RefPtr<PhysicsContactListener> kept(PhysicsContactListener::create());
    kept->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) { return order.push_back("kept"), true; };
    // Registered ahead of the changer but with a higher number, so in every dispatch the changer
    // runs first and can still keep this one from being called.
    world()->addContactListener(kept.get(), 5);
    bool changed = false;
    listen(0)->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) {
        // The changes are asked for once only; later dispatches then show the list they left
        // behind.
        if (!changed) {
            changed = true;
            world()->addContactListener(transient.get(), -1);  // added, then removed: never called
            world()->removeContactListener(transient.get());
            world()->removeContactListener(kept.get());  // removed, then added back: kept
            world()->addContactListener(kept.get(), 5);
        }
        return order.push_back("changer"), true;
    };
    steps(2);
    ASSERT_GE(order.size(), 3u);
    // In the first dispatch the changer removes kept before its turn, so only the changer is
    // recorded. By the second, kept is back and follows the changer. Only the first three entries
    // are compared, so further dispatches would not matter.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"changer", "changer", "kept"}))
        << "the removal holds for the rest of the dispatch that asked for it";
    EXPECT_EQ(std::count(order.begin(), order.end(), "transient"), 0);
}

TEST_F(PhysicsTest, RemovingTheOtherNodeInPreSolveTakesEffectAfterTheStep) {
    // The destructor reports through a flag outside the node, so the test can learn of the
    // deletion without touching freed memory.
    struct Probe : Node {
        bool* gone = nullptr;
        ~Probe() override { *gone = true; }
    };
    bool otherGone = false;
    auto* probe = new Probe();
    probe->gone = &otherGone;
    probe->autorelease();
    PhysicsBody* a = ball(10);
    PhysicsBody* b = ball(10);
    for (PhysicsBody* body : {a, b}) body->setContactTestBitmask(-1);
    place(a, Vec2(100, 500));
    probe->setPosition(Vec2(115, 500));
    probe->setPhysicsBody(b);
    scene()->addChild(probe);
    a->setVelocity(Vec2(100, 0));
    // With the pool's reference gone, removal from the scene drops the last one the test knows of.
    // Unless the world defers the release, the node would be destroyed inside its own contact
    // callback.
    engine::AutoreleasePool::getInstance().clear();  // only the scene holds the probe now

    int preSolves = 0, laterCallbacks = 0;
    bool aliveInStep = false, outOfSpaceInStep = true;
    PhysicsContactListener* remover = listen(1);
    remover->onContactPreSolve = [&](PhysicsContact& contact, PhysicsContactPreSolve&) {
        ++preSolves;
        // Which body comes as shape A is not relied on, so the other node is found by comparing
        // with a.
        Node* other = contact.getShapeA()->getBody() == a ? contact.getShapeB()->getBody()->getNode()
                                                          : contact.getShapeA()->getBody()->getNode();
        other->removeFromParent();
        // Evaluated right after the removal but inside the step: the node must still exist and
        // still have its body, because Chipmunk is working with both shapes at this moment.
        aliveInStep = !otherGone && other->getPhysicsBody() == b;
        outOfSpaceInStep = !inSpace(b);
        return true;
    };
    remover->onContactPostSolve = [&](PhysicsContact&) { ++laterCallbacks; };
    remover->onContactSeparate = [&](PhysicsContact&) { ++laterCallbacks; };
    // Runs after the remover in the same dispatch, so it would be called for a contact whose node
    // has just been removed if that contact were not dropped.
    PhysicsContactListener* later = listen(2);
    later->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) { return ++laterCallbacks, true; };
    later->onContactBegin = [&](PhysicsContact&) { return true; };

    steps(1);
    EXPECT_EQ(preSolves, 1);
    EXPECT_TRUE(aliveInStep);
    EXPECT_FALSE(outOfSpaceInStep);  // still in the space while the step runs
    // Covers the second listener's pre-solve as well as the remover's post-solve and separate:
    // nothing more is reported about a pair once one of its nodes has been removed.
    EXPECT_EQ(laterCallbacks, 0);
    EXPECT_TRUE(otherGone);  // released once the removal was applied
    EXPECT_EQ(world()->getBodies().size(), 1u);
    EXPECT_EQ(cpSpaceContainsBody(world()->getCpSpace(), a->getCpBody()), cpTrue);
    EXPECT_FLOAT_EQ(a->getVelocity().x, 100.0f);  // the removed body no longer pushed back
    // Ten more steps without another pre-solve show that no trace of the contact is left in the
    // space.
    steps(10);
    EXPECT_EQ(preSolves, 1);
}

// Makes four kinds of change from inside one callback: a new body, a body swapped on a running
// node, shapes removed and a shape added. Each is visible in the engine at once but reaches the
// Chipmunk space only after the step.
TEST_F(PhysicsTest, BodiesAndShapesChangedInPreSolveJoinTheSpaceAfterTheStep) {
    PhysicsBody* a = ball(10);
    PhysicsBody* b = ball(10);
    for (PhysicsBody* body : {a, b}) body->setContactTestBitmask(-1);
    Node* nodeA = place(a, Vec2(100, 500));
    RefPtr<PhysicsBody> keptA(a);  // the node lets go of it in the callback
    place(b, Vec2(115, 500));
    RefPtr<PhysicsBody> added, replacement;
    // Keeps the removed shape alive, so that its space can still be checked after b has let go of
    // it.
    RefPtr<PhysicsShape> oldShape(b->getFirstShape());
    bool deferred = false;
    listen()->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) {
        // The first call makes the changes; any later one must not repeat them.
        if (added) return true;
        added = ball(5);
        place(added.get(), Vec2(400, 800));
        replacement = ball(30);
        nodeA->setPhysicsBody(replacement.get());  // swaps the body under a running node
        b->removeAllShapes();
        b->addShape(PhysicsShape::createBox(Size(4, 4)));
        // Looks at both directions: what was added is not in the space yet, and what was taken out
        // is still there.
        deferred = !inSpace(added.get()) && !inSpace(replacement.get()) && inSpace(a) &&
                   cpShapeGetSpace(oldShape->getCpShape()) != nullptr;
        return true;
    };
    steps(1);
    ASSERT_TRUE(added);
    EXPECT_TRUE(deferred);
    EXPECT_TRUE(inSpace(added.get()));
    EXPECT_TRUE(inSpace(replacement.get()));
    EXPECT_FALSE(inSpace(a));
    EXPECT_EQ(cpShapeGetSpace(oldShape->getCpShape()), nullptr);
    EXPECT_EQ(cpShapeGetSpace(b->getFirstShape()->getCpShape()), world()->getCpSpace());
    // The replacement takes its position from the node it was set on, not from where a new body
    // starts.
    EXPECT_EQ(replacement->getPosition(), Vec2(100, 500));
    // The replacement, b and the added ball; the body a has left.
    EXPECT_EQ(world()->getBodies().size(), 3u);
    steps(5);  // the new pieces simulate
}

TEST_F(PhysicsTest, SpeedScalesSimulatedTime) {
    struct Case {
        float speed;
        float expectedVelocity;
    };
    for (const Case& c : {Case{1.0f, -100.0f}, Case{0.5f, -50.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.speed);
        SetUp();
        world()->setGravity(Vec2(0, -100));
        world()->setSpeed(c.speed);
        Node* node = place(ball(5), Vec2(0, 1000));
        // Thirty frames of 1/30 s are one second of real time, so the simulated time in seconds
        // equals the speed factor, and the velocity is -100 times that.
        frames(30, 1.0f / 30.0f);
        EXPECT_NEAR(node->getPhysicsBody()->getVelocity().y, c.expectedVelocity, 1e-3f);
        // Each 1/60 s sub-step moves with the velocity it started with: g t^2 / 2 - g t h / 2.
        float t = c.speed;
        // The second term is the lag from moving with the old velocity: at full speed the ball
        // falls 50 - 50 / 60, about 49.17 points, and not 50.
        EXPECT_NEAR(1000.0f - node->getPositionY(), 50.0f * t * t - 50.0f * t / 60.0f, 1e-2f);
    }
}

// Adaptive sub-steps: the fastest body with something in reach sets how finely a frame is cut.
TEST_F(PhysicsTest, SubstepsFollowTheFastestBodyThatCanMeetSomething) {
    struct Case {
        const char* what;
        bool adaptive;
        float speed;      // of a ball of radius 3 next to a wall
        bool flyingFree;  // far from everything instead
        int substeps;     // for one 1/30 s frame
    };
    // A frame of 1/30 s with a limit of 1/60 s needs two sub-steps, and with the shortest allowed
    // length of 1/480 s it gets at most 16. The last case has the same speed as the one before but
    // stays at 2, because a fast body only counts when it can hit something.
    const Case cases[] = {
        {"fixed cut by the limit", false, 0, false, 2},
        {"everything slow: the limit", true, 10, false, 2},
        {"a middling speed", true, 300, false, 8},
        {"at the speed limit: the shortest sub-step", true, 2500, false, 16},
        {"fast but nothing in reach", true, 2500, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        world()->setSubstepLimit(1.0f / 60.0f);
        if (c.adaptive) world()->setAdaptiveSubsteps(1.0f / 480.0f, 0.85f);
        floor(0.0f);
        // This ball is slow but in reach of the floor, so the last case also shows that such a
        // body does not let a distant fast one raise the count.
        place(ball(20), Vec2(500, 72));  // resting on the floor, always in reach of it
        Node* fast = place(ball(3), c.flyingFree ? Vec2(100, 900) : Vec2(100, 60));
        fast->getPhysicsBody()->setVelocity(Vec2(c.speed, 0));
        frames(1, 1.0f / 30.0f);
        EXPECT_EQ(world()->getLastSubstepCount(), c.substeps);
    }
}

TEST_F(PhysicsTest, PausedDirectorAndPlainScenesDoNotStep) {
    world()->setGravity(Vec2(0, -100));
    Node* node = place(ball(5), Vec2(0, 1000));
    director()->pause();
    steps(10);
    // Compared exactly: while paused, the steps must not move the node at all.
    EXPECT_EQ(node->getPositionY(), 1000.0f);
    director()->resume();
    // Positions are advanced with the velocity from before the step, so a ball starting at rest
    // does not move until the second one.
    steps(2);  // the first step only gives it speed
    EXPECT_LT(node->getPositionY(), 1000.0f);

    engine::Scene* plain = engine::Scene::create();
    EXPECT_EQ(plain->getPhysicsWorld(), nullptr);
    Node* loose = Node::create();
    // A body may sit on a node in a scene without a physics world. It simply belongs to no world,
    // and running that scene does not step it.
    loose->setPhysicsBody(ball(5));
    plain->addChild(loose);
    director()->replaceScene(plain);
    steps(2);
    EXPECT_EQ(loose->getPhysicsBody()->getWorld(), nullptr);
}

TEST_F(PhysicsTest, BodyAndNodeFollowEachOtherThroughTheParent) {
    Node* parent = Node::create();
    parent->setPosition(Vec2(100, 200));
    scene()->addChild(parent);
    PhysicsBody* body = ball(10);
    body->setVelocity(Vec2(60, 0));
    Node* node = place(body, Vec2(10, 20), parent);
    // Bodies live in world coordinates and nodes in their parent's, so the parent's (100, 200) is
    // added on the way to the body and taken off on the way back.
    EXPECT_EQ(body->getPosition(), Vec2(110, 220));
    steps(60);
    // One second at 60 points a second moves the body by 60, which takes the node from 10 to 70
    // within its parent.
    EXPECT_NEAR(node->getPositionX(), 70.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 20.0f, 1e-3f);
    node->setPosition(Vec2(0, 0));
    EXPECT_EQ(body->getPosition(), Vec2(100, 200));

    // Rotation: a spinning body turns its node only when rotation is enabled.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        PhysicsBody* spinner = PhysicsBody::createBox(Size(20, 20), PhysicsMaterial(1, 0, 0));
        spinner->setRotationEnable(enabled);
        Node* spun = place(spinner, Vec2(300, 300));
        spun->setRotation(30);
        EXPECT_NEAR(spinner->getRotation(), 30.0f, 1e-4f);
        // The sign flips between the two sides: node rotation is clockwise in degrees, Chipmunk's
        // angle counter-clockwise in radians. In 30 steps, half a second, the body turns by 90
        // degrees, from 30 to 120.
        cpBodySetAngularVelocity(spinner->getCpBody(), -std::numbers::pi);  // half a turn a second, clockwise
        steps(30);
        EXPECT_NEAR(spun->getRotation(), enabled ? 120.0f : 30.0f, 0.01f);
    }
}

TEST_F(PhysicsTest, StaticBodiesStayPutAndMoveWithTheirNode) {
    world()->setGravity(Vec2(0, -600));
    Node* ground = floor(0.0f);
    ground->getPhysicsBody()->setContactTestBitmask(-1);
    steps(10);
    // A static body ignores gravity, so the position is compared exactly.
    EXPECT_EQ(ground->getPosition(), Vec2(0, 0));
    ground->setPosition(Vec2(0, -200));  // the floor's top is now at -150
    Node* node = place(ball(10), Vec2(0, 100));
    steps(120);
    // With the top at -150 and a radius of 10 the ball comes to rest at -140, which shows that
    // moving the node also moved the static body in the space.
    EXPECT_NEAR(node->getPositionY(), -140.0f, 1.0f);

    // Switched to dynamic in the world, the floor falls too, with its mass kept; back to static
    // from inside a callback, it stops when the step ends.
    PhysicsBody* body = ground->getPhysicsBody();
    // The mass is set while the body is still static, and the switch then has to pass it on to
    // Chipmunk, as the second check reads from there.
    body->setMass(50);
    body->setDynamic(true);
    EXPECT_FLOAT_EQ(body->getMass(), 50.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(cpBodyGetMass(body->getCpBody())), 50.0f);
    steps(30);
    EXPECT_LT(ground->getPositionY(), -210.0f);
    bool switched = false, stillDynamicInStep = false;
    listen()->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) {
        if (switched) return true;
        body->setDynamic(false);
        switched = true;
        // The type cannot change under a running step, so Chipmunk still has to report a dynamic
        // body right after the call.
        stillDynamicInStep = cpBodyGetType(body->getCpBody()) == CP_BODY_TYPE_DYNAMIC;
        return true;
    };
    steps(1);
    ASSERT_TRUE(switched);
    EXPECT_TRUE(stillDynamicInStep);
    EXPECT_EQ(cpBodyGetType(body->getCpBody()), CP_BODY_TYPE_STATIC);
    // Taken after the step that ended the fall, so the next ten steps must leave this exact value
    // unchanged.
    float y = ground->getPositionY();
    steps(10);
    EXPECT_EQ(ground->getPositionY(), y);
}

// A body belongs to one node and a shape to one body. A second claim is refused with a logged
// message, and the first owner keeps what it has.
TEST_F(PhysicsTest, NodeAndBodyOwnershipIsChecked) {
    testing_support::LogCapture log;
    PhysicsBody* body = ball(10);
    Node* first = place(body, Vec2(0, 0));
    Node* second = Node::create();
    second->setPhysicsBody(body);
    EXPECT_EQ(second->getPhysicsBody(), nullptr);
    EXPECT_TRUE(log.contains("Node::setPhysicsBody refuses"));
    PhysicsBody* other = PhysicsBody::create();
    other->addShape(body->getFirstShape());  // a shape has one body for life
    EXPECT_TRUE(other->getShapes().empty());
    EXPECT_TRUE(log.contains("PhysicsBody::addShape ignores"));

    // Needed because the node gives up its body on the next line, and the checks after it still
    // read that body.
    RefPtr<PhysicsBody> kept(body);
    first->setPhysicsBody(nullptr);
    EXPECT_EQ(body->getNode(), nullptr);
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_FALSE(inSpace(body));
}

// Not a fixture test: the first world of the process must be made while stdout is captured.
TEST(PhysicsBannerTest, TheLibraryBannerStaysOffStdout) {
    testing_support::TempDir dir;
    std::string path = dir.path() + "stdout.txt";
    // Text from earlier tests may still be in the stdio buffer; without this flush it would end up
    // in the file and look like a banner.
    std::fflush(stdout);
    // Keeps a second descriptor for the real stdout, from which it is restored once the world has
    // been made.
    int saved = dup(STDOUT_FILENO);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(dup2(file, STDOUT_FILENO), 0);
    { engine::PhysicsWorld world; }
    // Has to come before the restore, or buffered output from creating the world would go to the
    // real stdout and the file would be empty for the wrong reason.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(file);
    std::FILE* in = std::fopen(path.c_str(), "r");
    ASSERT_NE(in, nullptr);
    // End of file on the very first read means that nothing at all was written.
    EXPECT_EQ(std::fgetc(in), EOF);
    std::fclose(in);
}

}  // namespace
