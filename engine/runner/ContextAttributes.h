// ContextAttributes: the bit depths the application asks of the rendering context (colour
// channels, depth and stencil buffers). The window runner reads them when it creates the
// window's context. Without a request: 8 bits per colour channel, no depth or stencil buffer.
#pragma once

namespace engine {

struct ContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 0;
    int stencil = 0;

    constexpr bool operator==(const ContextAttributes&) const = default;
};

}  // namespace engine
