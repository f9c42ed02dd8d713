// Saturating: int arithmetic for the game's counts (coins, experience, levels, counters) that
// stops at the int range instead of wrapping, whatever a save file or the host hands in.
#pragma once

#include <algorithm>
#include <climits>

inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

// a + b, kept within [low, high].
inline int SaturatingAdd(int a, int b, int low, int high) { return std::clamp(SaturatingAdd(a, b), low, high); }
