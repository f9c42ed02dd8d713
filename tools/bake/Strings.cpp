/*
 * Holds the interface texts and hands them out by key and language. Loading fills one table from a
 * directory of JSON files and refuses gaps and duplicates, so a lookup never meets a
 * half-translated key. Each lookup also notes its key, and the list of unused keys is the table
 * minus those notes, so it is meaningful only after the pictures have been painted.
 */
#include "tools/bake/Strings.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "tools/bake/Json.h"

namespace bake {

// language must be 0, 1 or 2; it indexes the array directly.
const char* atlasSuffix(int language) {
    static const char* const suffixes[kLanguageCount] = {"", "_cn", "_eng"};
    return suffixes[language];
}

void Strings::load(const std::string& dir) {
    static const char* const codes[kLanguageCount] = {"tw", "cn", "en"};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps error reports the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        rapidjson::Document document = loadJson(file.string());
        if (!document.IsObject()) throw std::runtime_error(file.string() + ": not an object");
        for (const auto& item : document.GetObject()) {
            std::string key = item.name.GetString();
            // The table spans all files, so a key repeated in another file is caught too.
            if (table_.count(key)) throw std::runtime_error(file.string() + ": key \"" + key + "\" given twice");
            std::array<std::string, kLanguageCount> texts;
            for (int language = 0; language < kLanguageCount; ++language) {
                texts[language] = bake::text(item.value, codes[language]);
                if (texts[language].empty())
                    throw std::runtime_error(file.string() + ": key \"" + key + "\" lacks \"" + codes[language] + "\"");
            }
            table_[key] = texts;
        }
    }
}

const std::string& Strings::get(const std::string& key, int language) const {
    auto found = table_.find(key);
    if (found == table_.end()) throw std::runtime_error("no text for key \"" + key + "\"");
    used_.insert(key);
    return found->second[language];
}

std::vector<std::string> Strings::unused() const {
    std::vector<std::string> keys;
    for (const auto& [key, texts] : table_)
        if (!used_.count(key)) keys.push_back(key);
    return keys;
}

}  // namespace bake
