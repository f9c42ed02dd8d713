/*
 * Turns one JSON track into a sorted list of keys and samples it at fractional frames. parse()
 * checks the track and its keys against the property's shape, then passes the good keys to the
 * constructor, which sorts them and removes duplicates. valueAt() depends on that: its binary
 * search needs the order, and its division needs distinct frames. The name tables drive the
 * parsing, and the component counts in the first also tell valueAt() which properties blend.
 */
#include "engine/scenefile/KeyFrameTrack.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/JsonFields.h"

namespace engine {

namespace {

struct PropertyName {
    const char* name;
    KeyFrameTrack::Property property;
    // How many entries of Key::value are used and blended; 0 marks a property that is held in
    // `flag` or `text` and changes in steps.
    int components;
};

// A new property needs a row here and a case in readValue(); without the row parseProperty()
// refuses its name and componentCount() gives 0.
constexpr PropertyName kProperties[] = {
    {"position", KeyFrameTrack::Property::Position, 2}, {"scale", KeyFrameTrack::Property::Scale, 2},
    {"rotation", KeyFrameTrack::Property::Rotation, 1}, {"opacity", KeyFrameTrack::Property::Opacity, 1},
    {"color", KeyFrameTrack::Property::Color, 3},       {"visible", KeyFrameTrack::Property::Visible, 0},
    {"frame", KeyFrameTrack::Property::Frame, 0},
};

struct EaseName {
    const char* name;
    KeyFrameTrack::Ease ease;
};

constexpr EaseName kEases[] = {
    {"linear", KeyFrameTrack::Ease::Linear},
    {"in", KeyFrameTrack::Ease::In},
    {"out", KeyFrameTrack::Ease::Out},
    {"inOut", KeyFrameTrack::Ease::InOut},
};

// Reads the "value" of one key for `property`; false when it does not have the property's shape.
bool readValue(const rapidjson::Value& value, KeyFrameTrack::Property property, KeyFrameTrack::Key& key) {
    using P = KeyFrameTrack::Property;
    switch (property) {
        case P::Position: return JsonFields::toFloats(value, key.value, 2);
        case P::Scale:
            // A single number scales both axes, so 2 is read as (2, 2); otherwise two numbers are
            // expected.
            if (JsonFields::toFloat(value, key.value[0])) {
                key.value[1] = key.value[0];
                return true;
            }
            return JsonFields::toFloats(value, key.value, 2);
        case P::Rotation: return JsonFields::toFloat(value, key.value[0]);
        case P::Opacity:
            // An opacity outside 0 to 255 makes the key unusable; it is not clamped.
            return JsonFields::toFloat(value, key.value[0]) && key.value[0] >= 0.0f && key.value[0] <= 255.0f;
        case P::Color: {
            Color3B c;
            if (!JsonFields::toColor(value, c)) return false;
            // Channels are kept as floats so that they blend like the other numeric properties.
            key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b;
            return true;
        }
        case P::Visible:
            if (!value.IsBool()) return false;
            key.flag = value.GetBool();
            return true;
        case P::Frame:
            if (!value.IsString()) return false;
            key.text.assign(value.GetString(), value.GetStringLength());
            return true;
    }
    return false;
}

}  // namespace

KeyFrameTrack::KeyFrameTrack(std::string nodePath, Property property, std::vector<Key> keys)
    : nodePath_(std::move(nodePath)), property_(property), keys_(std::move(keys)) {
    // The sort has to be stable: keys of the same frame stay in file order, which is how the loop
    // below knows the later one.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
    // Keep the last key of each frame.
    std::vector<Key> unique;
    // Keys at frames 10, 0, 10 arrive here as 0, 10, 10; the second 10 overwrites the first,
    // leaving two keys.
    for (Key& key : keys_) {
        if (!unique.empty() && unique.back().frame == key.frame) unique.back() = std::move(key);
        else unique.push_back(std::move(key));
    }
    keys_ = std::move(unique);
}

bool KeyFrameTrack::parseProperty(const std::string& name, Property& out) {
    for (const PropertyName& row : kProperties)
        if (name == row.name) {
            out = row.property;
            return true;
        }
    return false;
}

int KeyFrameTrack::componentCount(Property property) {
    for (const PropertyName& row : kProperties)
        if (row.property == property) return row.components;
    return 0;
}

// At t = 0.25 the curves give 0.25, 0.0625, 0.4375 and 0.125 in the order of the cases. Both
// halves of InOut give 0.5 at t = 0.5, so the curve has no jump. `t` is not clamped; valueAt()
// passes values from 0 up to 1.
float KeyFrameTrack::ease(Ease curve, float t) {
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::In: return t * t;
        case Ease::Out: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}

// `out` is assigned only on success, so a caller's track is unchanged when this returns false.
bool KeyFrameTrack::parse(const rapidjson::Value& json, const std::string& context, KeyFrameTrack& out) {
    if (!json.IsObject()) {
        log("%s: a track should be an object; skipped", context.c_str());
        return false;
    }
    JsonFields fields(json, context);
    std::string path = fields.getString("node", "");
    std::string where = context + " track \"" + path + "\"";
    std::string propertyName = fields.getString("property", "");
    Property property;
    if (!parseProperty(propertyName, property)) {
        log("%s: unknown property \"%s\"; track skipped", where.c_str(), propertyName.c_str());
        return false;
    }
    const rapidjson::Value* keysJson = fields.get("keys");
    if (!keysJson || !keysJson->IsArray()) {
        log("%s: \"keys\" should be an array; track skipped", where.c_str());
        return false;
    }
    std::vector<Key> keys;
    for (const rapidjson::Value& keyJson : keysJson->GetArray()) {
        JsonFields keyFields(keyJson, where + " key");
        Key key;
        const rapidjson::Value* value = keyFields.get("value");
        const rapidjson::Value* frame = keyFields.get("frame");
        // The pointer tests must come before the uses of `frame` and `value`. IsInt() also refuses
        // a number written with a decimal point, such as 12.0.
        if (!keyJson.IsObject() || !frame || !frame->IsInt() || frame->GetInt() < 0 || !value ||
            !readValue(*value, property, key)) {
            log("%s: a key needs a \"frame\" (a whole number >= 0) and a \"value\" of the property's shape; key "
                "skipped",
                where.c_str());
            continue;
        }
        key.frame = frame->GetInt();
        key.tween = keyFields.getBool("tween", true);
        std::string easeName = keyFields.getString("ease", "linear");
        // An unknown ease keeps the key, whose curve is still the default Linear.
        bool known = false;
        for (const EaseName& row : kEases)
            if (easeName == row.name) key.ease = row.ease, known = true;
        if (!known) log("%s: unknown ease \"%s\"; using linear", where.c_str(), easeName.c_str());
        keys.push_back(std::move(key));
    }
    if (keys.empty()) {
        log("%s: no usable key; track skipped", where.c_str());
        return false;
    }
    out = KeyFrameTrack(std::move(path), property, std::move(keys));
    return true;
}

KeyFrameTrack::Value KeyFrameTrack::valueAt(float frame) const {
    Value result;
    if (keys_.empty()) return result;
    // The last key at or before `frame` (the first key when `frame` is before it).
    auto next = std::upper_bound(keys_.begin(), keys_.end(), frame,
                                 [](float f, const Key& key) { return f < static_cast<float>(key.frame); });
    // `next` is the first key strictly after `frame`. With keys at 0, 10 and 20, frame 10 gives
    // next = 20 and from = 10, so a key's value applies exactly on its own frame.
    const Key& from = next == keys_.begin() ? keys_.front() : *std::prev(next);
    std::copy(std::begin(from.value), std::end(from.value), std::begin(result.value));
    result.flag = from.flag;
    result.text = &from.text;
    int components = componentCount(property_);
    // The held value is the answer for stepped properties, outside the range of the keys and after
    // a key with tween off. The test against end() also guards the dereference of `next` below.
    if (components == 0 || next == keys_.begin() || next == keys_.end() || !from.tween) return result;
    const Key& to = *next;
    // The divisor is at least 1 because the frames are distinct and ascending. Between keys at 10
    // and 20, frame 12.5 gives t = 0.25; with ease In and values 0 to 100 the result is 6.25.
    float t = (frame - static_cast<float>(from.frame)) / static_cast<float>(to.frame - from.frame);
    float e = ease(from.ease, t);
    for (int i = 0; i < components; ++i) result.value[i] = from.value[i] + (to.value[i] - from.value[i]) * e;
    return result;
}

}  // namespace engine
