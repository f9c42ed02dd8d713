#include "web/DeviceTilt.h"

#include <cmath>
#include <initializer_list>

DeviceTilt::Reading DeviceTilt::fromMotion(double x, double y, double z) {
    const Reading flat{0.0f, 0.0f, -1.0f};
    for (double axis : {x, y, z})
        if (!std::isfinite(axis) || std::fabs(axis) > kMaxG * kStandardGravity) return flat;
    return {static_cast<float>(-x / kStandardGravity), static_cast<float>(-y / kStandardGravity),
            static_cast<float>(-z / kStandardGravity)};
}
