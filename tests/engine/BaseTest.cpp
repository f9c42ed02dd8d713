/*
 * Pins down small base utilities that other code leans on: printf-style logging with its level
 * filter and capture hook, a clock that can be frozen, and a rectangle whose edges count as
 * inside. Log level and fake time are global state, so the tests put both back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(Log, FormatsPrintfStyleAndCapturesExactLines) {
    testing_support::LogCapture capture;
    engine::log("PauseGame m_PauseCount= %d", 2);
    engine::log("%s|%5.2f", "x", 1.5);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "PauseGame m_PauseCount= 2");
    // %5.2f pads 1.50 to five characters, which is where the space after the bar comes from.
    EXPECT_EQ(capture.lines()[1], "x| 1.50");
}

// stderr shows problems by default and informational lines only at the verbose level; a capture
// hook sees both whatever the level.
TEST(Log, StderrShowsInformationOnlyAtTheVerboseLevel) {
    {
        // The inner block ends this capture before the stderr checks begin.
        testing_support::LogCapture capture;
        engine::logInfo("info %d", 1);
        engine::log("problem %d", 1);
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"info 1", "problem 1"}));
    }
    auto stderrOf = [](engine::LogLevel level) {
        engine::setLogLevel(level);
        ::testing::internal::CaptureStderr();
        engine::logInfo("info");
        engine::log("problem");
        std::string text = ::testing::internal::GetCapturedStderr();
        // The level is global, so every run returns it to Problem for whatever comes next.
        engine::setLogLevel(engine::LogLevel::Problem);
        return text;
    };
    EXPECT_EQ(stderrOf(engine::LogLevel::Problem), "problem\n");
    EXPECT_EQ(stderrOf(engine::LogLevel::Info), "info\nproblem\n");
}

TEST(Clock, FakeTimeStaysUntilCleared) {
    engine::Clock::setFake(1000);
    EXPECT_EQ(engine::Clock::now(), 1000);
    EXPECT_EQ(engine::Clock::now(), 1000);
    engine::Clock::clearFake();
    EXPECT_GT(engine::Clock::now(), 1000);
}

TEST(Rect, EdgesCountAsInside) {
    engine::Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    // The far corner is origin plus size: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 60}));
    EXPECT_TRUE(r.intersectsRect({40, 60, 5, 5}));
    EXPECT_FALSE(r.intersectsRect({41, 0, 5, 5}));
    // The union also covers the gap between the two: x runs from 0 to 40 and y from 0 to 60.
    EXPECT_EQ(r.unionWithRect({0, 0, 1, 1}), engine::Rect(0, 0, 40, 60));
}

}  // namespace
