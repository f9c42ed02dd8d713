/*
 * Pins down two integer-to-text helpers: plain decimal digits, and digits with commas between
 * groups of three.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/ui/UiHelpers.h"

namespace {

TEST(UiHelpers, NumberToStdStringIsPlainDecimal) {
    EXPECT_EQ(NumberToStdString(-5), "-5");
    EXPECT_EQ(NumberToStdString(0), "0");
    EXPECT_EQ(NumberToStdString(1234567), "1234567");
}

// The negative rows keep the sign out of the digit count, so -999 gets no comma. INT_MIN has no
// positive int counterpart to group.
TEST(UiHelpers, AddCommaGroupsThousands) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {-1000, "-1,000"},
        {-999, "-999"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases) EXPECT_EQ(AddComma(c.value), c.text) << c.value;
}

}  // namespace
