// SpriteFrameCache: the sprite frames of every loaded atlas, by name. Frame names are global
// across atlases: adding a frame whose name is already present keeps the existing frame. An
// atlas ("image/*.plist") is JSON:
//   {"texture": "common_ui.png", "frames": {"<name>": {"x": 0, "y": 0, "w": 64, "h": 64}, ...}}
// with the texture relative to the atlas's directory and x, y the frame's top-left corner in
// texture pixels. A trimmed frame adds "ox", "oy" (where the stored rectangle's top-left corner
// lies in the whole picture) and "ow", "oh" (the whole picture's size), and "pw", "ph" (the
// stored part's size in the picture) when it is stored at fewer pixels than that. A missing or damaged atlas, an
// unreadable texture, or a missing frame logs one line and adds or yields nothing; frames that do not fit their texture
// are skipped (one line for the atlas) while the rest of the atlas loads.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Adds the atlas's frames; an atlas already added is not read again.
    void addSpriteFramesWithFile(const std::string& atlasFile);
    // The same for several atlases, their textures decoded side by side (TextureCache::addImages).
    void addSpriteFramesWithFiles(const std::vector<std::string>& atlasFiles);
    // The same with the texture decoded in the background (TextureCache::addImageAsync): the
    // frames are added when it is in, then `done` is called on the main thread (at once when the
    // atlas is already added), with false when the atlas or its texture cannot be used.
    void addSpriteFramesWithFileAsync(const std::string& atlasFile, std::function<void(bool added)> done);
    bool isSpriteFramesWithFileLoaded(const std::string& atlasFile) const;
    // Kept out when the name is taken.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null, with a log line, when no atlas holds the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The same without the log line, for callers that probe.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    // Removes the frames this atlas added (not those another atlas or caller added first).
    void removeSpriteFramesFromFile(const std::string& atlasFile);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    // Adds the frames the atlas document names, cut from `texture`.
    void addFrames(const std::string& atlasFile, const rapidjson::Document& doc, Texture2D* texture);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    // Atlas file (as named by the caller) -> the frame names it added.
    std::map<std::string, std::vector<std::string>> atlases_;
};

}  // namespace engine
