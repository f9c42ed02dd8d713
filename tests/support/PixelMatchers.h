// Pixel helpers for render tests: colour comparison with a small tolerance (blending rounds
// differently on each SDL renderer) and readable failure messages (test helper).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Color4B.h"
#include "engine/render/Image.h"

namespace testing_support {

// Formatted in one go: GCC 12 at -O2 and above wrongly reports a chain of string additions as an
// overlapping copy (-Wrestrict).
inline std::string describe(engine::Color4B c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

// Compares r, g and b (frames read back are opaque).
inline ::testing::AssertionResult pixelNear(const engine::Image& image, int x, int y, engine::Color4B expected,
                                            int tolerance = 3) {
    engine::Color4B got = image.getPixel(x, y);
    if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
        std::abs(got.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(got) << ", expected "
                                         << describe(expected);
}

}  // namespace testing_support
