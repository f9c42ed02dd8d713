/*
 * Derives the possible content folders from the program's folder by path arithmetic, then tests
 * them on disk in order and takes the first usable one.
 */
#include "desktop/ContentDir.h"

#include <SDL.h>

#include <filesystem>

std::vector<std::string> ContentDir::candidates(const std::string& programDir) {
    // For "/opt/game/bin/" the results are "/opt/game/share/orbling" and "/opt/game/assets"; the
    // ".." is resolved as text, without touching the disk.
    const std::filesystem::path up = std::filesystem::path(programDir) / "..";
    return {(up / "share" / "orbling").lexically_normal().string(), (up / "assets").lexically_normal().string()};
}

std::string ContentDir::find(const std::string& programDir) {
    if (programDir.empty()) return "";
    for (const std::string& dir : candidates(programDir)) {
        std::error_code error;
        if (std::filesystem::is_directory(dir, error) && !std::filesystem::is_empty(dir, error)) return dir;
    }
    return "";
}

std::string ContentDir::programDir() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string dir = base;
    SDL_free(base);
    return dir;
}
