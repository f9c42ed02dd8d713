// JsonFields: the engine's one lenient reader of JSON objects from outside (scene files, layout
// files, save files): typed reads of one object's members, with defaults. A member that is absent
// gives the default silently; a member that is present with the wrong JSON type, or out of its
// range, gives the default and one log line that names the context (file and node) and the
// member. Nothing here throws or asserts on the document's content.
// Two kinds of number reads: the strict ones (getInt, getFloat) refuse what does not fit; the
// saturating ones read a number like atoi reads text but keep it inside the target's range
// (fractions truncated towards zero), for values that may have been written by other versions.
#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class JsonFields {
public:
    // `object` must outlive this reader; `context` starts every log line, e.g.
    // "studio/Shop.csb: node \"CloseBtn\"".
    JsonFields(const rapidjson::Value& object, std::string context);

    bool has(const char* key) const;
    const rapidjson::Value* get(const char* key) const;
    const std::string& context() const { return context_; }

    std::string getString(const char* key, const std::string& fallback) const;
    bool getBool(const char* key, bool fallback) const;
    // Integers must be whole numbers inside [minimum, maximum].
    int getInt(const char* key, int fallback, int minimum, int maximum) const;
    // Finite numbers only.
    float getFloat(const char* key, float fallback) const;
    // Any number, saturated at the target's range. They answer whether a number was read.
    bool readSaturated(const char* key, int& out) const;
    bool readSaturated(const char* key, std::uint32_t& out) const;
    int getSaturatedInt(const char* key, int fallback) const;
    float getSaturatedFloat(const char* key, float fallback) const;
    // Only the literal true counts as true; anything else is false without a line.
    bool isTrue(const char* key) const;
    // The array member, or null (with a line when present but not an array).
    const rapidjson::Value* getArray(const char* key) const;
    // [x, y]
    Vec2 getVec2(const char* key, const Vec2& fallback) const;
    // [w, h], both >= 0.
    Size getSize(const char* key, const Size& fallback) const;
    // A number (both components) or [x, y].
    Vec2 getScale(const char* key, const Vec2& fallback) const;
    // [r, g, b], each 0-255.
    Color3B getColor(const char* key, const Color3B& fallback) const;
    // [x, y, w, h] with w, h >= 0.
    Rect getRect(const char* key, const Rect& fallback) const;

    // One log line "<context>: <message>".
    void complain(const char* key, const char* expected) const;

    // Converters shared with key-frame values; false when `value` does not have the shape.
    static bool toFloat(const rapidjson::Value& value, float& out);
    static bool toFloats(const rapidjson::Value& value, float* out, int count);
    static bool toColor(const rapidjson::Value& value, Color3B& out);
    // The saturating reads of one value; false when it is not a number.
    static bool toSaturated(const rapidjson::Value& value, int& out);
    static bool toSaturated(const rapidjson::Value& value, std::uint32_t& out);
    static bool toSaturated(const rapidjson::Value& value, float& out);

private:
    const rapidjson::Value& object_;
    std::string context_;
};

}  // namespace engine
