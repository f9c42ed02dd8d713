/*
 * Loads JSON atlases into a name-to-frame map and remembers which names each atlas contributed, so
 * that it can be removed again. The synchronous and asynchronous loaders share one path: readAtlas
 * checks the document and finds the texture, TextureCache supplies it, and addFrames validates and
 * stores the entries. An atlas counts as loaded once addFrames has made its entry in atlases_, so
 * one that failed earlier is tried again on the next call.
 */
#include "engine/render/SpriteFrameCache.h"

#include <rapidjson/document.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The slash is kept so that a file name can be appended directly; a path without one gives an
// empty directory.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Leaves out untouched on failure, so a caller's default survives a missing or non-numeric key.
bool readNumber(const rapidjson::Value& object, const char* key, float& out) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsNumber()) return false;
    out = member->value.GetFloat();
    return true;
}

// Reads and checks an atlas file; false after a log line when it cannot be used.
bool readAtlas(const std::string& atlasFile, rapidjson::Document& doc, std::string& texturePath) {
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(atlasFile);
    bool readOk = false;
    // An empty path skips the read and leaves readOk false, so a file that was not found and one
    // that cannot be read take the same exit.
    std::string text = fullPath.empty() ? std::string() : files.getStringFromFile(fullPath, &readOk);
    if (!readOk) {
        log("SpriteFrameCache: cannot read atlas '%s'", atlasFile.c_str());
        return false;
    }
    doc.Parse(text.c_str(), text.size());
    // The order of these tests matters: RapidJSON's operator[] requires an object that has the
    // key, so IsObject and HasMember must come before each lookup.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("texture") || !doc["texture"].IsString() ||
        !doc.HasMember("frames") || !doc["frames"].IsObject()) {
        log("SpriteFrameCache: atlas '%s' is damaged (needs a \"texture\" string and a \"frames\" object)",
            atlasFile.c_str());
        return false;
    }
    texturePath = directoryOf(fullPath) + doc["texture"].GetString();
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

// Works in two passes. The first parses the atlases only to collect texture paths, so that
// addImages receives them as one batch; the second reads each atlas again and adds its frames
// through the ordinary loader.
void SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& atlasFiles) {
    std::vector<std::string> textures;
    for (const std::string& atlasFile : atlasFiles) {
        rapidjson::Document doc;
        std::string texturePath;
        if (!isSpriteFramesWithFileLoaded(atlasFile) && readAtlas(atlasFile, doc, texturePath))
            textures.push_back(std::move(texturePath));
    }
    TextureCache::getInstance().addImages(textures);
    for (const std::string& atlasFile : atlasFiles) addSpriteFramesWithFile(atlasFile);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasFile) {
    if (isSpriteFramesWithFileLoaded(atlasFile)) return;
    rapidjson::Document doc;
    std::string texturePath;
    if (!readAtlas(atlasFile, doc, texturePath)) return;
    Texture2D* texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: atlas '%s' has no usable texture '%s'", atlasFile.c_str(), texturePath.c_str());
        return;
    }
    addFrames(atlasFile, doc, texture);
}

void SpriteFrameCache::addSpriteFramesWithFileAsync(const std::string& atlasFile, std::function<void(bool)> done) {
    if (isSpriteFramesWithFileLoaded(atlasFile)) {
        if (done) done(true);
        return;
    }
    // The document is shared because a RapidJSON document cannot be copied, while a lambda stored
    // in a std::function must be copyable. It also has to outlive this call, since the frames are
    // read from it once the texture arrives.
    auto doc = std::make_shared<rapidjson::Document>();
    std::string texturePath;
    if (!readAtlas(atlasFile, *doc, texturePath)) {
        if (done) done(false);
        return;
    }
    TextureCache::getInstance().addImageAsync(
        texturePath, [this, atlasFile, texturePath, doc, done = std::move(done)](Texture2D* texture) {
            // Loaded state is tested again because another call may have added the same atlas
            // while the texture was decoding.
            if (!texture)
                log("SpriteFrameCache: atlas '%s' has no usable texture '%s'", atlasFile.c_str(), texturePath.c_str());
            else if (!isSpriteFramesWithFileLoaded(atlasFile)) addFrames(atlasFile, *doc, texture);
            // Success here means the texture arrived; malformed frames that were skipped do not
            // turn it into false.
            if (done) done(texture != nullptr);
        });
}

