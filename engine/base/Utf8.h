// Utf8: the one UTF-8 decoder and encoder of the engine, the game's host boundary and the
// content baker. Decoding follows Unicode's recommended practice: each maximal ill-formed
// subsequence (a stray byte, an overlong form, a surrogate, a value beyond U+10FFFF, a sequence
// cut short) becomes one U+FFFD, so no malformed text gets through as a code point and the
// text after it still decodes. Header only, so build tools use it without the engine library.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point starting at byte `i` of `text` (i < text.size()) and advances `i` past
// it. A malformed sequence gives kReplacementCharacter and sets `*malformed` when it is given.
inline char32_t decodeUtf8(const std::string& text, std::size_t& i, bool* malformed = nullptr) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    auto bad = [&](std::size_t length) {
        i += length;
        if (malformed) *malformed = true;
        return kReplacementCharacter;
    };
    std::size_t extra = 0;
    unsigned char low = 0x80;   // the range of the second byte, which rules out overlong forms,
    unsigned char high = 0xBF;  // surrogates and values beyond U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return bad(1);
    }
    char32_t code = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        const bool inRange =
            i + k < text.size() && (k == 1 ? byte(i + k) >= low && byte(i + k) <= high : (byte(i + k) & 0xC0) == 0x80);
        if (!inRange) return bad(k);
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return code;
}

// The whole text as code points.
inline std::u32string decodeUtf8(const std::string& text, bool* malformed = nullptr) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(decodeUtf8(text, i, malformed));
    return out;
}

// Appends `code` in UTF-8; a surrogate or a value beyond U+10FFFF is written as U+FFFD.
inline void appendUtf8(std::string& out, char32_t code) {
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = kReplacementCharacter;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace engine
