// Fuzzes the save-file reader: the input is the file's bytes. Whatever the file holds, loading
// must neither crash nor hang, and the state it yields must survive its own save: saving, loading
// that save and saving again writes the very same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingHostLink.h"
#include "game/user/UserDataMgr.h"

namespace {

// Some fixed afternoon, so that day rollovers come out the same on every run.
constexpr std::time_t kNow = 1766500000;

std::string makeWritableDir() {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/orbling-fuzz-save-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern + "/";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string loadAndSave() {
    UserDataMgr::GetInstance()->save();
    UserDataMgr::DestroyInstance();
    return readFile(UserDataMgr::GetSaveFilePath());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::string dir = makeWritableDir();
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    });
    engine::FileUtils::getInstance().setWritablePath(dir);
    engine::Clock::setFake(kNow);
    engine::setLogHook([](const std::string&) {});
    static engine::RecordingHostLink host;
    engine::HostLink::setCurrent(&host);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = UserDataMgr::GetSaveFilePath();
    writeFile(path, data, size);
    std::string first = loadAndSave();
    std::string second = loadAndSave();
    if (first != second) {
        std::fprintf(stderr, "a loaded state does not survive its own save:\n%s\n%s\n", first.c_str(), second.c_str());
        std::abort();
    }
    std::filesystem::remove(path + ".bad");
    return 0;
}
