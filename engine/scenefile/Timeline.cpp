/*
 * Builds tracks, animations and events from parsed JSON and plays them on a node tree. The default
 * duration comes from all three lists, so they are read before animations and events are checked
 * against it. Running the timeline on a node binds paths to nodes; a playback call then sets the
 * range and play head and shows the first frame, and step advances the head, applies the tracks
 * and hands passed events to the callback. These methods share the play head, the last delivered
 * frame and a generation counter, by which step notices that a callback changed the playback.
 */
#include "engine/scenefile/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/base/JsonFields.h"
#include "engine/ui/ImageView.h"

namespace engine {

namespace {

// Clamps before the cast, so 300 gives 255 instead of wrapping round; 127.5 rounds up to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

}  // namespace

Timeline* Timeline::create() { return engine::create<Timeline>(); }

Timeline* Timeline::createFromJson(const rapidjson::Value* json, const std::string& context) {
    Timeline* timeline = create();
    if (!json) return timeline;
    std::string where = context + ": timeline";
    if (!json->IsObject()) {
        log("%s should be an object; the timeline is empty", where.c_str());
        return timeline;
    }
    JsonFields fields(*json, where);
    // Up to 2^24 a float holds each whole number exactly, and applyAt takes its frame as a float.
    constexpr int kMaxFrame = 1 << 24;

    // Tracks first: their keys count towards the default duration.
    int largestFrame = 0;
    if (const rapidjson::Value* tracks = fields.get("tracks")) {
        if (!tracks->IsArray()) fields.complain("tracks", "an array");
        else
            for (const rapidjson::Value& trackJson : tracks->GetArray()) {
                BoundTrack bound;
                // A track that fails to parse is left out alone; the tracks after it are still
                // read.
                if (!KeyFrameTrack::parse(trackJson, where, bound.track)) continue;
                largestFrame = std::max(largestFrame, bound.track.lastFrame());
                timeline->tracks_.push_back(std::move(bound));
            }
    }

    // Kept aside until the duration is known, since an animation may only stay if it ends within
    // it.
    std::vector<AnimationInfo> animations;
    if (const rapidjson::Value* list = fields.get("animations")) {
        if (!list->IsArray()) fields.complain("animations", "an array");
        else
            for (const rapidjson::Value& item : list->GetArray()) {
                JsonFields a(item, where + " animation");
                // A missing "start" or "end" becomes -1, which the range check below rejects.
                AnimationInfo info{a.getString("name", ""), a.getInt("start", -1, -1, kMaxFrame),
                                   a.getInt("end", -1, -1, kMaxFrame)};
                if (!item.IsObject() || info.name.empty() || info.startIndex < 0 || info.endIndex < info.startIndex) {
                    log("%s: an animation needs a \"name\" and frames 0 <= start <= end; skipped", where.c_str());
                    continue;
                }
                largestFrame = std::max(largestFrame, info.endIndex);
                animations.push_back(std::move(info));
            }
    }

    std::vector<BoundEvent> events;
    if (const rapidjson::Value* list = fields.get("events")) {
        if (!list->IsArray()) fields.complain("events", "an array");
        else
            for (const rapidjson::Value& item : list->GetArray()) {
                JsonFields e(item, where + " event");
                std::string name = e.getString("name", "");
                int frame = e.getInt("frame", -1, -1, kMaxFrame);
                if (!item.IsObject() || name.empty() || frame < 0) {
                    log("%s: an event needs a \"name\" and a \"frame\" >= 0; skipped", where.c_str());
                    continue;
                }
                largestFrame = std::max(largestFrame, frame);
                events.push_back({EventFrame(std::move(name), frame, e.getString("node", "")), nullptr});
            }
    }

    // With a last key at 40, an animation ending at 60 and an event at 75, the default is 75. An
    // explicit 60 keeps that animation and drops the event below.
    timeline->duration_ = fields.getInt("duration", largestFrame, 0, kMaxFrame);
    float speed = fields.getFloat("speed", 1.0f);
    if (speed <= 0.0f) {
        fields.complain("speed", "a number above 0");
        speed = 1.0f;
    }
    timeline->speed_ = speed;

    for (AnimationInfo& info : animations) {
        if (info.endIndex > timeline->duration_) {
            log("%s: animation \"%s\" ends after the last frame %d; skipped", where.c_str(), info.name.c_str(),
                timeline->duration_);
        } else if (timeline->findAnimation(info.name)) {
            log("%s: animation \"%s\" is named twice; the first one counts", where.c_str(), info.name.c_str());
        } else {
            timeline->animations_.push_back(std::move(info));
        }
    }
    for (BoundEvent& event : events) {
        if (event.frame.getFrameIndex() > timeline->duration_)
            log("%s: event \"%s\" lies after the last frame %d; skipped", where.c_str(), event.frame.getEvent().c_str(),
                timeline->duration_);
        else timeline->events_.push_back(std::move(event));
    }
    // deliverThrough walks the list front to back, so this order is the delivery order; the stable
    // sort keeps events of one frame as the file lists them.
    std::stable_sort(timeline->events_.begin(), timeline->events_.end(), [](const BoundEvent& a, const BoundEvent& b) {
        return a.frame.getFrameIndex() < b.frame.getFrameIndex();
    });

    // Read after the animations are stored, because a name is accepted only if findAnimation knows
    // it; the name of a skipped animation is complained about. A plain true leaves the name empty,
    // which plays the whole timeline.
    if (const rapidjson::Value* autoPlay = fields.get("autoPlay")) {
        if (autoPlay->IsBool()) {
            timeline->autoPlay_ = autoPlay->GetBool();
        } else if (autoPlay->IsString() && timeline->findAnimation(autoPlay->GetString())) {
            timeline->autoPlay_ = true;
            timeline->autoPlayAnimation_ = autoPlay->GetString();
        } else {
            fields.complain("autoPlay", "true, false or the name of an animation");
        }
    }
    return timeline;
}

// Copies the content, the speed and the callback, but neither the bound nodes nor the play head:
// the copy is idle at frame 0 until it is run or played.
Timeline* Timeline::clone() const {
    Timeline* copy = create();
    copy->duration_ = duration_;
    copy->speed_ = speed_;
    copy->autoPlay_ = autoPlay_;
    copy->autoPlayAnimation_ = autoPlayAnimation_;
    copy->animations_ = animations_;
    for (const BoundTrack& bound : tracks_) copy->tracks_.push_back({bound.track, nullptr, nullptr});
    for (const BoundEvent& event : events_) copy->events_.push_back({event.frame, nullptr});
    copy->frameEventCallback_ = frameEventCallback_;
    return copy;
}

// The pointer leads into animations_, so it holds only while that list is unchanged.
const AnimationInfo* Timeline::findAnimation(const std::string& name) const {
    for (const AnimationInfo& info : animations_)
        if (info.name == name) return &info;
    return nullptr;
}

// Walks down from the target one name at a time: "panel/title" looks for "panel", then for "title"
// below it. An empty path gives the target itself, empty parts are passed over ("a//b" equals
// "a/b"), and a name not found ends the walk with null.
Node* Timeline::resolvePath(const std::string& path) const {
    Node* node = target_;
    std::size_t begin = 0;
    while (node && begin < path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        if (end > begin) node = node->getChildByName(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return node;
}

// Nodes are bound before any playback starts, because starting one applies its first frame at
// once.
void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (BoundTrack& bound : tracks_) {
        bound.node = resolvePath(bound.track.nodePath());
        // Forgotten on each run, so a frame track sets its picture again on the newly bound node.
        bound.appliedText = nullptr;
        if (!bound.node)
            log("Timeline: no node at \"%s\" under \"%s\"; its track does nothing", bound.track.nodePath().c_str(),
                target ? target->getName().c_str() : "");
    }
    for (BoundEvent& event : events_) {
        Node* node = resolvePath(event.frame.getNodePath());
        // An event whose path finds nothing is still delivered, with the target as its node.
        event.node = node ? node : target;
    }
    if (autoPlay_) {
        if (autoPlayAnimation_.empty()) gotoFrameAndPlay(0, duration_, false);
        else play(autoPlayAnimation_, false);
    } else if (playing_) {
        // Playback begun before there was a target could not show its first frame then, so the
        // current one is shown now.
        applyAt(static_cast<float>(time_));
    }
}

// Drops the node references, so a stopped timeline does not hold on to the tree; startWithTarget
// finds the nodes again.
void Timeline::stop() {
    for (BoundTrack& bound : tracks_) bound.node = nullptr;
    for (BoundEvent& event : events_) event.node = nullptr;
    Action::stop();
}

void Timeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, duration_, loop); }

