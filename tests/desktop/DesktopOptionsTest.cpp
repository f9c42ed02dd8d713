/*
 * Feeds argument lists to DesktopOptions::parse and checks both the options it fills in and the
 * result it returns. A good list sets the named fields and leaves the others at their defaults. A
 * bad one gives an error text naming the argument at fault and leaves the caller's options as they
 * were. Values may follow their option or be attached with '='.
 */
#include "desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DesktopOptions, NoArgumentsKeepTheDefaults) {
    DesktopOptions options;
    ASSERT_TRUE(DesktopOptions::parse({}, options).ok);
    EXPECT_FALSE(options.language.has_value());
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.frames.has_value());
    EXPECT_TRUE(options.dataDir.empty());
    // Width 0 stands for no size given.
    EXPECT_EQ(options.width, 0);
}

TEST(DesktopOptions, EveryOptionIsRead) {
    DesktopOptions options;
    auto result = DesktopOptions::parse(
        {"--lang", "1", "--data-dir", "/tmp/save", "--assets", "/opt/assets", "--headless", "--frames", "90",
         "--screenshot", "out.png", "--script", "steps.txt", "--size", "450x800", "--soak", "42", "--hours", "0.5"},
        options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(options.language, 1);
    EXPECT_EQ(options.dataDir, "/tmp/save");
    EXPECT_EQ(options.assetDir, "/opt/assets");
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 90);
    EXPECT_EQ(options.screenshot, "out.png");
    EXPECT_EQ(options.script, "steps.txt");
    EXPECT_EQ(options.width, 450);
    EXPECT_EQ(options.height, 800);
    EXPECT_EQ(options.soakSeed, 42u);
    // 0.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(options.soakHours, 0.5);
    EXPECT_FALSE(options.help);
}

TEST(DesktopOptions, BadArgumentsFailWithTheirNameAndChangeNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // The second column is the text the error must contain. It is usually the option given, but a
    // soak run without --headless has to name the option that is lacking. The long frame count
    // exceeds even 64 bits, so it tests overflow rather than syntax. A flag such as --headless
    // takes no attached value, and "--lang=" counts as an empty value, not as a missing option.
    const Case cases[] = {
        {{"--lang"}, "--lang"},
        {{"--lang", "3"}, "--lang"},
        {{"--lang", "-1"}, "--lang"},
        {{"--lang", "1x"}, "--lang"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--size", "450"}, "--size"},
        {{"--size", "0x800"}, "--size"},
        {{"--size", "450x"}, "--size"},
        {{"--data-dir"}, "--data-dir"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--headless", "--fullscreen"}, "--fullscreen"},
        {{"--headless=yes"}, "--headless"},
        {{"--lang="}, "--lang"},
        {{"--data-dir="}, "--data-dir"},
        {{"--size=450"}, "--size"},
        {{"-l=1"}, "-l=1"},
        {{"extra"}, "extra"},
        {{"--soak", "1"}, "--headless"},
        {{"--headless", "--soak", "-1"}, "--soak"},
        {{"--headless", "--soak", "1", "--hours", "0"}, "--hours"},
        {{"--headless", "--soak", "1", "--hours", "nan"}, "--hours"},
    };
    for (const Case& c : cases) {
        DesktopOptions options;
        // A value set beforehand shows that a failed parse does not reset the options to their
        // defaults either.
        options.dataDir = "kept";
        auto result = DesktopOptions::parse(c.args, options);
        EXPECT_FALSE(result.ok) << c.named;
        EXPECT_NE(result.error.find(c.named), std::string::npos) << result.error;
        EXPECT_EQ(options.dataDir, "kept");
        // Some rows start with a valid --headless before the bad argument; it must not be applied,
        // so parsing is all or nothing.
        EXPECT_FALSE(options.headless) << c.named;
    }
}

// --name=value reads as --name value; only the first '=' splits, so a path may hold more.
TEST(DesktopOptions, AttachedValuesReadAsSeparateOnes) {
    DesktopOptions options;
    auto result = DesktopOptions::parse({"--lang=1", "--data-dir=/tmp/a=b", "--frames=90", "--size=450x800",
                                         "--screenshot=out.png", "--fullscreen", "--verbose"},
                                        options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(options.language, 1);
    EXPECT_EQ(options.dataDir, "/tmp/a=b");
    EXPECT_EQ(options.frames, 90);
    EXPECT_EQ(options.width, 450);
    EXPECT_EQ(options.screenshot, "out.png");
    EXPECT_TRUE(options.fullscreen);
    EXPECT_TRUE(options.verbose);
}

TEST(DesktopOptions, HelpIsRecognised) {
    for (const char* flag : {"--help", "-h"}) {
        DesktopOptions options;
        // Help counts as a successful parse, so a caller has to look at the help field as well as
        // ok.
        ASSERT_TRUE(DesktopOptions::parse({flag}, options).ok);
        EXPECT_TRUE(options.help);
    }
}

}  // namespace
