// UiFrames: puts plain-coloured pictures into the SpriteFrameCache under chosen names, for
// widget, scene-file and layout tests that need atlas frames without atlas files (test helper).
#pragma once

#include <string>

#include "engine/base/Color4B.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

namespace testing_support {

inline engine::SpriteFrame* addFrame(const std::string& name, int width, int height,
                                     engine::Color4B color = engine::Color4B::WHITE) {
    engine::Texture2D* texture = engine::Texture2D::createWithImage(engine::Image(width, height, color));
    engine::SpriteFrameCache::getInstance().addSpriteFrame(engine::SpriteFrame::createWithTexture(texture), name);
    return engine::SpriteFrameCache::getInstance().findSpriteFrame(name);
}

}  // namespace testing_support
