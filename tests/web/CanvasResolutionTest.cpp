/*
 * Checks how a CSS box and a device pixel ratio become a canvas size in pixels, for a design of
 * 720 x 1280 points. One table covers plain scaling, rounding, the caps and unusable input, and a
 * single loop passes each row to forCss and compares both sides.
 */
#include "web/CanvasResolution.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CanvasResolution, CanvasHoldsCssSizeTimesTheRatioWithinItsCaps) {
    struct Case {
        const char* screen;
        double cssWidth, cssHeight, ratio;
        CanvasResolution::Pixels pixels;
    };
    // For 1920 x 1080 at ratio 3, the design fits at 1080 / 1280 = 0.84 CSS pixels a point, or
    // 2.53 with the ratio. Holding that at 2 gives about 4551 x 2560, and the 4096 limit then
    // shrinks both sides alike to 4096 x 2304.
    const Case cases[] = {
        {"phone at ratio 3", 390, 844, 3, {1170, 2532}},
        {"the same phone at ratio 2", 390, 844, 2, {780, 1688}},
        {"a plain screen keeps its CSS size", 405, 720, 1, {405, 720}},
        {"a fractional ratio rounds each side", 412, 915, 2.625, {1082, 2402}},
        {"landscape desktop at ratio 2: the game area is 1.7 pixels a point", 1920, 1080, 2, {3840, 2160}},
        {"the game area would get 3 pixels a point: held at 2", 720, 1280, 3, {1440, 2560}},
        {"a box larger than twice the design stays at CSS size", 1600, 2844, 2, {1600, 2844}},
        {"no side beyond the drawing buffer limit", 1920, 1080, 3, {4096, 2304}},
        {"a huge CSS box is shrunk to the limit", 8192, 4096, 1, {4096, 2048}},
        {"a ratio of zero counts as 1", 405, 720, 0, {405, 720}},
        {"a negative ratio counts as 1", 405, 720, -2, {405, 720}},
        {"a missing ratio counts as 1", 405, 720, kNaN, {405, 720}},
        {"an empty box", 0, 0, 2, {1, 1}},
        {"a box not laid out", kNaN, 720, 2, {1, 1}},
    };
    for (const Case& c : cases) {
        const CanvasResolution::Pixels got = CanvasResolution::forCss(c.cssWidth, c.cssHeight, c.ratio, 720, 1280);
        EXPECT_EQ(got.width, c.pixels.width) << c.screen;
        EXPECT_EQ(got.height, c.pixels.height) << c.screen;
    }
}

}  // namespace
