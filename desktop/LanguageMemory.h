// LanguageMemory: the interface language the player last chose in the game's language scene,
// kept by the desktop host between runs, as the phone's host keeps it. It is a setting, so it
// lives in the per-user configuration directory: the file "language" (one decimal digit) in
// $XDG_CONFIG_HOME/orbling, else ~/.config/orbling, apart from the save file, so the save file
// stays exactly as the game writes it. Earlier versions kept it in the writable directory beside
// the save file; such a file is read once, moved to the configuration directory and removed.
// At start the host reports the remembered language unless the command line names one; without
// a remembered choice the system locale decides.
#pragma once

#include <optional>
#include <string>

class LanguageMemory {
public:
    static constexpr const char* kFileName = "language";

    // The file the language is kept in ("" when there is no home to keep it in).
    static std::string filePath();
    // The remembered language (0, 1 or 2), or nothing when none has been chosen yet. A file that
    // holds anything else is reported in one log line and counts as none.
    static std::optional<int> recall();
    // Keeps the language the game reported (its decimal text) for the next start, written
    // atomically. A text other than "0", "1" or "2" is refused with a log line and the
    // remembered language stays as it was.
    static bool remember(const std::string& text);
};
