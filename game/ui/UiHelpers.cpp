#include "game/ui/UiHelpers.h"

#include <algorithm>

std::string AddComma(int value) {
    // Wide and unsigned so that the most negative int has a magnitude too.
    unsigned long long rest = value < 0 ? 0ull - static_cast<unsigned long long>(static_cast<long long>(value))
                                        : static_cast<unsigned long long>(value);
    std::string reversed;
    int digits = 0;
    do {
        reversed.push_back(static_cast<char>('0' + rest % 10));
        rest /= 10;
        ++digits;
        if (rest > 0 && digits % 3 == 0) reversed.push_back(',');
    } while (rest > 0);
    if (value < 0) reversed.push_back('-');
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}