void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    // With a duration of 60, a request for -5 to 90 plays 0 to 60.
    int start = std::clamp(startIndex, 0, duration_);
    int end = std::clamp(endIndex, 0, duration_);
    if (start != startIndex || end != endIndex)
        log("Timeline: frames %d ... %d lie outside 0 ... %d; clamped", startIndex, endIndex, duration_);
    if (start > end) {
        log("Timeline: cannot play from frame %d back to frame %d", start, end);
        return;
    }
    startPlayback(start, end, loop);
}

void Timeline::play(const std::string& animationName, bool loop) {
    const AnimationInfo* info = findAnimation(animationName);
    if (!info) {
        log("Timeline: no animation named \"%s\"", animationName.c_str());
        return;
    }
    startPlayback(info->startIndex, info->endIndex, loop);
}

void Timeline::startPlayback(int startIndex, int endIndex, bool loop) {
    ++playbackGeneration_;
    playing_ = true;
    loop_ = loop;
    startFrame_ = startIndex;
    endFrame_ = endIndex;
    time_ = startIndex;
    // One frame before the start, so that events on the start frame itself still count as
    // undelivered: starting at 10 stores 9, and the next step delivers an event at 10.
    lastDeliveredFrame_ = startIndex - 1;
    applyAt(static_cast<float>(startIndex));
}

