/*
 * Checks all three axes before converting them, so one bad axis discards the whole reading;
 * exactly kMaxG in either direction still passes.
 */
#include "web/DeviceTilt.h"

#include <cmath>
#include <initializer_list>

std::optional<DeviceTilt::Reading> DeviceTilt::fromMotion(double x, double y, double z) {
    for (double axis : {x, y, z})
        if (!std::isfinite(axis) || std::fabs(axis) > kMaxG * kStandardGravity) return std::nullopt;
    return Reading{static_cast<float>(-x / kStandardGravity), static_cast<float>(-y / kStandardGravity),
                   static_cast<float>(-z / kStandardGravity)};
}