// Expects a document that has passed readAtlas, as "frames" is used without a further check.
void SpriteFrameCache::addFrames(const std::string& atlasFile, const rapidjson::Document& doc, Texture2D* texture) {
    const Size textureSize = texture->getContentSize();
    // Indexing creates the entry even if no frame is accepted, and that entry is what marks the
    // atlas as loaded. The reference stays valid because nothing below changes atlases_.
    std::vector<std::string>& added = atlases_[atlasFile];
    int skipped = 0;
    std::string firstSkipped;
    for (const auto& entry : doc["frames"].GetObject()) {
        Rect rect;
        const rapidjson::Value& value = entry.value;
        // The chain stops at the first missing number, so the bounds are tested only on values
        // that were read. Touching the edge is allowed: in a texture 1024 wide, x 960 with w 64
        // fits and x 961 does not.
        bool ok = value.IsObject() && readNumber(value, "x", rect.origin.x) && readNumber(value, "y", rect.origin.y) &&
                  readNumber(value, "w", rect.size.width) && readNumber(value, "h", rect.size.height) &&
                  rect.getMinX() >= 0 && rect.getMinY() >= 0 && rect.size.width > 0 && rect.size.height > 0 &&
                  rect.getMaxX() <= textureSize.width && rect.getMaxY() <= textureSize.height;
        // A trimmed frame names where its stored rectangle lies in the whole picture, and how
        // big it is there when it is stored at fewer pixels.
        Vec2 offset;
        Size original = rect.size, piece = rect.size;
        // "ow" is the switch for trimming: once present, "ox", "oy" and "oh" are required, and
        // "pw" in turn requires "ph". The piece must lie inside the whole picture: offset 10 with
        // width 60 fits an original width of 100, while offset 50 does not.
        if (ok && value.HasMember("ow"))
            ok = readNumber(value, "ox", offset.x) && readNumber(value, "oy", offset.y) &&
                 readNumber(value, "ow", original.width) && readNumber(value, "oh", original.height) &&
                 (!value.HasMember("pw") ||
                  (readNumber(value, "pw", piece.width) && readNumber(value, "ph", piece.height))) &&
                 offset.x >= 0 && offset.y >= 0 && piece.width > 0 && piece.height > 0 &&
                 offset.x + piece.width <= original.width && offset.y + piece.height <= original.height;
        // The explicit length keeps a name whole even if it contains a null character.
        std::string name(entry.name.GetString(), entry.name.GetStringLength());
        if (!ok) {
            // Only the first bad name is kept, so a badly damaged atlas yields one log line with a
            // count instead of one line per frame.
            if (skipped++ == 0) firstSkipped = name;
            continue;
        }
        // A name already taken is left out of the added list too, so removing this atlas later
        // does not take away a frame it did not supply.
        if (frames_.count(name)) continue;
        frames_[name] = SpriteFrame::createWithTexture(texture, rect, offset, original, piece);
        // The name is moved last because the lines above still need it as a key.
        added.push_back(std::move(name));
    }
    if (skipped > 0)
        log("SpriteFrameCache: atlas '%s': skipped %d malformed frame(s), first '%s'", atlasFile.c_str(), skipped,
            firstSkipped.c_str());
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& atlasFile) const {
    return atlases_.count(atlasFile) > 0;
}

// Frames added this way belong to no atlas entry, so they stay until removed by name or by
// removeSpriteFrames.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame && !frames_.count(name)) frames_[name] = frame;
}

// The pointer is borrowed from the cache's own reference; a caller that keeps the frame beyond its
// removal must retain it, as Sprite does with its RefPtr.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) log("SpriteFrameCache: no sprite frame named '%s'", name.c_str());
    return frame;
}

// Dropping the atlas entry along with its frames lets the same file be loaded again afterwards.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& atlasFile) {
    auto atlas = atlases_.find(atlasFile);
    if (atlas == atlases_.end()) return;
    for (const std::string& name : atlas->second) frames_.erase(name);
    atlases_.erase(atlas);
}

// The atlas the frame came from still counts as loaded, so adding that atlas again does not bring
// the frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

// Both maps are cleared together: if atlases_ kept its entries, later loads would return early and
// add no frames.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    atlases_.clear();
}

}  // namespace engine
