/*
 * Checks how timed input steps are read from text and handed out. parse() turns each line into a
 * step with a time in seconds, or fails with an error giving the line number. take() then returns
 * the steps due by the given time and moves past them, so the tests must call it with times that
 * only grow. load() does the same from a file, after refusing paths that are no usable script.
 */
#include "desktop/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

using Kind = InputScript::Kind;

TEST(InputScript, StepsAreTakenWhenTheirTimeComes) {
    std::string error;
    auto script = InputScript::parse(
        "# the guide\n"
        "1.5 click 360 640\n"
        "\n"
        "1.5   key back   # twice at once\n"
        "2 key enter\n"
        "3.25 shot /tmp/a.png\n"
        "4 close\n"
        "5 focus lost\n"
        "6 focus gained\n"
        "7 key tab\n"
        "7 type gc1008\n",
        error);
    ASSERT_TRUE(script) << error;
    // Eleven lines, less one that is only a comment and one that is blank, leave nine steps.
    ASSERT_EQ(script->steps().size(), 9u);
    EXPECT_EQ(script->steps()[0].kind, Kind::Click);
    EXPECT_FLOAT_EQ(script->steps()[0].point.x, 360);
    EXPECT_FLOAT_EQ(script->steps()[0].point.y, 640);
    EXPECT_EQ(script->steps()[3].file, "/tmp/a.png");

    EXPECT_TRUE(script->take(1.49).empty());
    // A step is due at exactly its own time, and the two steps at 1.5 come together in file order.
    auto first = script->take(1.5);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].kind, Kind::KeyBack);
    // A late call catches up: the steps at 2 and 3.25 are both due by 3.5.
    auto late = script->take(3.5);
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].kind, Kind::KeyEnter);
    EXPECT_EQ(late[1].kind, Kind::Shot);
    EXPECT_FALSE(script->finished());
    EXPECT_EQ(script->take(4).at(0).kind, Kind::Close);
    auto focus = script->take(6);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].kind, Kind::FocusLost);
    EXPECT_EQ(focus[1].kind, Kind::FocusGained);
    auto keys = script->take(10);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].kind, Kind::KeyTab);
    EXPECT_EQ(keys[1].kind, Kind::Type);
    EXPECT_EQ(keys[1].text, "gc1008");
    EXPECT_TRUE(script->finished());
    EXPECT_TRUE(script->take(20).empty());
}

TEST(InputScript, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"soon click 1 2\n", "line 1"}, {"1 click 1\n", "line 1"},        {"1 click 1 2\n0.5 click 1 2\n", "line 2"},
        {"1 key space\n", "line 1"},    {"1 shot\n", "line 1"},           {"1 focus\n", "line 1"},
        {"1 type\n", "line 1"},         {"1 type two words\n", "line 1"}, {"1 jump\n", "line 1"},
        {"1 close now\n", "line 1"},    {"-1 close\n", "line 1"},         {"# ok\n\n2s close\n", "line 3"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(InputScript, LoadRefusesWhatIsNoScriptFileAndNamesIt) {
    testing_support::TempDir dir;
    // One byte over the limit. A line of '#' would otherwise be a valid comment, so only the size
    // can cause the refusal.
    std::ofstream(dir.path() + "huge.txt") << std::string(InputScript::kMaxBytes + 1, '#');
    std::ofstream(dir.path() + "ok.txt") << "0.5 key back\n";
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {dir.path() + "missing.txt", "no such file"},
        {dir.path(), "directory"},
        {"/dev/zero", "not a regular file"},
        {dir.path() + "huge.txt", "larger than"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::load(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(InputScript::load(dir.path() + "ok.txt", error)) << error;
}

}  // namespace
