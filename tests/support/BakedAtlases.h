// loadBakedAtlases: the baked content's sprite-frame atlases as the game has them after loading:
// the four shared ones, then language 0, 1 or 2's three, in place of whatever was in (test helper).
#pragma once

#include <string>

#include "engine/render/SpriteFrameCache.h"

namespace testing_support {

inline void loadBakedAtlases(int language) {
    static const char* const kSuffix[] = {"", "_cn", "_eng"};
    auto& cache = engine::SpriteFrameCache::getInstance();
    cache.removeSpriteFrames();
    for (const char* shared : {"character", "character2", "shared", "loading"})
        cache.addSpriteFramesWithFile(std::string("image/") + shared + ".plist");
    for (const char* base : {"common_ui", "common_ui2", "common_ui3"})
        cache.addSpriteFramesWithFile(std::string("image/") + base + kSuffix[language] + ".plist");
}

}  // namespace testing_support
