/*
 * Compares GameRandom with the C library's lrand48 sequence, then swaps in a scripted sequence for
 * one scope and checks that the real one resumes where it stopped.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/data/GameRandom.h"
#include "tests/support/ScriptedRandom.h"

namespace {

TEST(GameRandom, DrawsFromLrand48UnlessAScriptIsInstalled) {
    srand48(1234);
    long expected[3] = {lrand48(), lrand48(), lrand48()};
    srand48(1234);
    EXPECT_EQ(GameRandom::draw(), expected[0]);
    {
        testing_support::ScriptedRandom scripted({7, 42});
        EXPECT_EQ(GameRandom::draw(), 7);
        EXPECT_EQ(GameRandom::draw(), 42);
        EXPECT_EQ(scripted.draws(), 2u);
        EXPECT_FALSE(scripted.overrun());
        // A draw past the end of the script gives 0 and sets the overrun flag.
        EXPECT_EQ(GameRandom::draw(), 0);
        EXPECT_TRUE(scripted.overrun());
    }
    // The scripted draws did not consume the generator's sequence.
    EXPECT_EQ(GameRandom::draw(), expected[1]);
    EXPECT_EQ(GameRandom::draw(), expected[2]);
}

}  // namespace
