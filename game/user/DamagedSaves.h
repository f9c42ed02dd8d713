// DamagedSaves: copies of save files that could not be read as a save, kept beside the save so
// that the progress in them can still be recovered by hand. Each one gets its own name, the save's
// name with ".bad-" and the clock's UTC time ("_0.bad-20261225T130543Z", then "-2", "-3" for more
// in one second), so one damaged save never replaces another; at most kKept are kept, and the
// oldest by name go first (never the one just written).
#pragma once

#include <string>
#include <vector>

class DamagedSaves {
public:
    static constexpr int kKept = 5;

    // Writes `content` beside `savePath`; returns the path written, or "" when it could not be.
    static std::string keep(const std::string& savePath, const std::string& content);
    // The kept copies of `savePath`, oldest first.
    static std::vector<std::string> list(const std::string& savePath);
};
