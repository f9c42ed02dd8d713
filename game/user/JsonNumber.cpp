#include "game/user/JsonNumber.h"

#include <charconv>
#include <cmath>

std::string ShortNumberText(double value) {
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}
