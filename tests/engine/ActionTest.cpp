/*
 * Runs actions on nodes of a live scene, stepping the clock by hand, and compares positions,
 * scales, rotations, opacities and callback logs with values worked out beforehand. Single actions
 * are checked halfway and at the end. The composite ones, Sequence, Spawn, Repeat and
 * RepeatForever, are checked for what they do with time left over when a frame crosses the end of
 * a step. The remaining tests cover stopping by tag, nodes removed by their own actions, actions
 * started from a callback, and clones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Action;
using engine::Node;
using engine::Vec2;

// The parts of a node that the actions under test may change; comparing all of them also catches
// an action that touches something it should not.
struct Pose {
    Vec2 position;
    float scaleX = 1, scaleY = 1, rotation = 0;
    int opacity = 255;
};

Pose poseOf(const Node* node) {
    return {node->getPosition(), node->getScaleX(), node->getScaleY(), node->getRotation(), node->getOpacity()};
}

// Floats get a small tolerance, but opacity is a whole number and must match exactly.
void expectPose(const Pose& actual, const Pose& expected) {
    EXPECT_NEAR(actual.position.x, expected.position.x, 1e-3f);
    EXPECT_NEAR(actual.position.y, expected.position.y, 1e-3f);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-5f);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-5f);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-3f);
    EXPECT_EQ(actual.opacity, expected.opacity);
}

class ActionTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene();
    }

    // A running node at (10, 20), scale 1, rotation 350, opacity 100.
    Node* makeNode() {
        Node* node = Node::create();
        node->setPosition(10, 20);
        node->setRotation(350);
        node->setOpacity(100);
        scene_->addChild(node);
        return node;
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(ActionTest, EachActionReachesItsExactEndState) {
    struct Case {
        const char* what;
        std::function<Action*()> make;
        Pose halfway, end;
    };
    // Expected values follow from the node's start at (10, 20), rotation 350 and opacity 100.
    // FadeIn rises from the current opacity, not from 0: halfway is 100 + 155 / 2 = 177.5, rounded
    // to 178. RotateTo 10 turns 20 degrees forward, through 360, and ends stored as 10, not 370.
    // RotateBy keeps its sign and turns back 100 degrees to 250. Place has no duration, so its
    // halfway pose is already the end.
    const Case cases[] = {
        {"MoveTo",
         [] { return engine::MoveTo::create(1, Vec2(110, 220)); },
         {{60, 120}, 1, 1, 350, 100},
         {{110, 220}, 1, 1, 350, 100}},
        {"MoveBy",
         [] { return engine::MoveBy::create(1, Vec2(-10, 100)); },
         {{5, 70}, 1, 1, 350, 100},
         {{0, 120}, 1, 1, 350, 100}},
        {"ScaleTo uniform",
         [] { return engine::ScaleTo::create(1, 3); },
         {{10, 20}, 2, 2, 350, 100},
         {{10, 20}, 3, 3, 350, 100}},
        {"ScaleTo per axis",
         [] { return engine::ScaleTo::create(1, 0, 2); },
         {{10, 20}, 0.5f, 1.5f, 350, 100},
         {{10, 20}, 0, 2, 350, 100}},
        {"RotateTo goes the short way through 360",
         [] { return engine::RotateTo::create(1, 10); },
         {{10, 20}, 1, 1, 360, 100},
         {{10, 20}, 1, 1, 10, 100}},
        {"RotateBy",
         [] { return engine::RotateBy::create(1, -100); },
         {{10, 20}, 1, 1, 300, 100},
         {{10, 20}, 1, 1, 250, 100}},
        {"FadeTo",
         [] { return engine::FadeTo::create(1, 200); },
         {{10, 20}, 1, 1, 350, 150},
         {{10, 20}, 1, 1, 350, 200}},
        {"FadeIn", [] { return engine::FadeIn::create(1); }, {{10, 20}, 1, 1, 350, 178}, {{10, 20}, 1, 1, 350, 255}},
        {"FadeOut", [] { return engine::FadeOut::create(1); }, {{10, 20}, 1, 1, 350, 50}, {{10, 20}, 1, 1, 350, 0}},
        {"DelayTime changes nothing",
         [] { return engine::DelayTime::create(1); },
         {{10, 20}, 1, 1, 350, 100},
         {{10, 20}, 1, 1, 350, 100}},
        {"Place",
         [] { return engine::Place::create(Vec2(-5, -6)); },
         {{-5, -6}, 1, 1, 350, 100},
         {{-5, -6}, 1, 1, 350, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = makeNode();
        node->runAction(c.make());
        frames(1, 0.5f);
        expectPose(poseOf(node), c.halfway);
        // Ragged frames that overshoot the end land exactly on it, and nothing moves afterwards.
        frames(1, 0.3f);
        frames(1, 0.3f);
        expectPose(poseOf(node), c.end);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        frames(1, 0.5f);
        expectPose(poseOf(node), c.end);
    }
}

TEST_F(ActionTest, SequenceFinishesEachStepOnTheFrameItsTimeIsReached) {
    Node* node = makeNode();
    std::vector<std::string> log;
    int frame = 0;
    // The name is captured by value, but the frame counter by reference, so each entry carries the
    // frame in which the callback ran, not the one in which it was made.
    auto mark = [&](const char* what) {
        return engine::CallFunc::create([&, what] { log.push_back(std::string(what) + "@" + std::to_string(frame)); });
    };
    // The steps last 1 + 0.5 + 0.1 = 1.6 s, which is 48 frames of 1/30 s; the callbacks take no
    // time.
    node->runAction(engine::Sequence::create(mark("start"), engine::MoveBy::create(1.0f, Vec2(30, 0)), mark("moved"),
                                             engine::DelayTime::create(0.5f), mark("a"), mark("b"),
                                             engine::MoveBy::create(0.1f, Vec2(0, 10))));
    const float dt = 1.0f / 30;
    // The loop leaves the counter at 30, which is what the callback logs in the single step after
    // the checks. Thirty float steps of 1/30 need not add up to exactly 1, yet the move must end
    // on frame 30, not 31.
    for (frame = 1; frame <= 29; ++frame) director()->mainLoop(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"start@1"}));
    EXPECT_LT(node->getPositionX(), 40);
    director()->mainLoop(dt);  // frame 30: exactly 1 s
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "moved@30"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 40);
    for (frame = 31; frame <= 45; ++frame) director()->mainLoop(dt);  // 1.5 s: the delay is over
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "moved@30", "a@45", "b@45"}));
    // The counter is already 46 here, so this loop runs the last three frames.
    for (; frame <= 48; ++frame) director()->mainLoop(dt);
    EXPECT_FLOAT_EQ(node->getPositionY(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, OneLongFrameRunsEveryCrossedStepOnceInOrder) {
    Node* node = makeNode();
    std::vector<int> calls;
    node->runAction(engine::Sequence::create(
        engine::CallFunc::create([&] { calls.push_back(1); }), engine::DelayTime::create(0.2f),
        engine::CallFunc::create([&] { calls.push_back(2); }), engine::MoveTo::create(0.2f, Vec2(0, 0)),
        engine::CallFunc::create([&] { calls.push_back(3); })));
    // One frame of 5 s covers all 0.4 s of the sequence, so every callback and the whole move must
    // happen inside it.
    frames(1, 5.0f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    frames(3, 5.0f);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ActionTest, SpawnRunsSideBySideAndEachPartEndsOnItsOwnTime) {
    Node* node = makeNode();
    int calls = 0;
    node->runAction(engine::Spawn::create(engine::MoveBy::create(1.0f, Vec2(100, 0)),
                                          engine::ScaleTo::create(0.5f, 2.0f),
                                          engine::CallFunc::create([&] { ++calls; })));
    frames(1, 0.25f);
    // A quarter of the move gives 10 + 25 = 35, while the scale, with half the duration, is
    // already halfway from 1 to 2.
    EXPECT_FLOAT_EQ(node->getPositionX(), 35);
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
    frames(1, 0.5f);
    // At 0.75 s the scale has been finished for 0.25 s and must hold at 2 while the move goes on
    // to 85.
    EXPECT_FLOAT_EQ(node->getPositionX(), 85);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 110);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatAccumulatesRelativePassesAndRunsInstantOnesEachTime) {
    Node* node = makeNode();
    node->runAction(engine::Repeat::create(engine::MoveBy::create(0.5f, Vec2(10, 0)), 3));
    // 0.75 s is one full pass and half of the next: 10 + 10 + 5 = 25. Each pass starts from where
    // the last one ended.
    frames(1, 0.75f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    frames(1, 10.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    int calls = 0;
    // An action without duration still has to run once per pass, and the second frame must not add
    // a fifth call.
    node->runAction(engine::Repeat::create(engine::CallFunc::create([&] { ++calls; }), 4));
    frames(2, 0.1f);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextPass) {
    Node* node = makeNode();
    node->setRotation(0);
    int beats = 0;
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateBy::create(1.0f, 90), engine::CallFunc::create([&] { ++beats; }))));
    // The first pass takes 1 s and turns 90 degrees; the remaining 0.5 s goes into the second pass
    // for 45 more, giving 135.
    frames(1, 1.5f);
    EXPECT_EQ(beats, 1);
    EXPECT_FLOAT_EQ(node->getRotation(), 135);
    frames(10, 0.25f);  // 4 s in all
    EXPECT_EQ(beats, 4);
    // After four passes the rotation is 360, not wrapped to 0, and the action is still running.
    EXPECT_NEAR(node->getRotation(), 360, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Node* node = makeNode();
    Action* move = node->runAction(engine::MoveBy::create(1.0f, Vec2(100, 0)));
    move->setTag(7);
    Action* fade = node->runAction(engine::FadeOut::create(1.0f));
    fade->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    // The move is stopped before its first frame, so x stays at 10 while the fade, left alone,
    // goes from 100 to 50.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getOpacity(), 50);
    // Stopping keeps what has been done so far: opacity stays at 50 and does not return to 100.
    node->stopAction(fade);
    node->runAction(engine::MoveBy::create(1.0f, Vec2(100, 0)));
    node->runAction(engine::MoveBy::create(1.0f, Vec2(0, 100)));
    node->stopAllActions();
    frames(1, 0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    EXPECT_EQ(node->getOpacity(), 50);
}

TEST_F(ActionTest, RemoveSelfAndCallbacksThatStopOrRemoveTheirOwnNodeAreSafe) {
    // Counts its destructions through a pointer to an outside counter, which can still be read
    // once the node is gone.
    struct Mortal : Node {
        explicit Mortal(int* deaths) : deaths_(deaths) {}
        ~Mortal() override { ++*deaths_; }
        int* deaths_;
    };
    int deaths = 0;
    auto* first = new Mortal(&deaths);
    // Autorelease gives up the creator's reference, so after removal from the scene nothing here
    // keeps the node alive and its destructor must run.
    first->autorelease();
    scene_->addChild(first);
    first->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::RemoveSelf::create()));

    auto* second = new Mortal(&deaths);
    second->autorelease();
    scene_->addChild(second);
    second->runAction(engine::MoveBy::create(1.0f, Vec2(1, 0)));
    // The callback stops the very list of actions it is run from, with a move still active in it,
    // and then detaches the node. The captured pointer is not used after the removal.
    second->runAction(engine::CallFunc::create([second] {
        second->stopAllActions();
        second->removeFromParent();
    }));

    frames(1, 0.05f);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    EXPECT_EQ(deaths, 1);
    // The second frame brings the total to 0.1 s, which ends the delay; RemoveSelf must follow in
    // that same frame.
    frames(1, 0.05f);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(deaths, 2);
}

TEST_F(ActionTest, ActionsRunFromAStepStartOnTheNextFrame) {
    Node* node = makeNode();
    // The new move gets none of the 0.5 s frame that started it, so x is still 10 after it and 60
    // after the next.
    node->runAction(engine::CallFunc::create([node] { node->runAction(engine::MoveBy::create(1.0f, Vec2(100, 0))); }));
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionTest, ClonesRunIndependently) {
    Node* a = makeNode();
    Node* b = makeNode();
    auto* sequence =
        engine::Sequence::create(engine::MoveBy::create(1.0f, Vec2(10, 0)), engine::FadeTo::create(1.0f, 0));
    a->runAction(sequence);
    frames(1, 1.0f);
    // The clone is taken when the original has finished its move and has its fade ahead. It must
    // start from the beginning: after one more second b has only moved, while a has faded out.
    b->runAction(sequence->clone());
    frames(1, 1.0f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 20);
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_FLOAT_EQ(b->getPositionX(), 20);
    EXPECT_EQ(b->getOpacity(), 100);
}

}  // namespace
