/*
 * Writes the text of an unreadable save to a new file beside it, then removes surplus older
 * copies. keep() takes a free name built from the clock and uses list() to find the other copies
 * of the same save. The stamp has a fixed width and runs from year to second, so sorting names
 * also sorts copies from different seconds by time.
 */
#include "game/user/DamagedSaves.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

std::string stampNow() {
    std::time_t now = static_cast<std::time_t>(engine::Clock::now());
    std::tm utc{};
    if (gmtime_r(&now, &utc) == nullptr) return "unknown";
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

std::vector<std::string> DamagedSaves::list(const std::string& savePath) {
    const std::filesystem::path save(savePath);
    const std::string prefix = save.filename().string() + ".bad-";
    std::vector<std::string> kept;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(save.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(error))
            kept.push_back(entry.path().string());
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

std::string DamagedSaves::keep(const std::string& savePath, const std::string& content) {
    const std::string base = savePath + ".bad-" + stampNow();
    std::string path = base;
    std::error_code error;
    // exists() reports false on an error, which also ends this search.
    for (int n = 2; std::filesystem::exists(path, error); ++n) path = base + "-" + std::to_string(n);
    if (!engine::FileUtils::getInstance().writeFileAtomically(path, content)) return "";

    std::vector<std::string> kept = list(savePath);
    kept.erase(std::remove(kept.begin(), kept.end(), path), kept.end());
    // The new file is already out of the list, so four older ones may stay: with five, i = 0
    // passes (5 < 6) and i = 1 stops.
    for (std::size_t i = 0; i + kKept < kept.size() + 1; ++i) {
        if (std::filesystem::remove(kept[i], error))
            engine::log("userData: dropped the oldest kept damaged save %s", kept[i].c_str());
    }
    return path;
}
