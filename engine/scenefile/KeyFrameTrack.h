// KeyFrameTrack: the key frames of one property of one node in a scene file's timeline, and the
// property's value at any (fractional) frame. Numeric properties blend between keys (linear or
// quadratic eased); "visible" and "frame" change exactly on their keys. Before the first key the
// first key's value holds, after the last key the last key's value. Keys are kept sorted by
// frame with at most one key per frame (the later one of the file wins).
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace engine {

class KeyFrameTrack {
public:
    enum class Property { Position, Scale, Rotation, Opacity, Color, Visible, Frame };
    enum class Ease { Linear, In, Out, InOut };

    struct Key {
        int frame = 0;
        float value[3] = {0.0f, 0.0f, 0.0f};  // numeric properties, componentCount() used
        bool flag = false;                    // "visible"
        std::string text;                     // "frame": a sprite-frame name
        bool tween = true;                    // false: hold until the next key
        Ease ease = Ease::Linear;             // curve towards the next key
    };

    struct Value {
        float value[3] = {0.0f, 0.0f, 0.0f};
        bool flag = false;
        const std::string* text = nullptr;  // points into the track; valid while it lives
    };

    KeyFrameTrack() = default;
    KeyFrameTrack(std::string nodePath, Property property, std::vector<Key> keys);

    // Reads one element of "tracks"; bad keys are skipped with a log line. False (with a log
    // line) when the track itself is unusable: no known property, or no usable key.
    static bool parse(const rapidjson::Value& json, const std::string& context, KeyFrameTrack& out);
    static bool parseProperty(const std::string& name, Property& out);
    static int componentCount(Property property);
    // Maps 0..1 to 0..1 along the curve.
    static float ease(Ease curve, float t);

    Value valueAt(float frame) const;

    const std::string& nodePath() const { return nodePath_; }
    Property property() const { return property_; }
    const std::vector<Key>& keys() const { return keys_; }
    int lastFrame() const { return keys_.empty() ? 0 : keys_.back().frame; }

private:
    std::string nodePath_;
    Property property_ = Property::Position;
    std::vector<Key> keys_;
};

}  // namespace engine
