#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool isAbsolute(const std::string& name) { return !name.empty() && name[0] == '/'; }

bool regularFileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool writeAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

void syncDirectory(const std::string& dir) {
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
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir.empty() || dir.back() == '/' ? dir + filename : dir + "/" + filename;
        if (regularFileExists(candidate)) return candidate;
    }
    if (searchPaths_.empty() && regularFileExists(filename)) return filename;
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename, bool* ok) const {
    std::vector<unsigned char> bytes = getDataFromFile(filename, ok);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename, bool* ok) const {
    if (ok) *ok = false;
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {};
    if (ok) *ok = true;
    return bytes;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = path.empty() || path.back() == '/' ? path : path + "/";
    if (!writablePath_.empty() && !createDirectories(writablePath_)) {
        log("FileUtils: cannot create writable directory %s: %s", writablePath_.c_str(), std::strerror(errno));
    }
}

const std::string& FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
        createDirectories(writablePath_);
    }
    return writablePath_;
}

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/orbling/";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/orbling/";
    return "./orbling-data/";
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& content) const {
    std::filesystem::path target(path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string temp = dir + "/." + target.filename().string() + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');

    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        log("FileUtils: cannot create a temporary file beside %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    int savedErrno = errno;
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
    if (writeListener_) writeListener_(path);
    return true;
}

}  // namespace engine
