// TempDir: a fresh temporary directory removed with everything in it when the test ends. It is
// made in the system's temporary directory, or under `base` when one is given.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class TempDir {
public:
    explicit TempDir(const std::string& base = "") {
        std::filesystem::path root =
            base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
        std::string pattern = (root / "orbling-test-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path_ = ::mkdtemp(name.data());
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Always ends in '/'.
    std::string path() const { return path_ + "/"; }

private:
    std::string path_;
};

}  // namespace testing_support
