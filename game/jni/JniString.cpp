/*
 * Converts text between UTF-8 and Java's UTF-16 one code point at a time, joining surrogate pairs
 * on the way in and splitting them on the way out.
 */
#include "game/jni/JniString.h"

#include <vector>

#include "engine/base/Utf8.h"

std::string JniStringToUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) return "";
    jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Example: the units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
            // extra step of i skips the low half just used.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = engine::kReplacementCharacter;
        }
        engine::appendUtf8(out, c);
    }
    return out;
}

jstring JniNewString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    units.reserve(utf8.size());
    // The loop has no step of its own: decodeUtf8 moves i forward.
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = engine::decodeUtf8(utf8, i);
        if (c >= 0x10000) {
            c -= 0x10000;
            // The reverse: 0x1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200
            // give D83D DE00.
            units.push_back(static_cast<jchar>(0xD800 + (c >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(c));
        }
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}
