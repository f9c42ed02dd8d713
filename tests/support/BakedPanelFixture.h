// BakedPanelFixture: the panel fixture over the baked content: the build tree's assets behind the
// panels' fixture directory, and the shared and one language's sprite-frame atlases loaded as
// the game has them after loading, so a panel reads its real scene file with real pictures
// (test helper).
#pragma once

#include <string>

#include "engine/render/BitmapFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/BakedAtlases.h"
#include "engine/render/TextureCache.h"
#include "tests/support/PanelFixture.h"

namespace testing_support {

class BakedPanelFixture : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        engine::FileUtils::getInstance().addSearchPath(std::string(ORBLING_ASSET_DIR) + "/");
        loadAtlases(0);
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::BitmapFont::purgeCache();
        engine::TextureCache::getInstance().removeAllTextures();
        PanelFixture::TearDown();
    }

    // The atlases of language 0, 1 or 2 after the four shared ones, in place of whatever was in.
    static void loadAtlases(int language) { loadBakedAtlases(language); }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance().findSpriteFrame(name);
    }
};

}  // namespace testing_support
