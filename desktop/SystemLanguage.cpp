/*
 * Maps a locale name to one of three language numbers. environmentLocale picks the name, and
 * fromLocale normalises it and walks a prefix table in order, with English for whatever matches no
 * row.
 */
#include "desktop/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace {

// Locale prefixes, first match wins; a prefix matches whole subtags only ("zh" is not "zhx").
struct LocaleLanguage {
    const char* prefix;
    int language;
};
// Script rows come before region rows and plain "zh" last, so "zh-Hans-HK" is Simplified despite
// its region, and "zh_SG" falls through to the last row.
constexpr LocaleLanguage kLocaleLanguages[] = {
    {"zh_hant", SystemLanguage::kTraditionalChinese}, {"zh_hans", SystemLanguage::kSimplifiedChinese},
    {"zh_tw", SystemLanguage::kTraditionalChinese},   {"zh_hk", SystemLanguage::kTraditionalChinese},
    {"zh_mo", SystemLanguage::kTraditionalChinese},   {"zh", SystemLanguage::kSimplifiedChinese},
};

// Lower case, '-' as '_', without the ".codeset" and "@modifier" parts.
std::string normalised(const std::string& locale) {
    std::string out;
    for (char c : locale) {
        if (c == '.' || c == '@') break;
        // tolower needs an unsigned value; a negative char would be undefined.
        out += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

int SystemLanguage::fromLocale(const std::string& locale) {
    const std::string name = normalised(locale);
    for (const LocaleLanguage& row : kLocaleLanguages) {
        const std::string prefix = row.prefix;
        // "zhx" starts with "zh" but goes on with neither an end nor '_', so it becomes English.
        if (name.compare(0, prefix.size(), prefix) == 0 && (name.size() == prefix.size() || name[prefix.size()] == '_'))
            return row.language;
    }
    return kEnglish;
}

std::string SystemLanguage::environmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "";
}
