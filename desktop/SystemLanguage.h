// SystemLanguage: which of the game's three interface languages (0 Traditional Chinese,
// 1 Simplified Chinese, 2 English) the machine's locale asks for. A locale name is read the POSIX
// way ("zh_TW.UTF-8", "zh_Hant_HK@euro") or the BCP 47 way ("zh-Hant-TW"), case-insensitively:
// Chinese written in the traditional script or used in Taiwan, Hong Kong or Macao is 0, any other
// Chinese is 1, everything else (including "C", "POSIX" and no locale at all) is 2.
#pragma once

#include <string>

class SystemLanguage {
public:
    static constexpr int kTraditionalChinese = 0;
    static constexpr int kSimplifiedChinese = 1;
    static constexpr int kEnglish = 2;

    static int fromLocale(const std::string& locale);
    // The locale that names the language of messages: LC_ALL, else LC_MESSAGES, else LANG (the
    // first one set and not empty), or "" when none is.
    static std::string environmentLocale();
    static int detect() { return fromLocale(environmentLocale()); }
};
