/*
 * Stores one language digit in a per-user file and reads it back at the next start. recall tries
 * the current place first and falls back to the old one, moving what it finds there; remember
 * checks the digit before it writes. Both write through writeTo, which makes the folder first and
 * replaces the file atomically.
 */
#include "desktop/LanguageMemory.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

std::optional<int> parse(const std::string& text) {
    // The whole text must match, so "02" or "1x" is no language.
    if (text == "0" || text == "1" || text == "2") return text[0] - '0';
    return std::nullopt;
}

// Nothing for a missing file; a file that holds no language is reported and also counts as none.
std::optional<int> readFrom(const std::string& path, bool& exists) {
    std::string text;
    // Read from the file itself, never through the asset search paths.
    engine::FileUtils::ReadStatus status = engine::FileUtils::getInstance().readFile(path, text, nullptr, 64);
    exists = status != engine::FileUtils::ReadStatus::Missing;
    if (!exists) return std::nullopt;
    // A file that is there but failed to read still sets exists, so the caller can tell it from a
    // missing one.
    const bool ok = status == engine::FileUtils::ReadStatus::Ok;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    std::optional<int> language = ok ? parse(text) : std::nullopt;
    if (!language) engine::log("LanguageMemory: %s holds no language (0, 1 or 2); the locale decides", path.c_str());
    return language;
}

bool writeTo(const std::string& path, const std::string& text) {
    if (path.empty()) {
        engine::log("LanguageMemory: no home directory to keep the language in");
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    return files.createDirectories(std::filesystem::path(path).parent_path().string()) &&
           files.writeFileAtomically(path, text);
}

}  // namespace

std::string LanguageMemory::filePath() {
    const std::string base = engine::FileUtils::userBaseDirectory("XDG_CONFIG_HOME", ".config");
    return base.empty() ? "" : base + "orbling/" + kFileName;
}

std::optional<int> LanguageMemory::recall() {
    const std::string path = filePath();
    bool exists = false;
    if (!path.empty()) {
        std::optional<int> language = readFrom(path, exists);
        // A file here settles the matter even when it holds no language; the old place is then not
        // consulted.
        if (exists) return language;
    }
    // The place earlier versions used: read once, then moved.
    const std::string old = engine::FileUtils::getInstance().getWritablePath() + kFileName;
    std::optional<int> language = readFrom(old, exists);
    // The old file goes only after the new one is written, so a failed write leaves the choice to
    // be found next time.
    if (language && writeTo(path, std::to_string(*language))) {
        std::error_code error;
        // The error_code form does not throw; a leftover old file is not read again while the new
        // one exists.
        std::filesystem::remove(old, error);
        engine::logInfo("LanguageMemory: moved %s to %s", old.c_str(), path.c_str());
    }
    return language;
}

bool LanguageMemory::remember(const std::string& text) {
    if (!parse(text)) {
        engine::log("LanguageMemory: \"%s\" is no language; the remembered one is kept", text.c_str());
        return false;
    }
    return writeTo(filePath(), text);
}
