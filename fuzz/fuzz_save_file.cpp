// Fuzzes the save-file reader: the input is the file's bytes. Whatever the file holds, loading
// must neither crash nor hang, and the state it yields must survive its own save: saving, loading
// that save and saving again writes the very same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingHostLink.h"
#include "fuzz/FuzzSupport.h"
#include "game/user/DamagedSaves.h"
#include "game/user/UserDataMgr.h"

namespace {

// Some fixed afternoon, so that day rollovers come out the same on every run.
constexpr std::time_t kNow = 1766500000;

std::string loadAndSave() {
    UserDataMgr::GetInstance()->save();
    UserDataMgr::DestroyInstance();
    return fuzz_support::readFile(UserDataMgr::GetSaveFilePath());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::FileUtils::getInstance().setWritablePath(fuzz_support::scratchDir("save"));
    engine::Clock::setFake(kNow);
    engine::setLogHook([](const std::string&) {});
    static engine::RecordingHostLink host;
    engine::HostLink::setCurrent(&host);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = UserDataMgr::GetSaveFilePath();
    fuzz_support::writeFile(path, data, size);
    std::string first = loadAndSave();
    std::string second = loadAndSave();
    if (first != second) {
        std::fprintf(stderr, "a loaded state does not survive its own save:\n%s\n%s\n", first.c_str(), second.c_str());
        std::abort();
    }
    for (const std::string& kept : DamagedSaves::list(path)) std::filesystem::remove(kept);
    return 0;
}
