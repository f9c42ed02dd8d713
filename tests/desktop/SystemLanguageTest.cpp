/*
 * Checks how a locale name becomes one of three interface languages, and which environment
 * variable supplies that name. Chinese gives 0 or 1, depending on script and region; other names,
 * empty ones included, give 2.
 */
#include "desktop/SystemLanguage.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScopedEnv.h"

namespace {

using testing_support::ScopedEnv;

TEST(SystemLanguage, LocaleNamesGiveTheInterfaceLanguage) {
    struct Case {
        const char* locale;
        int language;
    };
    // A script outranks the region: zh-Hans-HK gives 1 although zh_HK alone gives 0. Parts must
    // match whole, so zh_TWN is plain zh and zhx_TW is no Chinese at all.
    const Case cases[] = {
        {"zh_TW.UTF-8", 0},
        {"zh_HK", 0},
        {"zh_MO.Big5", 0},
        {"zh_Hant", 0},
        {"zh-Hant-TW", 0},
        {"ZH_tw", 0},
        {"zh_Hant_HK@euro", 0},
        {"zh_CN.UTF-8", 1},
        {"zh_SG", 1},
        {"zh", 1},
        {"zh-Hans-HK", 1},
        {"zh_Hans", 1},
        {"en_US.UTF-8", 2},
        {"fr_FR", 2},
        {"C", 2},
        {"POSIX", 2},
        {"", 2},
        {"zhx_TW", 2},
        {"zh_TWN", 1},
        {"ja_JP.UTF-8", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemLanguage::fromLocale(c.locale), c.language) << c.locale;
}

TEST(SystemLanguage, MessagesLocaleComesFromTheFirstVariableSet) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    // An empty variable is passed over, so two empty ones leave zh_HK from LANG.
    const Case cases[] = {
        {"zh_TW.UTF-8", "en_US", "zh_CN", "zh_TW.UTF-8"},
        {nullptr, "zh_CN.UTF-8", "en_US", "zh_CN.UTF-8"},
        {"", "", "zh_HK", "zh_HK"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(SystemLanguage::environmentLocale(), c.expected);
    }
}

}  // namespace
