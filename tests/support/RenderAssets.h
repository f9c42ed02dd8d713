// RenderAssets: a temporary asset directory for render tests. It is put in front of FileUtils'
// search paths; files written into it (pictures made in code, atlas and font texts) are found
// by their relative names. On destruction the search paths are restored and the texture,
// sprite-frame and font caches are emptied (test helper).
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class RenderAssets {
public:
    RenderAssets() : saved_(engine::FileUtils::getInstance().getSearchPaths()) {
        std::vector<std::string> paths{dir_.path()};
        paths.insert(paths.end(), saved_.begin(), saved_.end());
        engine::FileUtils::getInstance().setSearchPaths(paths);
    }
    ~RenderAssets() {
        engine::TextureCache::getInstance().waitForQuit();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::BitmapFont::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::getInstance().setSearchPaths(saved_);
    }
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;

    std::string path(const std::string& name) const { return dir_.path() + name; }

    void writeText(const std::string& name, const std::string& text) const {
        engine::FileUtils::createDirectories(parentOf(path(name)));
        std::ofstream(path(name), std::ios::binary) << text;
    }
    void writeImage(const std::string& name, const engine::Image& image) const {
        engine::FileUtils::createDirectories(parentOf(path(name)));
        image.savePNG(path(name));
    }

private:
    static std::string parentOf(const std::string& p) { return p.substr(0, p.find_last_of('/')); }

    TempDir dir_;
    std::vector<std::string> saved_;
};

}  // namespace testing_support
