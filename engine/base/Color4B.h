// Color4B: an RGBA colour, one byte per channel; alpha 255 is opaque.
#pragma once

#include <cstdint>

#include "engine/base/Color3B.h"

namespace engine {

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab, std::uint8_t aa)
        : r(ar), g(ag), b(ab), a(aa) {}
    // Alpha has no default, so a Color3B never converts silently: Color4B(Color3B::GRAY, 128)
    // gives 166, 166, 166, 128.
    constexpr Color4B(const Color3B& c, std::uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

// Declared plain const above because the type is incomplete there; constexpr here still makes the
// values usable in constant expressions.
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

}  // namespace engine
