// LanguageMemory: the interface language the player last chose in the game's language scene,
// kept by the desktop host between runs, as the phone's host keeps it. It lives in its own file
// "language" in the writable directory (one decimal digit), beside the save file and apart from
// it, so the save file stays exactly as the game writes it. At start the host reports the
// remembered language unless the command line names one; without a remembered choice the system
// locale decides.
#pragma once

#include <optional>
#include <string>

class LanguageMemory {
public:
    static constexpr const char* kFileName = "language";

    // The remembered language (0, 1 or 2), or nothing when none has been chosen yet. A file that
    // holds anything else is reported in one log line and counts as none.
    static std::optional<int> recall();
    // Keeps the language the game reported (its decimal text) for the next start, written
    // atomically. A text other than "0", "1" or "2" is refused with a log line and the
    // remembered language stays as it was.
    static bool remember(const std::string& text);
};
