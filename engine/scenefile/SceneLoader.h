// SceneLoader: reads scene files ("studio/*.csb", the JSON format of FORMAT.md beside this
// header) into node trees and timelines. Files are found through FileUtils' search paths;
// pictures come from the sprite frames already in the SpriteFrameCache (or from image files),
// fonts from .fnt files. Loading never stops half-way: every problem in a readable file is one
// log line and a safe value (an unknown kind becomes a plain Node with its children; a bad field
// takes its default; a missing picture leaves the node without one), so the tree always comes
// back whole. Only a file that cannot be read or is not a scene file yields null.
#pragma once

#include <string>

#include <rapidjson/document.h>

namespace engine {

class Node;
class Timeline;

class SceneLoader {
public:
    static constexpr int FORMAT_VERSION = 1;

    // The root of the file's node tree (autoreleased), or null with a log line.
    static Node* createNode(const std::string& file);
    // The file's timeline (autoreleased; empty when the file has none), or null with a log line.
    static Timeline* createTimeline(const std::string& file);

    // The same from a parsed document; `file` names it in log lines.
    static Node* createNodeFromJson(const rapidjson::Value& document, const std::string& file);
    static Timeline* createTimelineFromJson(const rapidjson::Value& document, const std::string& file);
};

}  // namespace engine
