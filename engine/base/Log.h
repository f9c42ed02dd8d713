// log: the engine's and the game's one diagnostic channel. Each call formats one line
// printf-style and writes it, with a newline, to stderr. A capture hook lets tests read the exact
// lines: while a hook is installed every line goes to it (without the newline) instead of stderr.
// Safe to call from any thread; lines never interleave.
#pragma once

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogHook = std::function<void(const std::string& line)>;
// Installs `hook` (an empty function restores stderr). Returns the previous hook.
LogHook setLogHook(LogHook hook);

}  // namespace engine
