#include "desktop/DesktopHost.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "desktop/LanguageMemory.h"
#include "engine/base/Log.h"

extern char** environ;

namespace {

constexpr const char* kOpener = "xdg-open";

// The program `name` on PATH, or "".
std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

}  // namespace

bool DesktopHost::canOpenFiles() { return !findOnPath(kOpener).empty(); }

void DesktopHost::openFile(const std::string& path) {
    const std::string opener = findOnPath(kOpener);
    if (opener.empty()) return;
    // The path goes to the opener as one argument, never through a shell.
    std::string program = opener, argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::log("DesktopHost: cannot start %s", opener.c_str());
        return;
    }
    // xdg-open hands the file to the desktop and returns; openers started before are reaped
    // here once they have finished, without waiting for them.
    openers_.push_back(child);
    std::erase_if(openers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string DesktopHost::playerName() {
    if (const passwd* user = getpwuid(getuid()); user && user->pw_name && *user->pw_name) return user->pw_name;
    if (const char* name = std::getenv("USER"); name && *name) return name;
    return "Player";
}

void DesktopHost::rememberLanguage(const std::string& text) { LanguageMemory::remember(text); }