void Timeline::gotoFrameAndPause(int frameIndex) {
    ++playbackGeneration_;
    playing_ = false;
    time_ = std::clamp(frameIndex, 0, duration_);
    // Events on the shown frame count as delivered, so a later resume begins with those after it.
    lastDeliveredFrame_ = static_cast<int>(time_);
    applyAt(static_cast<float>(time_));
}

void Timeline::pause() {
    ++playbackGeneration_;
    playing_ = false;
}

void Timeline::resume() {
    // Continues towards the end of the last range played; at or past that end there is nothing
    // left to play.
    if (playing_ || time_ >= endFrame_) return;
    ++playbackGeneration_;
    playing_ = true;
}

int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(time_)); }

void Timeline::setTimeSpeed(float speed) {
    // The negated comparison also catches NaN. An infinite speed would keep a looping step from
    // ever getting below the end frame. Zero is accepted and holds the play head still.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        log("Timeline: time speed %f refused", speed);
        return;
    }
    speed_ = speed;
}

void Timeline::step(float dt) {
    if (!playing_ || !target_) return;
    RefPtr<Timeline> keepAlive(this);  // a callback may stop this action
    time_ += static_cast<double>(dt) * FRAMES_PER_SECOND * speed_;
    // A range of a single frame has no length to subtract, so looping it would never leave the
    // while loop below.
    bool loops = loop_ && endFrame_ > startFrame_;
    // One pass for each end reached. Looping 10 to 20 with the head at 43, the passes leave 33, 23
    // and 13, each delivering the range's events up to 20; the code after the loop then shows 13.
    while (time_ >= endFrame_) {
        applyAt(static_cast<float>(endFrame_));
        if (!loops) {
            // The playback is marked as finished before its last events go out, so a callback that
            // starts a new one is not overwritten afterwards.
            time_ = endFrame_;
            ++playbackGeneration_;
            playing_ = false;
            deliverThrough(endFrame_);
            return;
        }
        // The callback has set its own play head, which the subtraction below would spoil.
        if (!deliverThrough(endFrame_)) return;
        time_ -= endFrame_ - startFrame_;
        lastDeliveredFrame_ = startFrame_ - 1;
    }
    applyAt(static_cast<float>(time_));
    deliverThrough(getCurrentFrame());
}

bool Timeline::deliverThrough(int frame) {
    unsigned generation = playbackGeneration_;
    int from = lastDeliveredFrame_;
    // Moved on before the callbacks run, since one may start a playback that sets this field
    // itself. It moves even without a callback, so one set later does not receive events already
    // passed.
    lastDeliveredFrame_ = std::max(lastDeliveredFrame_, frame);
    if (!frameEventCallback_) return true;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        int at = events_[i].frame.getFrameIndex();
        if (at <= from || at > frame) continue;
        // The callback gets a copy that lives only for the call, so it must not keep the pointer.
        EventFrame delivered = events_[i].frame;
        delivered.setNode(events_[i].node.get());
        FrameEventCallback callback = frameEventCallback_;  // the callback may replace itself
        callback(&delivered);
        // stop() leaves the generation as it is, hence the separate look at the target.
        if (generation != playbackGeneration_ || !target_) return false;
    }
    return true;
}

void Timeline::applyAt(float frame) {
    if (!target_) return;
    for (BoundTrack& bound : tracks_)
        if (bound.node) applyTrack(bound, frame);
}

void Timeline::applyTrack(BoundTrack& bound, float frame) {
    Node* node = bound.node.get();
    KeyFrameTrack::Value v = bound.track.valueAt(frame);
    switch (bound.track.property()) {
        case KeyFrameTrack::Property::Position: node->setPosition(v.value[0], v.value[1]); break;
        case KeyFrameTrack::Property::Scale: node->setScaleX(v.value[0]), node->setScaleY(v.value[1]); break;
        case KeyFrameTrack::Property::Rotation: node->setRotation(v.value[0]); break;
        case KeyFrameTrack::Property::Opacity: node->setOpacity(toByte(v.value[0])); break;
        case KeyFrameTrack::Property::Color:
            node->setColor(Color3B(toByte(v.value[0]), toByte(v.value[1]), toByte(v.value[2])));
            break;
        case KeyFrameTrack::Property::Visible: node->setVisible(v.flag); break;
        case KeyFrameTrack::Property::Frame:
            if (v.text == bound.appliedText) break;  // setting a frame again would only redo the work
            bound.appliedText = v.text;
            if (auto* image = dynamic_cast<ui::ImageView*>(node)) {
                image->loadTexture(*v.text);
            } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                // An unknown name leaves the sprite's picture as it was, and the lookup is not
                // repeated while the track stays on that name.
                if (SpriteFrame* spriteFrame = SpriteFrameCache::getInstance().getSpriteFrameByName(*v.text))
                    sprite->setSpriteFrame(spriteFrame);
            } else {
                log("Timeline: node \"%s\" shows no picture; its frame track does nothing", node->getName().c_str());
            }
            break;
    }
}

}  // namespace engine
