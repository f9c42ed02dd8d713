// EventFrame: one named event frame of a scene file's timeline, as handed to the timeline's
// frame-event callback: the event's name, its frame and the node it is attached to (the node at
// its name path under the timeline's target, or the target itself). The node pointer is valid
// during the callback.
#pragma once

#include <string>

namespace engine {

class Node;

class EventFrame {
public:
    EventFrame(std::string event, int frameIndex, std::string nodePath)
        : event_(std::move(event)), frameIndex_(frameIndex), nodePath_(std::move(nodePath)) {}

    const std::string& getEvent() const { return event_; }
    int getFrameIndex() const { return frameIndex_; }
    const std::string& getNodePath() const { return nodePath_; }
    Node* getNode() const { return node_; }
    void setNode(Node* node) { node_ = node; }

private:
    std::string event_;
    int frameIndex_;
    std::string nodePath_;
    Node* node_ = nullptr;
};

}  // namespace engine
