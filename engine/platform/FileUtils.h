// FileUtils: where files come from and go to. Assets are looked up through an ordered list of
// search paths (the first directory holding the relative name wins); absolute names are used as
// they are. The writable directory (save file, screenshot) is a setting of the host program, which
// names its own data folder (defaultWritablePath gives the usual per-user place for one); it is
// made absolute when it is set, so a later change of the working directory cannot move it, and
// until it is set it is the working directory. Files in it (saves) are read with `readFile`,
// which takes the path as it is and never looks through the asset search paths.
// `writeFileAtomically` never leaves a half written file: it writes a temporary file in the same
// directory, flushes and syncs it, renames it over the target and syncs the directory; on any
// failure the old file is left as it was. A process killed in between leaves the temporary file,
// which `removeStaleTemporaries` clears away. A write listener, when set, hears of every file
// `writeFileAtomically` has replaced (the browser host copies the writable directory to the
// browser's storage then).
#pragma once

#include <cstddef>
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

    // The writable directory, absolute and always ending in '/'. Setting it creates it when
    // missing.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const;

    enum class ReadStatus {
        Ok,
        Missing,  // nothing exists at the path
        Failed,   // something is there but cannot be used: no regular file, unreadable, too large
    };
    static constexpr std::size_t kMaxReadBytes = 16u << 20;
    // Reads the file at `path` itself (absolute, or relative to the working directory).
    // `content` is left empty unless the read succeeds; `problem` gets a short reason on failure.
    ReadStatus readFile(const std::string& path, std::string& content, std::string* problem = nullptr,
                        std::size_t maxBytes = kMaxReadBytes) const;

    // Replaces `path` (an absolute path, or one relative to the working directory) with `content`.
    bool writeFileAtomically(const std::string& path, const std::string& content) const;
    // Called with the path after each successful writeFileAtomically; null for none.
    void setWriteListener(std::function<void(const std::string& path)> listener) {
        writeListener_ = std::move(listener);
    }
    // Deletes the temporary files that interrupted writes of `path` left beside it; returns how
    // many. Only for a moment when nothing is writing `path`, such as start-up.
    int removeStaleTemporaries(const std::string& path) const;

    static bool createDirectories(const std::string& path);
    // Whether `dir` is a directory in which a file can be created (tried, then removed);
    // `problem` gets the reason when not.
    static bool canWriteIn(const std::string& dir, std::string* problem = nullptr);
    // The per-user data directory named `folderName`: under $XDG_DATA_HOME (when absolute), else
    // under ~/.local/share, else `folderName`-data in the working directory. Always ends in '/'.
    static std::string defaultWritablePath(const std::string& folderName);
    // A per-user base directory as the XDG rules name it: the value of `xdgVariable` when it is
    // an absolute path, else $HOME/`underHome` when HOME is absolute, else "". A relative value
    // counts as unset. Ends in '/' when not empty.
    static std::string userBaseDirectory(const char* xdgVariable, const char* underHome);

private:
    FileUtils();

    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
    std::function<void(const std::string&)> writeListener_;
};

}  // namespace engine
