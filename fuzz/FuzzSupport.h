// FuzzSupport: what the fuzz targets share. A scratch directory of their own for files (in
// memory-backed /dev/shm when there is one) that is removed when the process ends, whole-file
// reads and writes, and, for the targets that build nodes, the baked content on the search path
// (ORBLING_ASSETS overrides the build's directory) with the game's atlases and a running scene.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace fuzz_support {

// The scratch directory, ending in '/'; made on the first call, named after `purpose`.
inline const std::string& scratchDir(const char* purpose) {
    static const std::string dir = [purpose] {
        std::string base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/orbling-fuzz-" + purpose + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern + "/";
    }();
    // Registered after the directory's name exists, so the name outlives the clean-up.
    static const bool cleanup = std::atexit([] {
                                    std::error_code error;
                                    std::filesystem::remove_all(dir, error);
                                }) == 0;
    (void)cleanup;
    return dir;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The baked content as the only search path.
inline void useBakedContent() {
    const char* assets = std::getenv("ORBLING_ASSETS");
    engine::FileUtils::getInstance().setSearchPaths({assets && *assets ? assets : ORBLING_ASSET_DIR});
}

// The baked content, the design size, the game's atlases and an empty running scene.
inline void startContentScene() {
    useBakedContent();
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
    for (const char* atlas : {"image/character.plist", "image/shared.plist", "image/loading.plist"})
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
    director->runWithScene(engine::Scene::create());
    director->mainLoop(1.0f / 30.0f);
}

}  // namespace fuzz_support
