/*
 * Decodes byte strings from a table and compares both the text and the malformed flag, then sends
 * single code points through the encoder and back. The two directions share the replacement
 * character: the decoder puts it in for bad bytes, the encoder for a value that is no code point.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char32_t R = engine::kReplacementCharacter;

// Each maximal ill-formed subsequence is one U+FFFD and the text after it still decodes.
TEST(Utf8, DecodesValidTextAndReplacesEachIllFormedSubsequenceOnce) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string decoded;
        bool malformed;
    };
    // Some literals are split because a hex escape takes in all hex digits that follow, so \x80b
    // would be one escape. E4 B8 is a good start cut short, hence one R; in E0 80 AF the 80 may
    // not follow E0, hence three.
    const Case cases[] = {
        {"ascii", "Ab", U"Ab", false},
        {"two bytes", "\xC3\xA9", U"\u00E9", false},
        {"three bytes", "\xE4\xB8\xAD", U"\u4E2D", false},
        {"four bytes", "\xF0\x9F\x91\xBD", U"\U0001F47D", false},
        {"highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", false},
        {"stray continuation",
         "a\x80"
         "b",
         {U'a', R, U'b'},
         true},
        {"overlong two", "\xC0\xAF", {R, R}, true},
        {"overlong three", "\xE0\x80\xAF", {R, R, R}, true},
        {"surrogate", "\xED\xA0\x80", {R, R, R}, true},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, true},
        {"invalid lead",
         "\xFF"
         "a",
         {R, U'a'},
         true},
        {"cut short", "\xE4\xB8", {R}, true},
        {"cut by ascii",
         "\xE4\xB8"
         "a",
         {R, U'a'},
         true},
        {"four cut short",
         "\xF0\x9F\x91"
         "x",
         {R, U'x'},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool malformed = false;
        EXPECT_EQ(engine::decodeUtf8(c.bytes, &malformed), c.decoded);
        EXPECT_EQ(malformed, c.malformed);
    }
}

TEST(Utf8, EncodingRoundTripsAndRefusesWhatIsNoCodePoint) {
    for (char32_t code : {U'A', U'\u00E9', U'\u4E2D', U'\uFFFD', U'\U0001F47D', U'\U0010FFFF'}) {
        std::string bytes;
        engine::appendUtf8(bytes, code);
        EXPECT_EQ(engine::decodeUtf8(bytes), std::u32string(1, code)) << static_cast<unsigned>(code);
    }
    // Both ends of the surrogate range and the first value past U+10FFFF; EF BF BD is U+FFFD in
    // UTF-8.
    for (char32_t code : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
        std::string bytes;
        engine::appendUtf8(bytes, code);
        EXPECT_EQ(bytes, "\xEF\xBF\xBD") << static_cast<unsigned>(code);
    }
}

}  // namespace
