/*
 * Checks the conversion of browser motion readings into tilt in units of g. One test compares
 * known poses axis by axis, and the other expects an empty result for unusable readings.
 */
#include "web/DeviceTilt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double g = DeviceTilt::kStandardGravity;

TEST(DeviceTilt, BrowserMotionInMetresPerSecondSquaredIsThePullOfGravityInG) {
    struct Case {
        const char* pose;
        double x, y, z;  // accelerationIncludingGravity as a browser reports it
        float tiltX, tiltY, tiltZ;
    };
    // Each expected axis is the input divided by g with its sign turned: in the last row -g / 2
    // becomes 0.5, and the two squares, 0.25 and 0.75, add up to a pull of 1.
    const Case cases[] = {
        {"lying face up", 0, 0, g, 0, 0, -1},
        {"right edge lowered", -g, 0, 0, 1, 0, 0},
        {"left edge lowered", g, 0, 0, -1, 0, 0},
        {"held upright", 0, g, 0, 0, -1, 0},
        {"top lowered halfway", 0, -g / 2, g * std::sqrt(0.75), 0, 0.5f, -std::sqrt(0.75f)},
    };
    for (const Case& c : cases) {
        const std::optional<DeviceTilt::Reading> r = DeviceTilt::fromMotion(c.x, c.y, c.z);
        // Stops the test here on an empty result, which must not be dereferenced below.
        ASSERT_TRUE(r) << c.pose;
        EXPECT_NEAR(r->x, c.tiltX, 1e-5) << c.pose;
        EXPECT_NEAR(r->y, c.tiltY, 1e-5) << c.pose;
        EXPECT_NEAR(r->z, c.tiltZ, 1e-5) << c.pose;
    }
}

TEST(DeviceTilt, AReadingWithAMissingOrImpossibleAxisIsNoReading) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One bad axis is enough to reject a row; the last row is finite but far too strong.
    const double bad[][3] = {{nan, 0, g}, {-g, nan, 0}, {0, 0, inf}, {-100 * g, 0, 0}};
    for (const auto& axes : bad) EXPECT_FALSE(DeviceTilt::fromMotion(axes[0], axes[1], axes[2]));
}

}  // namespace
