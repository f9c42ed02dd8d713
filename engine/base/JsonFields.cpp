/*
 * Turns members of one JSON object into typed values in two layers. The static converters judge a
 * single value and answer false when it does not fit, without logging. The member readers look the
 * key up with get(), return the fallback silently when it is absent, and otherwise pass the value
 * to a converter or check it themselves, calling complain() when it is refused. isTrue() is the
 * exception and stays silent about a wrong type.
 */
#include "engine/base/JsonFields.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

JsonFields::JsonFields(const rapidjson::Value& object, std::string context)
    : object_(object), context_(std::move(context)) {}

bool JsonFields::has(const char* key) const { return get(key) != nullptr; }

// Null means the key is absent or the value is not an object. A member holding JSON null still
// gives a pointer, so has() is true for it and the typed getters log it as a wrong type.
const rapidjson::Value* JsonFields::get(const char* key) const {
    if (!object_.IsObject()) return nullptr;
    auto member = object_.FindMember(key);
    return member == object_.MemberEnd() ? nullptr : &member->value;
}

void JsonFields::complain(const char* key, const char* expected) const {
    log("%s: member \"%s\" should be %s; using the default", context_.c_str(), key, expected);
}

bool JsonFields::toFloat(const rapidjson::Value& value, float& out) {
    if (!value.IsNumber()) return false;
    double d = value.GetDouble();
    // The bound lies a little under FLT_MAX, about 3.4e38, so the cast below cannot overflow. A
    // value of 1e39 is refused here, whereas the saturating read gives FLT_MAX.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonFields::toFloats(const rapidjson::Value& value, float* out, int count) {
    if (!value.IsArray() || value.Size() != static_cast<rapidjson::SizeType>(count)) return false;
    // This buffer limits count to 4. Reading into it first keeps out untouched when a later
    // element fails: [1, "x"] writes nothing.
    float read[4];
    for (int i = 0; i < count; ++i)
        if (!toFloat(value[static_cast<rapidjson::SizeType>(i)], read[i])) return false;
    for (int i = 0; i < count; ++i) out[i] = read[i];
    return true;
}

bool JsonFields::toColor(const rapidjson::Value& value, Color3B& out) {
    float c[3];
    if (!toFloats(value, c, 3)) return false;
    // Fractions are refused rather than rounded, which keeps the casts below exact: 255 passes,
    // 127.5 does not.
    for (float channel : c)
        if (channel < 0.0f || channel > 255.0f || channel != std::floor(channel)) return false;
    out = Color3B(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2]));
    return true;
}

bool JsonFields::toSaturated(const rapidjson::Value& value, int& out) {
    if (value.IsInt()) {
        out = value.GetInt();
    } else if (value.IsInt64()) {
        // Wider integers are clamped before narrowing: 3000000000 gives INT_MAX.
        out = static_cast<int>(std::clamp<std::int64_t>(value.GetInt64(), INT_MIN, INT_MAX));
    } else if (value.IsUint64()) {
        // Only values above the int64 maximum get here, since smaller unsigned ones also answer
        // IsInt64.
        out = INT_MAX;
    } else if (value.IsDouble()) {
        // Drops the fraction towards zero, so -2.7 gives -2. The limits are compared as doubles
        // before the cast, because casting an out-of-range double to int is undefined.
        double d = std::trunc(value.GetDouble());
        out = d >= static_cast<double>(INT_MAX)   ? INT_MAX
              : d <= static_cast<double>(INT_MIN) ? INT_MIN
                                                  : static_cast<int>(d);
    } else {
        return false;
    }
    return true;
}

bool JsonFields::toSaturated(const rapidjson::Value& value, std::uint32_t& out) {
    if (value.IsUint()) {
        out = value.GetUint();
    } else if (value.IsUint64()) {
        out = UINT32_MAX;
    } else if (value.IsInt64()) {
        out = 0;  // negative: IsUint64 failed
    } else if (value.IsDouble()) {
        double d = std::trunc(value.GetDouble());
        // The same order of checks as for int, with zero as the lower end: -3.5 gives 0 and 5e9
        // gives UINT32_MAX.
        out = d >= static_cast<double>(UINT32_MAX) ? UINT32_MAX : d <= 0.0 ? 0u : static_cast<std::uint32_t>(d);
    } else {
        return false;
    }
    return true;
}

