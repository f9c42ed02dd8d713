#include "game/user/JsonNumber.h"

#include <cmath>
#include <cstdio>

std::string ShortNumberText(double value) {
    if (!std::isfinite(value)) return "0";
    // The shortest of fixed and exponent form with six significant digits; the program never
    // changes the C locale, so the decimal point is always '.'.
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}
