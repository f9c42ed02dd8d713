// Timeline: the animation of a scene file, an action run on the root of the tree loaded from the
// same file. It owns the file's named animations (frame ranges), its key-frame tracks and its
// named event frames, and a play head counted in frames, 60 to a second of timeline time, scaled
// by the time speed. The action never finishes by itself: it stays on its node, idle until told
// to play, and animates only while it plays.
//
// Promises: the first frame of a playback is applied at once and its event frames are delivered
// on the next step; every event frame the play head reaches or passes is delivered once per pass,
// in frame order, however long a step is; a callback may start, pause or stop playback (the rest
// of that step is then dropped). Tracks find their nodes by name path when the timeline is run
// on a node; a path that finds nothing is logged once and its track does nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/AnimationInfo.h"
#include "engine/scenefile/EventFrame.h"
#include "engine/scenefile/KeyFrameTrack.h"

namespace engine {

class Timeline : public Action {
public:
    static constexpr float FRAMES_PER_SECOND = 60.0f;

    using FrameEventCallback = std::function<void(EventFrame* frame)>;

    // An empty timeline: no frames, nothing to play.
    static Timeline* create();
    // The "timeline" member of a scene file (null: an empty timeline). Problems are logged with
    // `context` (the file name) and skipped.
    static Timeline* createFromJson(const rapidjson::Value* json, const std::string& context);

    Timeline* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }

    // Plays from `startIndex` to the last frame; frames outside 0 ... duration are clamped.
    void gotoFrameAndPlay(int startIndex, bool loop);
    // Plays the range; an inverted range is refused with a log line.
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    // Plays a named animation; an unknown name is logged and changes nothing.
    void play(const std::string& animationName, bool loop);
    // Shows one frame and stops there.
    void gotoFrameAndPause(int frameIndex);
    void pause();
    // Continues a paused playback that has not reached its end.
    void resume();

    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    int getCurrentFrame() const;
    int getStartFrame() const { return startFrame_; }
    int getEndFrame() const { return endFrame_; }
    int getDuration() const { return duration_; }

    // Multiplies how fast timeline time runs against real time; starts at the file's "speed".
    void setTimeSpeed(float speed);
    float getTimeSpeed() const { return speed_; }

    bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }
    const AnimationInfo* getAnimationInfo(const std::string& name) const { return findAnimation(name); }
    const std::vector<AnimationInfo>& getAnimations() const { return animations_; }

    void setFrameEventCallFunc(FrameEventCallback callback) { frameEventCallback_ = std::move(callback); }
    void clearFrameEventCallFunc() { frameEventCallback_ = nullptr; }

private:
    friend class Creator;
    Timeline() = default;

    struct BoundTrack {
        KeyFrameTrack track;
        RefPtr<Node> node;
        const std::string* appliedText = nullptr;  // the frame name last given to the node
    };
    struct BoundEvent {
        EventFrame frame;
        RefPtr<Node> node;
    };

    const AnimationInfo* findAnimation(const std::string& name) const;
    Node* resolvePath(const std::string& path) const;
    void startPlayback(int startIndex, int endIndex, bool loop);
    void applyAt(float frame);
    void applyTrack(BoundTrack& bound, float frame);
    // Delivers the events after lastDeliveredFrame_ up to `frame`; false when a callback changed
    // the playback, which ends the current step.
    bool deliverThrough(int frame);

    int duration_ = 0;
    float speed_ = 1.0f;
    bool autoPlay_ = false;
    std::string autoPlayAnimation_;  // empty with autoPlay_: the whole timeline
    std::vector<AnimationInfo> animations_;
    std::vector<BoundEvent> events_;  // sorted by frame, file order within a frame
    std::vector<BoundTrack> tracks_;
    FrameEventCallback frameEventCallback_;

    bool playing_ = false;
    bool loop_ = false;
    int startFrame_ = 0;
    int endFrame_ = 0;
    double time_ = 0.0;  // in frames
    int lastDeliveredFrame_ = -1;
    unsigned playbackGeneration_ = 0;  // bumped by every play, pause and stop
};

}  // namespace engine
