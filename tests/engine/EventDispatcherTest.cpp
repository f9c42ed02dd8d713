/*
 * Sends touches, keys, readings and named events into the dispatcher and checks which listeners
 * hear them and in what order. Most tests hang listeners on nodes of a running scene, have them
 * append to log_, and compare the whole log, so a missing, extra or misplaced call fails. For a
 * touch, the answer to BEGAN decides whether a listener hears the later phases of that touch.
 * Several tests remove listeners or nodes from inside a callback, to pin down what the dispatcher
 * must keep alive until the call returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/Device.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Event;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Touch;
using engine::Vec2;
using Code = engine::EventTouch::EventCode;

// Puts an empty scene into the running state before each test, because listeners tied to a node
// are called just while that node belongs to the running tree.
class EventDispatcherTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene();
    }

    engine::EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

    Node* addNode(Node* parent, const std::string& name, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }

    // A touch listener on `node` that records "<name> <phase>" and claims when `claims`.
    EventListenerTouchOneByOne* listen(Node* node, bool claims = true, bool swallows = false) {
        auto* listener = EventListenerTouchOneByOne::create();
        // The name is copied when the listener is made, so the node must be named before this
        // call. The copy also keeps the callbacks from reading a node that is gone.
        const std::string name = node->getName();
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log_.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log_.push_back(name + " cancelled"); };
        listener->setSwallowTouches(swallows);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Both phases use touch id 0; the id is what links an end to its beginning.
    void tap() {
        dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5));
        dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2(5, 5));
    }

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(EventDispatcherTest, SceneGraphListenersAreCalledFrontMostFirst) {
    Node* back = addNode(scene_, "back");
    Node* backChild = addNode(back, "backChild");
    // A negative z puts a child behind its own parent, so it comes after "back" while backChild
    // comes before it.
    Node* behindBack = addNode(back, "behindBack", -1);
    Node* front = addNode(scene_, "front");
    Node* raised = addNode(scene_, "raised", -3);
    // The global order outranks the place in the tree: with z -3 this node would otherwise be the
    // last of the scene's children, but it is called first.
    raised->setGlobalZOrder(1.0f);
    // The listeners refuse and do not swallow, so the one touch travels through all five and shows
    // the full order.
    for (Node* node : {back, backChild, behindBack, front, raised}) listen(node, false);
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5));
    EXPECT_EQ(log_, (std::vector<std::string>{"raised began", "front began", "backChild began", "back began",
                                              "behindBack began"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraphInNumberOrder) {
    std::vector<std::string> order;
    // The listener writes its own priority, so the finished list reads directly as the calling
    // order.
    auto add = [&](int priority) {
        auto* listener = engine::EventListenerCustom::create(
            "e", [&order, priority](engine::EventCustom*) { order.push_back(std::to_string(priority)); });
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    };
    add(10);
    add(-2);
    add(1);
    add(10);
    add(-5);
    auto* onNode =
        engine::EventListenerCustom::create("e", [&order](engine::EventCustom*) { order.push_back("node"); });
    // Listeners tied to nodes sit at the place of zero: negative numbers run before them, positive
    // ones after. Two listeners may share a number, and both 10s are called.
    dispatcher()->addEventListenerWithSceneGraphPriority(onNode, scene_);
    dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(order, (std::vector<std::string>{"-5", "-2", "node", "1", "10", "10"}));

    // Capturing starts here so that the message can come from add(0) alone. Zero is the place of
    // the scene graph listeners and cannot be asked for as a fixed priority.
    testing_support::LogCapture capture;
    add(0);
    EXPECT_TRUE(capture.contains("reserved"));
}

TEST_F(EventDispatcherTest, OnlyAClaimedTouchReachesMovedAndEnded) {
    Node* claimer = addNode(scene_, "claimer");
    Node* refuser = addNode(scene_, "refuser");
    listen(claimer, true);
    // "refuser" was added to the scene later and so lies in front. It is asked first, says no, and
    // hears nothing more of this touch.
    listen(refuser, false);
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5));
    dispatcher()->dispatchTouch(Code::MOVED, 0, Vec2(9, 5));
    dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2(9, 5));
    dispatcher()->dispatchTouch(Code::MOVED, 0, Vec2(9, 9));  // finished: ignored
    EXPECT_EQ(log_, (std::vector<std::string>{"refuser began", "claimer began", "claimer moved", "claimer ended"}));
}

TEST_F(EventDispatcherTest, TouchLocationsTrackStartPreviousAndCurrent) {
    Node* node = addNode(scene_, "node");
    node->setPosition(100, 0);
    std::vector<Vec2> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        // The list is replaced on each move, so the check below sees the values of the second
        // move.
        seen = {touch->getStartLocation(), touch->getPreviousLocation(), touch->getLocation(), touch->getDelta(),
                node->convertTouchToNodeSpace(touch)};
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher()->dispatchTouch(Code::BEGAN, 3, Vec2(1, 1));
    dispatcher()->dispatchTouch(Code::MOVED, 3, Vec2(4, 2));
    dispatcher()->dispatchTouch(Code::MOVED, 3, Vec2(10, 0));
    // After (1, 1), (4, 2) and (10, 0), the start stays (1, 1), the previous point is (4, 2) and
    // the delta is (10 - 4, 0 - 2) = (6, -2). The node stands at x 100, so in its own space the
    // touch is at 10 - 100 = -90.
    EXPECT_EQ(seen, (std::vector<Vec2>{{1, 1}, {4, 2}, {10, 0}, {6, -2}, {-90, 0}}));
    Vec2 cancelledAt;
    listener->onTouchCancelled = [&cancelledAt](Touch* touch, Event*) { cancelledAt = touch->getLocation(); };
    // The position passed with a cancel is not used: the touch still reports (10, 0), where it was
    // last seen.
    dispatcher()->dispatchTouch(Code::CANCELLED, 3, Vec2());
    EXPECT_EQ(cancelledAt, Vec2(10, 0));
}

TEST_F(EventDispatcherTest, SwallowingKeepsAClaimedTouchFromListenersBehind) {
    Node* behind = addNode(scene_, "behind");
    Node* button = addNode(scene_, "button");
    Node* overlay = addNode(scene_, "overlay");
    listen(behind, true);
    // Claiming and swallowing are separate. This listener does both, so "behind" gets neither the
    // beginning nor the end of the touch.
    listen(button, true, true);
    listen(overlay, true, false);  // claims but lets the touch through
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"overlay began", "button began", "overlay ended", "button ended"}));

    // A swallowing listener that refuses the touch does not swallow it.
    log_.clear();
    scene_->removeChild(overlay);
    // The old claiming listener must go before a refusing one is put on the same node, or both
    // would be asked.
    dispatcher()->removeEventListenersForTarget(button);
    listen(button, false, true);
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"button began", "behind began", "behind ended"}));
}

TEST_F(EventDispatcherTest, NodesHiddenInThemselvesOrThroughAnAncestorGetNoTouch) {
    Node* panel = addNode(scene_, "panel");
    Node* inPanel = addNode(panel, "inPanel");
    Node* hidden = addNode(scene_, "hidden");
    Node* shown = addNode(scene_, "shown", -1);
    for (Node* node : {panel, inPanel, hidden, shown}) listen(node, true);
    // inPanel itself stays visible; it is the hidden parent that takes it out of the touch.
    // "shown" is behind the others and is still reached.
    panel->setVisible(false);
    hidden->setVisible(false);
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"shown began", "shown ended"}));
}

TEST_F(EventDispatcherTest, ANodeHiddenWhileHoldingATouchIsToldItIsCancelled) {
    Node* button = addNode(scene_, "button");
    listen(button, true, true);
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5));
    // The touch is already claimed at this point. Instead of the move and the end, the listener
    // hears one cancel, so a pressed button can drop its pressed state.
    button->setVisible(false);
    dispatcher()->dispatchTouch(Code::MOVED, 0, Vec2(6, 5));
    dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2(6, 5));
    EXPECT_EQ(log_, (std::vector<std::string>{"button began", "button cancelled"}));
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch) {
    Node* back = addNode(scene_, "back");
    Node* front = addNode(scene_, "front");
    listen(back, true);
    auto* stopper = EventListenerTouchOneByOne::create();
    stopper->onTouchBegan = [this](Touch*, Event* event) {
        log_.push_back("front began");
        event->stopPropagation();
        // Refusing without swallowing would normally let the touch go on to "back", so its silence
        // is due to stopPropagation. As "back" was not asked at the beginning, it does not hear
        // the end either.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(stopper, front);
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"front began"}));

    std::vector<int> calls;
    dispatcher()->addCustomEventListener("e", [&calls](engine::EventCustom* event) {
        calls.push_back(1);
        event->stopPropagation();
    });
    // Listeners added this way for one name are called in the order they were added, so the first
    // one can stop the second.
    dispatcher()->addCustomEventListener("e", [&calls](engine::EventCustom*) { calls.push_back(2); });
    dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(EventDispatcherTest, ListenersOfNodesOutsideTheRunningTreeAreNotCalled) {
    // No parent holds this node, so the RefPtr keeps it alive through the test. Registering on it
    // is allowed; the listener just stays silent.
    engine::RefPtr<Node> detached(Node::create());
    detached->setName("detached");
    listen(detached.get(), true);
    Node* attached = addNode(scene_, "attached");
    listen(attached, false);
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"attached began"}));
}

TEST_F(EventDispatcherTest, ListenerRemovingItselfOrANeighbourInsideItsCallback) {
    Node* back = addNode(scene_, "back");
    Node* front = addNode(scene_, "front");
    EventListenerTouchOneByOne* backListener = listen(back, true);
    auto* self = EventListenerTouchOneByOne::create();
    self->onTouchBegan = [this, self, backListener](Touch*, Event*) {
        dispatcher()->removeEventListener(self);
        // backListener is still waiting for its turn in the same dispatch. Removal counts at once,
        // so it is skipped for this touch too.
        dispatcher()->removeEventListener(backListener);
        self->onTouchEnded = nullptr;  // the listener object is still alive here
        log_.push_back("front began");
        // The claim has no effect, because a removed listener gets no end, and the second tap
        // finds nobody to call.
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(self, front);
    tap();
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"front began"}));
    EXPECT_FALSE(self->isRegistered() || backListener->isRegistered());
}

TEST_F(EventDispatcherTest, NodeRemovingItselfWithCleanupInsideItsTouchCallback) {
    // Reports its own destruction through a flag in the test, since the node cannot be asked once
    // it is gone.
    struct Mortal : Node {
        explicit Mortal(bool* dead) : dead_(dead) {}
        ~Mortal() override { *dead_ = true; }
        bool* dead_;
    };
    bool dead = false;
    auto* node = new Mortal(&dead);
    node->autorelease();
    scene_->addChild(node);
    // After this the scene is the one remaining owner, so removing the node from its parent would
    // destroy it on the spot if the dispatch did not hold it.
    engine::AutoreleasePool::getInstance().clear();
    Node* behind = addNode(scene_, "behind", -1);
    listen(behind, true);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this, node, &dead](Touch*, Event* event) {
        node->removeFromParent();
        EXPECT_FALSE(dead);
        EXPECT_EQ(event->getCurrentTarget(), node);
        // Reading the tag, -1 when none was set, touches the node's memory after its removal and
        // shows it is still usable inside the callback.
        log_.push_back("mortal began " + std::to_string(node->getTag()));
        return true;
    };
    listener->onTouchEnded = [this](Touch*, Event*) { log_.push_back("mortal ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    tap();
    // The hold lasts no longer than the dispatch: by the end of the tap the node has been
    // destroyed. Its listener went with it, so "mortal ended" is missing although the touch was
    // claimed.
    EXPECT_TRUE(dead);
    EXPECT_EQ(log_, (std::vector<std::string>{"mortal began -1", "behind began", "behind ended"}));
}

TEST_F(EventDispatcherTest, RemovingEveryListenerInsideACustomEvent) {
    int later = 0, touched = 0;
    dispatcher()->addCustomEventListener("PreLoadFinish", [this](engine::EventCustom*) {
        dispatcher()->removeAllEventListeners();
        // A listener added during the dispatch is first called by the next one.
        dispatcher()->addCustomEventListener("PreLoadFinish", [](engine::EventCustom*) {});
    });
    dispatcher()->addCustomEventListener("PreLoadFinish", [&later](engine::EventCustom*) { ++later; });
    auto* touch = EventListenerTouchOneByOne::create();
    // Counts and claims in one expression: the raised count is above zero, so the result is true.
    touch->onTouchBegan = [&touched](Touch*, Event*) { return ++touched > 0; };
    dispatcher()->addEventListenerWithSceneGraphPriority(touch, scene_);
    dispatcher()->dispatchCustomEvent("PreLoadFinish");
    tap();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(touched, 0);
    // The name is known again because of the listener added in the middle of the dispatch, after
    // everything else was removed.
    EXPECT_TRUE(dispatcher()->hasEventListener("PreLoadFinish"));
}

TEST_F(EventDispatcherTest, CustomEventsCarryTheirPayloadByName) {
    int payload = 7;
    std::vector<int> seen;
    dispatcher()->addCustomEventListener("GetGiftCodeReward", [&seen](engine::EventCustom* event) {
        // The event carries a bare pointer, so sender and listener must agree on the type behind
        // it, and the value must live until the dispatch returns.
        seen.push_back(*static_cast<int*>(event->getUserData()));
    });
    dispatcher()->addCustomEventListener(
        "LevelUp", [&seen](engine::EventCustom* event) { seen.push_back(event->getUserData() == nullptr ? -1 : 0); });
    dispatcher()->dispatchCustomEvent("GetGiftCodeReward", &payload);
    dispatcher()->dispatchCustomEvent("LevelUp");
    // An event that has no listeners is simply dropped.
    dispatcher()->dispatchCustomEvent("VideoAdsComplete");
    EXPECT_EQ(seen, (std::vector<int>{7, -1}));
    dispatcher()->removeCustomEventListeners("LevelUp");
    dispatcher()->dispatchCustomEvent("LevelUp");
    // Still two entries, so the second "LevelUp" reached nobody.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EventDispatcherTest, ACustomEventNamedLikeAnotherKindReachesOnlyCustomListeners) {
    int custom = 0, keys = 0;
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&keys](engine::EventKeyboard::KeyCode, Event*) { ++keys; };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyboard, scene_);
    // The custom event takes the very name under which keyboard listeners are filed. The two kinds
    // must be kept apart, or a custom event would be handed to a callback that expects a key.
    dispatcher()->addCustomEventListener(engine::EventListenerKeyboard::LISTENER_ID,
                                         [&custom](engine::EventCustom*) { ++custom; });
    dispatcher()->dispatchCustomEvent(engine::EventListenerKeyboard::LISTENER_ID);
    dispatcher()->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(keys, 1);
}

TEST_F(EventDispatcherTest, KeyboardListenersSeeTheBackKeyPressedAndReleased) {
    std::vector<std::string> keys;
    auto* keyboard = engine::EventListenerKeyboard::create();
    // There is no onKeyPressed here, so the press below passes without a call.
    keyboard->onKeyReleased = [&keys](engine::EventKeyboard::KeyCode code, Event*) {
        keys.push_back("released " + std::to_string(static_cast<int>(code)));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyboard, scene_);
    scene_->setVisible(false);  // visibility matters for touches only
    dispatcher()->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher()->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(keys, (std::vector<std::string>{"released 6"}));
}

TEST_F(EventDispatcherTest, AccelerationArrivesOnlyWhileTheAccelerometerIsOn) {
    std::vector<double> xs;
    auto* listener = engine::EventListenerAcceleration::create(
        [&xs](engine::Acceleration* reading, Event*) { xs.push_back(reading->x); });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene_);
    // This reading arrives before the accelerometer is turned on and is dropped, not kept for
    // later.
    dispatcher()->dispatchAcceleration(0.5, 0, 0, 1);
    engine::Device::setAccelerometerEnabled(true);
    dispatcher()->dispatchAcceleration(-0.95, 0.1, 0, 2);
    EXPECT_EQ(xs, (std::vector<double>{-0.95}));
}

TEST_F(EventDispatcherTest, RefusesIncompleteOrDuplicateRegistrations) {
    testing_support::LogCapture capture;
    // Without onTouchBegan the listener could not say whether it claims a touch, so registering it
    // is refused.
    auto* empty = EventListenerTouchOneByOne::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(empty, scene_);
    EXPECT_FALSE(empty->isRegistered());
    Node* node = addNode(scene_, "node");
    EventListenerTouchOneByOne* listener = listen(node, true);
    // The listener already belongs to the node. The second registration is refused and changes
    // nothing, so the tap below is reported once, not twice.
    dispatcher()->addEventListenerWithFixedPriority(listener, 5);
    EXPECT_EQ(listener->getAssociatedNode(), node);
    EXPECT_EQ(capture.lines().size(), 2u);
    tap();
    EXPECT_EQ(log_, (std::vector<std::string>{"node began", "node ended"}));
}

TEST_F(EventDispatcherTest, TouchesInProgressAreCancelledWhenTheDirectorEnds) {
    Node* node = addNode(scene_, "node");
    listen(node, true);
    dispatcher()->dispatchTouch(Code::BEGAN, 4, Vec2(5, 5));
    // The end is carried out by the next frame, and the cancel has to reach the listener during
    // it, before the scene is gone.
    director()->end();
    frames(1, 0.1f);
    EXPECT_EQ(log_, (std::vector<std::string>{"node began", "node cancelled"}));
}

TEST_F(EventDispatcherTest, ABeganTwiceWithoutAnEndCancelsTheFirstTouch) {
    Node* node = addNode(scene_, "node");
    listen(node, true);
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(5, 5));
    // The same id begins again while its first touch is still open. The old touch is cancelled
    // before the new one is offered, so each beginning the listener claimed gets its own finish.
    dispatcher()->dispatchTouch(Code::BEGAN, 0, Vec2(6, 6));
    dispatcher()->dispatchTouch(Code::ENDED, 0, Vec2(6, 6));
    EXPECT_EQ(log_, (std::vector<std::string>{"node began", "node cancelled", "node began", "node ended"}));
}

}  // namespace
