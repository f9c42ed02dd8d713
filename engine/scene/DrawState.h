// DrawState: what a node's ancestors contribute to how it is drawn, handed down by Node::visit.
// `opacity` (0-255) and `color` are the displayed values: a node's own opacity and colour
// multiplied by what it inherits, so a faded or tinted parent fades or tints its subtree.
#pragma once

#include <cstdint>

#include "engine/base/Color3B.h"

namespace engine {

struct DrawState {
    std::uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;

    // This state multiplied by a node's own opacity and colour (channel by channel, /255, rounded).
    constexpr DrawState combine(std::uint8_t ownOpacity, const Color3B& ownColor) const {
        return {mul(opacity, ownOpacity),
                Color3B(mul(color.r, ownColor.r), mul(color.g, ownColor.g), mul(color.b, ownColor.b))};
    }

    constexpr bool operator==(const DrawState& o) const { return opacity == o.opacity && color == o.color; }

private:
    static constexpr std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((a * b + 127) / 255);
    }
};

}  // namespace engine
