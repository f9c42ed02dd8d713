/*
 * Reads hex colour text into channels from 0 to 1, throwing on a wrong length, a missing '#' or a
 * non-hex digit.
 */
#include "tools/bake/Colour.h"

#include <stdexcept>

namespace bake {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Colour Colour::parse(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::runtime_error("bad colour \"" + text + "\"");
    // Alpha starts at 1 and is replaced only by a fourth pair: "#ff8000" gives 1, 128/255 (about
    // 0.502), 0 and alpha 1.
    double channel[4] = {0, 0, 0, 1};
    size_t channels = (text.size() - 1) / 2;
    for (size_t c = 0; c < channels; ++c) {
        size_t i = 1 + 2 * c;
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) throw std::runtime_error("bad colour \"" + text + "\"");
        channel[c] = (hi * 16 + lo) / 255.0;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

}  // namespace bake
