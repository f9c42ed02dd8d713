// Pixel helpers for render tests: colour comparison with a small tolerance (blending rounds
// differently on each SDL renderer) and readable failure messages (test helper).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/Color4B.h"
#include "engine/render/Image.h"

namespace testing_support {

inline std::string describe(engine::Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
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
