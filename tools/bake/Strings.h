// Strings: every text the pictures carry, one key per string, in the three interface languages
// (0 Traditional Chinese "tw", 1 Simplified Chinese "cn", 2 English "en").
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bake {

constexpr int kLanguageCount = 3;
// The suffix of a language's atlas names: "", "_cn", "_eng".
const char* atlasSuffix(int language);

class Strings {
public:
    // Reads every *.json file of `dir`: objects of key -> {"tw": ..., "cn": ..., "en": ...}.
    // A key without all three languages, or a key given twice, is a bake error.
    void load(const std::string& dir);
    const std::string& get(const std::string& key, int language) const;
    bool has(const std::string& key) const { return table_.count(key) != 0; }
    size_t size() const { return table_.size(); }
    // Keys no picture has asked for: dead text, or a key misspelt in a recipe.
    std::vector<std::string> unused() const;

private:
    std::map<std::string, std::array<std::string, kLanguageCount>> table_;
    mutable std::set<std::string> used_;
};

}  // namespace bake
