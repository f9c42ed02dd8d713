// FileUtils: where files come from and go to. Assets are looked up through an ordered list of
// search paths (the first directory holding the relative name wins); absolute names are used as
// they are. The writable directory (save file, screenshot) is a setting: the desktop default is
// $XDG_DATA_HOME/orbling, else ~/.local/share/orbling. `writeFileAtomically` never leaves a half
// written file: it writes a temporary file in the same directory, flushes and syncs it, renames
// it over the target and syncs the directory; on any failure the old file is left as it was.
// A write listener, when set, hears of every file `writeFileAtomically` has replaced (the
// browser host copies the writable directory to the browser's storage then).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The path of the first existing match, or "" when no search path holds the file.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Whole-file reads; an unreadable file yields an empty result and `ok` false.
    std::string getStringFromFile(const std::string& filename, bool* ok = nullptr) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename, bool* ok = nullptr) const;

    // The writable directory, always ending in '/'. Setting it creates it when missing.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const;

    // Replaces `path` (an absolute path, or one relative to the working directory) with `content`.
    bool writeFileAtomically(const std::string& path, const std::string& content) const;
    // Called with the path after each successful writeFileAtomically; null for none.
    void setWriteListener(std::function<void(const std::string& path)> listener) { writeListener_ = std::move(listener); }

    static bool createDirectories(const std::string& path);
    static std::string defaultWritablePath();

private:
    FileUtils();

    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
    std::function<void(const std::string&)> writeListener_;
};

}  // namespace engine
