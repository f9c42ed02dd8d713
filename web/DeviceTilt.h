// DeviceTilt: a browser's device-motion reading turned into the engine's accelerometer reading.
// Browsers report the acceleration including gravity in m/s², as the push the device feels (a
// phone lying face up reads z = +9.81); the engine, like a phone's game engine, reads the pull
// of gravity in units of g (lying face up: z = -1; its right edge lowered: x > 0). So each axis
// is negated and divided by standard gravity. A reading with a missing axis (NaN: the browser
// left it out) or an axis far beyond any real accelerometer's range is no reading at all, so a
// bad event never tips the field.
#pragma once

#include <optional>

class DeviceTilt {
public:
    static constexpr double kStandardGravity = 9.80665;  // m/s² per g
    // Beyond this many g on any axis a reading is not a tilt.
    static constexpr double kMaxG = 8.0;

    struct Reading {
        float x, y, z;
    };
    static std::optional<Reading> fromMotion(double x, double y, double z);
};