bool JsonFields::toSaturated(const rapidjson::Value& value, float& out) {
    if (!value.IsNumber()) return false;
    out =
        static_cast<float>(std::clamp(value.GetDouble(), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
    return true;
}

// On false, out keeps what the caller put there, whether the key was absent or its value was not a
// number.
bool JsonFields::readSaturated(const char* key, int& out) const {
    const rapidjson::Value* v = get(key);
    if (!v) return false;
    if (toSaturated(*v, out)) return true;
    complain(key, "a number");
    return false;
}

bool JsonFields::readSaturated(const char* key, std::uint32_t& out) const {
    const rapidjson::Value* v = get(key);
    if (!v) return false;
    if (toSaturated(*v, out)) return true;
    complain(key, "a number");
    return false;
}

int JsonFields::getSaturatedInt(const char* key, int fallback) const {
    int out = fallback;
    return readSaturated(key, out) ? out : fallback;
}

float JsonFields::getSaturatedFloat(const char* key, float fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) return fallback;
    float out;
    if (toSaturated(*v, out)) return out;
    complain(key, "a number");
    return fallback;
}

bool JsonFields::isTrue(const char* key) const {
    const rapidjson::Value* v = get(key);
    // The number 1 and the string "true" both give false.
    return v && v->IsBool() && v->GetBool();
}

// The pointer refers into the document itself, so it must not be used after the document is gone.
const rapidjson::Value* JsonFields::getArray(const char* key) const {
    const rapidjson::Value* v = get(key);
    if (!v) return nullptr;
    if (v->IsArray()) return v;
    complain(key, "an array");
    return nullptr;
}

std::string JsonFields::getString(const char* key, const std::string& fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) return fallback;
    if (!v->IsString()) {
        complain(key, "a string");
        return fallback;
    }
    // The explicit length keeps any null characters inside the string, which a plain C-string copy
    // would cut at.
    return std::string(v->GetString(), v->GetStringLength());
}

bool JsonFields::getBool(const char* key, bool fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) return fallback;
    if (!v->IsBool()) {
        complain(key, "true or false");
        return fallback;
    }
    return v->GetBool();
}

int JsonFields::getInt(const char* key, int fallback, int minimum, int maximum) const {
    const rapidjson::Value* v = get(key);
    if (!v) return fallback;
    if (v->IsNumber()) {
        double d = v->GetDouble();
        // The value counts, not its spelling: 5.0 is accepted as 5, 5.5 is refused. Checking the
        // range first also keeps the cast defined, provided the limits are ints as here.
        if (std::isfinite(d) && d == std::floor(d) && d >= minimum && d <= maximum) return static_cast<int>(d);
    }
    std::string expected = "a whole number in " + std::to_string(minimum) + " ... " + std::to_string(maximum);
    complain(key, expected.c_str());
    return fallback;
}

float JsonFields::getFloat(const char* key, float fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) return fallback;
    float out;
    if (toFloat(*v, out)) return out;
    complain(key, "a number");
    return fallback;
}

Vec2 JsonFields::getVec2(const char* key, const Vec2& fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) return fallback;
    float xy[2];
    if (toFloats(*v, xy, 2)) return {xy[0], xy[1]};
    complain(key, "[x, y]");
    return fallback;
}

Size JsonFields::getSize(const char* key, const Size& fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) return fallback;
    float wh[2];
    // Zero sides pass; one negative side rejects the pair as a whole, so [10, -1] gives the
    // fallback.
    if (toFloats(*v, wh, 2) && wh[0] >= 0.0f && wh[1] >= 0.0f) return {wh[0], wh[1]};
    complain(key, "[width, height] with no negative side");
    return fallback;
}

Vec2 JsonFields::getScale(const char* key, const Vec2& fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) return fallback;
    float xy[2];
    // The single number is tried first and fills both components: 2 gives (2, 2), while [2, 3]
    // fails here and is read by the next line.
    if (toFloat(*v, xy[0])) return {xy[0], xy[0]};
    if (toFloats(*v, xy, 2)) return {xy[0], xy[1]};
    complain(key, "a number or [sx, sy]");
    return fallback;
}

Color3B JsonFields::getColor(const char* key, const Color3B& fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) return fallback;
    Color3B out;
    if (toColor(*v, out)) return out;
    complain(key, "[r, g, b] with whole numbers 0-255");
    return fallback;
}

Rect JsonFields::getRect(const char* key, const Rect& fallback) const {
    const rapidjson::Value* v = get(key);
    if (!v) return fallback;
    float r[4];
    // Only width and height are checked, so an origin with negative coordinates is accepted.
    if (toFloats(*v, r, 4) && r[2] >= 0.0f && r[3] >= 0.0f) return {r[0], r[1], r[2], r[3]};
    complain(key, "[x, y, width, height] with no negative side");
    return fallback;
}

}  // namespace engine
