/*
 * Finds files by name along an ordered list of directories, reads them whole within a size bound,
 * and replaces files so that a reader sees either the old content or the new. Lookups go through
 * fullPathForFilename, while readFile takes its path as given and tells a missing file from an
 * unreadable one. A write fills a temporary file beside the target, flushes it and renames it
 * over; the clean-up of leftovers relies on the same naming pattern. The remaining functions
 * settle where the program can write.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool isAbsolute(const std::string& name) { return !name.empty() && name[0] == '/'; }

bool regularFileExists(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts, while directories and
    // devices do not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool writeAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // Interrupted by a signal before anything was written, so the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked: if 60 of 100 go out, the next pass sends the
        // other 40.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The temporary file beside `path` that writeFileAtomically uses: "." + name + "." + six
// characters of mkstemp's.
std::string temporaryPattern(const std::string& path) {
    std::filesystem::path target(path);
    // The temporary must share the target's directory, because a rename is atomic only within one
    // file system. For /data/save.json this gives /data/.save.json.XXXXXX.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    return dir + "/." + target.filename().string() + ".XXXXXX";
}

void syncDirectory(const std::string& dir) {
    // Syncing the directory makes the rename itself survive a power loss. It is best effort: the
    // new file is already in place, so a failure is not reported.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() = default;

void FileUtils::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }

void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(path); }

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolute(filename)) return regularFileExists(filename) ? filename : "";
    // The first directory that has the file wins, so the order of the search paths is their
    // priority.
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir.empty() || dir.back() == '/' ? dir + filename : dir + "/" + filename;
        if (regularFileExists(candidate)) return candidate;
    }
    // The working directory is a fallback only when no search path is set at all.
    if (searchPaths_.empty() && regularFileExists(filename)) return filename;
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::string FileUtils::getStringFromFile(const std::string& filename, bool* ok) const {
    std::vector<unsigned char> bytes = getDataFromFile(filename, ok);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename, bool* ok) const {
    // Set to false first so that each early return reports failure; this is how a caller tells an
    // empty file from one that could not be read.
    if (ok) *ok = false;
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    std::string content;
    if (readFile(path, content) != ReadStatus::Ok) return {};
    if (ok) *ok = true;
    return std::vector<unsigned char>(content.begin(), content.end());
}

namespace {

// `path` made absolute against the working directory, without "." and ".." steps, ending in '/'.
std::string absoluteDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path.empty() ? "." : path, error);
    if (error) absolute = path;
    // Normalising works on the text alone and does not resolve symbolic links. With /srv/app as
    // working directory, x/../save becomes /srv/app/save/ once the slash is added.
    std::string text = absolute.lexically_normal().string();
    return text.empty() || text.back() == '/' ? text : text + "/";
}

}  // namespace

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = absoluteDirectory(path);
    if (!createDirectories(writablePath_)) {
        log("FileUtils: cannot create writable directory %s: %s", writablePath_.c_str(), std::strerror(errno));
    }
}

const std::string& FileUtils::getWritablePath() const {
    // Fixed at the first call, so a later change of working directory does not move it.
    if (writablePath_.empty()) writablePath_ = absoluteDirectory(".");
    return writablePath_;
}

FileUtils::ReadStatus FileUtils::readFile(const std::string& path, std::string& content, std::string* problem,
                                          std::size_t maxBytes) const {
    content.clear();
    auto fail = [&](const std::string& why) {
        if (problem) *problem = why;
        return ReadStatus::Failed;
    };
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer; the type check
    // below then turns the pipe away.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            if (problem) *problem = "no such file";
            return ReadStatus::Missing;
        }
        return fail(std::strerror(errno));
    }
    struct stat info {};
    // The open descriptor is examined, not the path, so the file checked is the one that is read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        // The message is copied before close, which may change errno.
        std::string why = std::strerror(errno);
        ::close(fd);
        return fail(why);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file");
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return fail("it is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            std::string why = std::strerror(errno);
            ::close(fd);
            return fail(why);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Checked again because a file can grow after fstat or report a size smaller than what it
        // yields. The bound is inclusive: with a limit of 10, 10 bytes pass and 11 fail.
        if (bytes.size() > maxBytes) {
            ::close(fd);
            return fail("it is larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    content = std::move(bytes);
    return ReadStatus::Ok;
}

std::string FileUtils::defaultWritablePath(const std::string& folderName) {
    const std::string base = userBaseDirectory("XDG_DATA_HOME", ".local/share");
    if (!base.empty()) return base + folderName + "/";
    return "./" + folderName + "-data/";
}

std::string FileUtils::userBaseDirectory(const char* xdgVariable, const char* underHome) {
    // An unset, empty or relative value is passed over, so the result does not depend on the
    // working directory.
    auto absolute = [](const char* value) { return value && value[0] == '/'; };
    auto directory = [](const std::filesystem::path& path) {
        std::string text = path.lexically_normal().string();
        return text.back() == '/' ? text : text + "/";
    };
    const char* xdg = std::getenv(xdgVariable);
    if (absolute(xdg)) return directory(xdg);
    const char* home = std::getenv("HOME");
    if (absolute(home)) return directory(std::filesystem::path(home) / underHome);
    return "";
}

bool FileUtils::canWriteIn(const std::string& dir, std::string* problem) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        if (problem) *problem = std::filesystem::exists(dir, error) ? "it is not a directory" : "it does not exist";
        return false;
    }
    std::string probe = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + ".probe.XXXXXX";
    // mkstemp writes the chosen name into its argument, so it needs a modifiable buffer ending in
    // a zero byte.
    std::vector<char> name(probe.begin(), probe.end());
    name.push_back('\0');
    // Creating a real file also finds a read-only file system, which permission bits alone would
    // not show.
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        if (problem) *problem = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(name.data());
    return true;
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The directory itself is tested because create_directories also returns false when it already
    // existed.
    return std::filesystem::is_directory(path, error);
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& content) const {
    std::filesystem::path target(path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string temp = temporaryPattern(path);
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');

    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        log("FileUtils: cannot create a temporary file beside %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an empty or partial file.
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // close stands first so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(name.data(), path.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        log("FileUtils: writing %s failed: %s", path.c_str(), std::strerror(savedErrno));
        ::unlink(name.data());
        return false;
    }
    syncDirectory(dir);
    // The listener hears only of completed writes, after the new content can be read under the
    // path.
    if (writeListener_) writeListener_(path);
    return true;
}

// A write in progress uses the same kind of name, so this must not run while the same path is
// being written.
int FileUtils::removeStaleTemporaries(const std::string& path) const {
    const std::filesystem::path pattern(temporaryPattern(path));
    const std::string prefix = pattern.filename().string().substr(0, pattern.filename().string().size() - 6);
    std::error_code error;
    std::filesystem::directory_iterator entries(pattern.parent_path(), error);
    if (error) return 0;
    int removed = 0;
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // The exact length keeps other files' temporaries apart: for save.json the prefix has 11
        // characters and a match 17, so .save.json.bak.aB3xYz is left alone.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!entry.is_regular_file(error)) continue;
        if (std::filesystem::remove(entry.path(), error)) ++removed;
    }
    if (removed > 0)
        log("FileUtils: removed %d temporary files left by interrupted writes of %s", removed, path.c_str());
    return removed;
}

}  // namespace engine
