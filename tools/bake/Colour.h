// Colour: an RGBA colour in 0..1 with the few blends the painters need.
#pragma once

#include <algorithm>
#include <string>

namespace bake {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    // "#rrggbb" or "#rrggbbaa"; anything else is a bake error.
    static Colour parse(const std::string& text);

    Colour mix(const Colour& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
    Colour lighter(double t) const { return mix({1, 1, 1, a}, t); }
    Colour darker(double t) const { return mix({0, 0, 0, a}, t); }
    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Colour grey() const {
        double l = 0.3 * r + 0.59 * g + 0.11 * b;
        return {l, l, l, a};
    }
};

}  // namespace bake
