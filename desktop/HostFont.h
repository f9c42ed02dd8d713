// HostFont: the TrueType font the host's dialogs are drawn in, asked of fontconfig as any desktop
// program asks it: the system's sans-serif font for Traditional Chinese, which also carries Latin
// letters, else for Simplified Chinese, else the plain sans-serif font. A font is only taken when
// it has glyphs for the texts' scripts; fontconfig's own packages depend on a Latin font, so a
// system with fontconfig always answers one of these.
#pragma once

#include <string>

class HostFont {
public:
    // The font file's path, or "" (with a log line) when fontconfig knows no usable font.
    static std::string find();
};
