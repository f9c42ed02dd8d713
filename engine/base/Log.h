// log: the engine's and the game's one diagnostic channel. Each call formats one line
// printf-style and writes it, with a newline, to stderr. Lines have a level: log() reports a
// problem (a warning or an error: bad data, a missing file or device), logInfo() what the program
// is doing. stderr shows the lines at or above the threshold, by default problems only. A capture
// hook lets tests read the exact lines: while a hook is installed every line, whatever its level,
// goes to it (without the newline) instead of stderr.
// Safe to call from any thread; lines never interleave.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Problem, Info };

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The most detailed level stderr shows (default: LogLevel::Problem).
void setLogLevel(LogLevel level);

using LogHook = std::function<void(const std::string& line)>;
// Installs `hook` (an empty function restores stderr). Returns the previous hook.
LogHook setLogHook(LogHook hook);

}  // namespace engine
