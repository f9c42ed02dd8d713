/*
 * Checks text-to-int and number-to-text conversion against tables of input and expected output,
 * including malformed, overflowing and non-finite values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "game/host/HostText.h"
#include "game/user/JsonNumber.h"

namespace {

TEST(HostText, ReadsLikeAtoiButSaturates) {
    struct Case {
        const char* text;
        int value;
    };
    // Leading whitespace, a sign and leading zeros are accepted, and reading stops at the first
    // other character, so "12abc" gives 12 but "- 5" gives 0.
    const Case cases[] = {
        {"250", 250},
        {"-40", -40},
        {"+7", 7},
        {" \t\n12", 12},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"000000000000000000042", 42},
        {"99999999999999999999999", INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(HostTextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(JsonNumber, WritesWhatPercentGWrites) {
    struct Case {
        double value;
        const char* text;
    };
    // Six significant digits turn 123.456789 into 123.457 and hide the float error in 0.99.
    // Infinity and NaN become "0", unlike with printf, as JSON has no notation for them.
    const Case cases[] = {
        {static_cast<float>(0.99), "0.99"},
        {10.0, "10"},
        {360.0, "360"},
        {-3.5, "-3.5"},
        {static_cast<float>(123.456789), "123.457"},
        {1e6, "1e+06"},
        {1e-7, "1e-07"},
        {0.0, "0"},
        {1.0 / 0.0, "0"},
        {std::nan(""), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortNumberText(c.value), c.text) << c.value;
}

}  // namespace
