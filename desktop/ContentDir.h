// ContentDir: where `orbling` finds the game's baked content when --assets does not say. The
// place is found relative to the program's own folder, never compiled in, so an installed tree
// (bin/orbling beside share/orbling) and a build tree (desktop/orbling beside assets/) both work
// wherever they are moved.
#pragma once

#include <string>
#include <vector>

class ContentDir {
public:
    // The folders tried for a program in `programDir`, in order: the installed layout, then the
    // build tree's.
    static std::vector<std::string> candidates(const std::string& programDir);
    // The first candidate that holds content (a non-empty folder), or "" when none does.
    static std::string find(const std::string& programDir);
    // The folder of the running program ("" when the system cannot tell).
    static std::string programDir();
};
