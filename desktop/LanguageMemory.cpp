#include "desktop/LanguageMemory.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

std::optional<int> parse(const std::string& text) {
    if (text == "0" || text == "1" || text == "2") return text[0] - '0';
    return std::nullopt;
}

std::string filePath() { return engine::FileUtils::getInstance().getWritablePath() + LanguageMemory::kFileName; }

}  // namespace

std::optional<int> LanguageMemory::recall() {
    const std::string path = filePath();
    std::string text;
    // Read from the writable directory itself, never through the asset search paths.
    engine::FileUtils::ReadStatus status = engine::FileUtils::getInstance().readFile(path, text, nullptr, 64);
    if (status == engine::FileUtils::ReadStatus::Missing) return std::nullopt;
    const bool ok = status == engine::FileUtils::ReadStatus::Ok;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    std::optional<int> language = ok ? parse(text) : std::nullopt;
    if (!language) engine::log("LanguageMemory: %s holds no language (0, 1 or 2); the locale decides", path.c_str());
    return language;
}

bool LanguageMemory::remember(const std::string& text) {
    if (!parse(text)) {
        engine::log("LanguageMemory: \"%s\" is no language; the remembered one is kept", text.c_str());
        return false;
    }
    return engine::FileUtils::getInstance().writeFileAtomically(filePath(), text);
}
