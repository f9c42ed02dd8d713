/*
 * Plays a small JSON timeline on a tree of named nodes and checks node properties, event order and
 * playback state after exact amounts of time. The path is the same in most tests: load() parses
 * the JSON, runAction() ties the timeline to a root, a play call picks a range and applies its
 * first frame, and frames() moves time on. Events are collected in events_ by a callback, which
 * some tests replace with one that interferes with playback. Running a timeline is not the same as
 * playing it: unless it has autoPlay, it waits for a play call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/Timeline.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiFrames.h"

namespace {

using engine::Node;
using engine::Timeline;

// One timeline frame at speed 1, so frames(n, kFrame) moves playback on by n frames.
constexpr float kFrame = 1.0f / 60;

// A root with "Panel" and "Panel/Title"; the timeline animates both.
constexpr const char* kTimeline = R"({
  "duration": 40,
  "animations": [ {"name": "Show", "start": 0, "end": 20}, {"name": "Hide", "start": 21, "end": 40} ],
  "events": [ {"frame": 40, "name": "HideFinish"}, {"frame": 10, "name": "Mid", "node": "Panel/Title"},
              {"frame": 0, "name": "Start"}, {"frame": 10, "name": "Mid2"} ],
  "tracks": [
    {"node": "Panel", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 20, "value": [200, 100]}]},
    {"node": "Panel", "property": "opacity", "keys": [{"frame": 21, "value": 255}, {"frame": 40, "value": 0}]},
    {"node": "Panel/Title", "property": "visible", "keys": [{"frame": 0, "value": false}, {"frame": 5, "value": true}]},
    {"node": "Panel/Title", "property": "rotation", "keys": [{"frame": 0, "value": 0, "ease": "in"}, {"frame": 20, "value": 90}]},
    {"node": "Panel", "property": "scale", "keys": [{"frame": 0, "value": [1, 2]}]}
  ]
})";

// Holds the tree that kTimeline names, with the timeline already running on root_ but not yet
// playing. The root gets no name, so an event without a node is recorded with nothing after the
// colon, as in "Start@0:".
class TimelineTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Scene* scene = runScene();
        root_ = Node::create();
        panel_ = Node::create();
        panel_->setName("Panel");
        title_ = Node::create();
        title_->setName("Title");
        panel_->addChild(title_);
        // The tree is complete before runAction() below, because track paths such as "Panel/Title"
        // are looked up from the root when the timeline is run.
        root_->addChild(panel_);
        scene->addChild(root_);
        timeline_ = load(kTimeline);
        timeline_->setFrameEventCallFunc([this](engine::EventFrame* frame) {
            events_.push_back(frame->getEvent() + "@" + std::to_string(frame->getFrameIndex()) + ":" +
                              frame->getNode()->getName());
        });
        root_->runAction(timeline_.get());
    }
    void TearDown() override {
        // Clears the frames that a test may have added to the shared cache, so the next test
        // starts without them.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        timeline_ = nullptr;
        EngineFixture::TearDown();
    }

    // The document is destroyed on return, so the Timeline must have copied whatever it needs from
    // it.
    static engine::RefPtr<Timeline> load(const char* json) {
        rapidjson::Document doc;
        doc.Parse(json);
        return Timeline::createFromJson(&doc, "test.csb");
    }

    Node* root_ = nullptr;
    Node* panel_ = nullptr;
    Node* title_ = nullptr;
    // A reference of the test's own, which keeps the timeline usable after root_ has stopped its
    // actions.
    engine::RefPtr<Timeline> timeline_;
    std::vector<std::string> events_;
};

TEST_F(TimelineTest, ReadsAnimationsAndDuration) {
    EXPECT_EQ(timeline_->getDuration(), 40);
    ASSERT_TRUE(timeline_->hasAnimation("Hide"));
    EXPECT_EQ(timeline_->getAnimationInfo("Hide")->startIndex, 21);
    EXPECT_EQ(timeline_->getAnimationInfo("Hide")->endIndex, 40);
    // Names are matched with case: the animation is called "Show".
    EXPECT_FALSE(timeline_->hasAnimation("show"));
    EXPECT_FALSE(timeline_->isPlaying());
}

TEST_F(TimelineTest, RunningAloneChangesNothing) {
    // Differs from the track's first key at (0, 0), so a timeline that applied itself without a
    // play call would be noticed.
    panel_->setPosition(7, 7);
    frames(30, kFrame);
    EXPECT_EQ(panel_->getPosition(), engine::Vec2(7, 7));
    EXPECT_TRUE(events_.empty());
}

TEST_F(TimelineTest, KeyFramesShapeThePropertiesAsPlaybackRuns) {
    timeline_->play("Show", false);
    // The first frame applies at once.
    EXPECT_EQ(panel_->getPosition(), engine::Vec2(0, 0));
    EXPECT_FALSE(title_->isVisible());
    EXPECT_FLOAT_EQ(panel_->getScaleY(), 2.0f);
    struct Case {
        int frame;
        float x, y;
        bool titleVisible;
        float rotation;
    } cases[] = {
        {4, 40, 20, false, 90 * 0.04f},
        {5, 50, 25, true, 90 * 0.0625f},
        {10, 100, 50, true, 90 * 0.25f},
        {20, 200, 100, true, 90},
    };
    int at = 0;
    for (const Case& c : cases) {
        // Moves on by the difference from the previous case, so the steps are 4, 1, 5 and 10
        // frames.
        frames(c.frame - at, kFrame);
        at = c.frame;
        EXPECT_NEAR(panel_->getPositionX(), c.x, 0.05) << "frame " << c.frame;
        EXPECT_NEAR(panel_->getPositionY(), c.y, 0.05) << "frame " << c.frame;
        EXPECT_EQ(title_->isVisible(), c.titleVisible) << "frame " << c.frame;
        EXPECT_NEAR(title_->getRotation(), c.rotation, 0.05) << "frame " << c.frame;
    }
    EXPECT_FALSE(timeline_->isPlaying());
    // Time beyond the end must change nothing: the panel stays at its last key and the current
    // frame stays at 20.
    frames(10, kFrame);
    EXPECT_EQ(panel_->getPosition(), engine::Vec2(200, 100));
    EXPECT_EQ(timeline_->getCurrentFrame(), 20);
}

TEST_F(TimelineTest, EventFramesArriveOnceInFrameOrderOnTheNextStep) {
    timeline_->gotoFrameAndPlay(0, false);
    EXPECT_TRUE(events_.empty());  // never inside the play call
    frames(1, kFrame);
    EXPECT_EQ(events_, (std::vector<std::string>{"Start@0:"}));
    frames(1, 1.0f);  // one long step passes frames 10 and 40 (the end)
    // The JSON lists these events as 40, 10, 0, 10. They arrive sorted by frame, and the two at
    // frame 10 keep their order in the file. The step is worth 60 frames but playback stops at 40.
    EXPECT_EQ(events_, (std::vector<std::string>{"Start@0:", "Mid@10:Title", "Mid2@10:", "HideFinish@40:"}));
    EXPECT_FALSE(timeline_->isPlaying());
    frames(5, kFrame);
    EXPECT_EQ(events_.size(), 4u);
}

TEST_F(TimelineTest, LoopingDeliversTheEndsOfEveryPass) {
    // A pass from 0 to 10 lasts 10 frames, so the step of 10.5 below ends half a frame into the
    // second pass.
    timeline_->gotoFrameAndPlay(0, 10, true);
    frames(1, 10.5f * kFrame);  // past frame 10: the end of the first pass, then the start of the next
    EXPECT_EQ(events_, (std::vector<std::string>{"Start@0:", "Mid@10:Title", "Mid2@10:", "Start@0:"}));
    events_.clear();
    // From 0.5, 25 more frames reach 25.5. That crosses the end twice, giving two full sets of
    // events, and leaves 5.5 frames in the current pass. At 10 units a frame the panel stands at
    // 55.
    frames(1, 25 * kFrame);  // two more passes and a half
    EXPECT_EQ(events_, (std::vector<std::string>{"Mid@10:Title", "Mid2@10:", "Start@0:", "Mid@10:Title",
                                                 "Mid2@10:", "Start@0:"}));
    EXPECT_TRUE(timeline_->isPlaying());
    EXPECT_NEAR(panel_->getPositionX(), 55, 0.5);  // frame 5.5 of the pass
}

TEST_F(TimelineTest, HideFinishHidesThePanelAtTheEndOfHide) {
    timeline_->setFrameEventCallFunc([this](engine::EventFrame* frame) {
        if (frame->getEvent() == "HideFinish") root_->setVisible(false);
    });
    timeline_->play("Hide", false);
    // "Hide" runs from 21 to 40, so 18 steps reach frame 39, where opacity is still about 255 /
    // 19, or 13. The next step reaches the last key and its event together.
    frames(18, kFrame);
    EXPECT_TRUE(root_->isVisible());
    EXPECT_GT(panel_->getOpacity(), 0);
    frames(1, kFrame);
    EXPECT_FALSE(root_->isVisible());
    EXPECT_EQ(panel_->getOpacity(), 0);
}

TEST_F(TimelineTest, ACallbackThatRestartsPlaybackEndsTheStep) {
    timeline_->setFrameEventCallFunc([this](engine::EventFrame* frame) {
        events_.push_back(frame->getEvent());
        // Restarts playback while the timeline is in the middle of delivering events. The rest of
        // that long step belongs to the old range, so both its remaining time and its later events
        // are given up, and frame 0 of "Show" is announced on the following step.
        if (frame->getEvent() == "Mid") timeline_->play("Show", false);
    });
    timeline_->gotoFrameAndPlay(5, false);
    frames(1, 1.0f);
    EXPECT_EQ(events_, (std::vector<std::string>{"Mid"}));  // Mid2 and HideFinish were dropped
    EXPECT_TRUE(timeline_->isPlaying());
    EXPECT_EQ(timeline_->getCurrentFrame(), 0);
    frames(1, kFrame);
    EXPECT_EQ(events_, (std::vector<std::string>{"Mid", "Start"}));
}

TEST_F(TimelineTest, ACallbackMayStopTheTimeline) {
    // Removes the timeline from its node while it is still delivering an event. The fixture's own
    // reference keeps the object alive meanwhile, and the second frame shows that stepping the
    // scene goes on without it.
    timeline_->setFrameEventCallFunc([this](engine::EventFrame*) { root_->stopAllActions(); });
    timeline_->gotoFrameAndPlay(0, false);
    frames(2, kFrame);
    EXPECT_EQ(root_->getNumberOfRunningActions(), 0u);
}

TEST_F(TimelineTest, PauseResumeAndSpeed) {
    timeline_->play("Show", false);
    frames(5, kFrame);
    timeline_->pause();
    frames(5, kFrame);
    EXPECT_EQ(timeline_->getCurrentFrame(), 5);
    timeline_->resume();
    timeline_->setTimeSpeed(2.0f);
    // At speed 2, five steps are worth 10 frames, so playback goes from 5 to 15.
    frames(5, kFrame);
    EXPECT_EQ(timeline_->getCurrentFrame(), 15);
    timeline_->gotoFrameAndPause(2);
    EXPECT_FALSE(timeline_->isPlaying());
    // The pausing jump applies its frame at once, without a step: 2 / 20 of 200 is 20.
    EXPECT_NEAR(panel_->getPositionX(), 20, 1e-3);
}

TEST_F(TimelineTest, BadRequestsAreLoggedAndChangeNothing) {
    timeline_->play("Show", false);
    frames(5, kFrame);
    testing_support::LogCapture capture;
    timeline_->play("Nope", false);
    EXPECT_TRUE(capture.contains("Nope"));
    // The start lies after the end, so the request is refused as a whole, and the playback of
    // "Show" goes on from frame 5.
    timeline_->gotoFrameAndPlay(30, 10, false);
    EXPECT_TRUE(capture.contains("30"));
    EXPECT_EQ(timeline_->getCurrentFrame(), 5);
    EXPECT_TRUE(timeline_->isPlaying());

    // Lets the line count below cover the clamped jump alone. Unlike the two refused requests,
    // that jump is carried out.
    capture.clear();
    timeline_->gotoFrameAndPlay(90, true);  // clamped to the last frame
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(timeline_->getCurrentFrame(), 40);
}

TEST_F(TimelineTest, DamagedTimelinesKeepWhatIsUsable) {
    testing_support::LogCapture capture;
    engine::RefPtr<Timeline> timeline = load(R"({
      "speed": -1,
      "animations": [ {"name": "A", "start": 0, "end": 5}, {"name": "A", "start": 1, "end": 2},
                      {"name": "B", "start": 6, "end": 2}, {"start": 0, "end": 1}, 7 ],
      "events": [ {"frame": -3, "name": "x"}, {"frame": 2} ],
      "tracks": [ {"node": "Nowhere", "property": "opacity", "keys": [{"frame": 8, "value": 10}]},
                  {"node": "Panel", "property": "size", "keys": [{"frame": 0, "value": 1}]} ]
    })");
    EXPECT_EQ(timeline->getDuration(), 8);  // the largest frame named
    EXPECT_FLOAT_EQ(timeline->getTimeSpeed(), 1.0f);
    // Just the first "A" survives: the second has a taken name, "B" ends before it starts, one
    // entry has no name and the last is not an object. The end index of 5 below confirms that the
    // first "A" was not overwritten.
    ASSERT_EQ(timeline->getAnimations().size(), 1u);
    EXPECT_EQ(timeline->getAnimationInfo("A")->endIndex, 5);
    EXPECT_TRUE(capture.contains("named twice"));
    EXPECT_GE(capture.lines().size(), 7u);

    capture.clear();
    // The unknown node is reported here and not while loading, because paths can be checked only
    // against a tree. The track is then without effect, and playback still runs to its end.
    root_->runAction(timeline.get());
    EXPECT_TRUE(capture.contains("Nowhere"));
    timeline->gotoFrameAndPlay(0, false);
    frames(20, kFrame);
    EXPECT_FALSE(timeline->isPlaying());

    engine::RefPtr<Timeline> empty = Timeline::createFromJson(nullptr, "none.csb");
    // Missing JSON gives an empty timeline and not a null pointer, so callers can use the result
    // without a check.
    EXPECT_EQ(empty->getDuration(), 0);
    EXPECT_TRUE(empty->getAnimations().empty());
}

TEST_F(TimelineTest, FrameTracksSwapSpriteFrames) {
    engine::SpriteFrame* a = testing_support::addFrame("a.png", 4, 4);
    engine::SpriteFrame* b = testing_support::addFrame("b.png", 8, 8);
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setName("Pic");
    // Added before the timeline is run, so that the track can find "Pic".
    root_->addChild(sprite);
    engine::RefPtr<Timeline> timeline = load(R"({"tracks": [ {"node": "Pic", "property": "frame",
        "keys": [{"frame": 0, "value": "a.png"}, {"frame": 3, "value": "b.png"}]} ]})");
    root_->runAction(timeline.get());
    timeline->gotoFrameAndPlay(0, false);
    EXPECT_EQ(sprite->getSpriteFrame(), a);
    frames(2, kFrame);
    // Frame names cannot be blended, so the first picture holds through frame 2 and changes at
    // frame 3.
    EXPECT_EQ(sprite->getSpriteFrame(), a);
    frames(1, kFrame);
    EXPECT_EQ(sprite->getSpriteFrame(), b);
}

TEST_F(TimelineTest, AutoPlayStartsWhenRun) {
    engine::RefPtr<Timeline> timeline = load(R"({"autoPlay": "Show",
        "animations": [ {"name": "Show", "start": 0, "end": 20} ],
        "tracks": [ {"node": "Panel", "property": "position", "keys": [{"frame": 0, "value": [5, 5]}, {"frame": 20, "value": [25, 5]}]} ]})");
    // Stops the fixture's timeline, leaving the new one as the only timeline on this root.
    root_->stopAllActions();
    root_->runAction(timeline.get());
    EXPECT_TRUE(timeline->isPlaying());
    // The first frame is applied inside runAction(), before any time has passed.
    EXPECT_EQ(panel_->getPosition(), engine::Vec2(5, 5));
    frames(20, kFrame);
    EXPECT_NEAR(panel_->getPositionX(), 25, 1e-3);
}

TEST_F(TimelineTest, ACloneRunsOnAnotherTreeOnItsOwn) {
    Node* other = Node::create();
    Node* otherPanel = Node::create();
    otherPanel->setName("Panel");
    // This tree has no "Title", so the tracks for "Panel/Title" find no target; the panel's own
    // tracks must work all the same.
    other->addChild(otherPanel);
    root_->getParent()->addChild(other);
    Timeline* copy = timeline_->clone();
    other->runAction(copy);
    copy->play("Show", false);
    frames(10, kFrame);
    EXPECT_NEAR(otherPanel->getPositionX(), 100, 0.05);
    // The original timeline still runs on root_, whose panel has the same name. It stays put
    // because playing the copy does not touch the original's state or its nodes.
    EXPECT_EQ(panel_->getPosition(), engine::Vec2(0, 0));
    EXPECT_FALSE(timeline_->isPlaying());
}

}  // namespace
