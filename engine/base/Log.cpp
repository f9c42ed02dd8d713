/*
 * Formats a printf-style line and hands it to the installed hook or, if its level passes the
 * threshold, to stderr. Both public loggers only wrap their arguments and go through write, which
 * formats before it takes the mutex, so the lock covers just the hook and the output.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
LogHook& currentHook() {
    static LogHook hook;
    return hook;
}

// Lines may come from worker threads (the sound preloader); one line is written at a time.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

std::atomic<LogLevel> shownLevel{LogLevel::Problem};

void write(LogLevel level, const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up the list it reads, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<std::size_t>(length));
    }

    std::lock_guard<std::mutex> lock(logMutex());
    if (currentHook()) {
        // Runs with the mutex held, so a hook must not log or call setLogHook itself.
        currentHook()(line);
    } else if (level <= shownLevel.load()) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Problem, format, args);
    va_end(args);
}

void logInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Info, format, args);
    va_end(args);
}

void setLogLevel(LogLevel level) { shownLevel.store(level); }

LogHook setLogHook(LogHook hook) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

}  // namespace engine
