#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() { waitForQuit(); }

std::string TextureCache::resolve(const std::string& filename) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(filename);
    return full.empty() ? filename : full;
}

Texture2D* TextureCache::insert(const std::string& fullPath, Image image) {
    Texture2D* texture = Texture2D::createWithImage(std::move(image), fullPath);
    if (texture) textures_[fullPath] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string fullPath = resolve(filename);
    if (auto found = textures_.find(fullPath); found != textures_.end()) return found->second.get();
    Image image;
    std::string error;
    if (!image.loadFromFile(fullPath, &error)) {
        log("TextureCache: cannot load image '%s': %s", filename.c_str(), error.c_str());
        return nullptr;
    }
    return insert(fullPath, std::move(image));
}

void TextureCache::addImageAsync(const std::string& filename, LoadCallback callback) {
    std::string fullPath = resolve(filename);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (auto found = textures_.find(fullPath); found != textures_.end()) {
        RefPtr<Texture2D> texture = found->second;
        scheduler->performFunctionInMainThread([texture, callback] {
            if (callback) callback(texture.get());
        });
        return;
    }
    std::vector<LoadCallback>& waiting = waiting_[fullPath];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1) return;  // already being decoded
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    {
        auto image = std::make_shared<Image>();
        auto error = std::make_shared<std::string>();
        if (!image->loadFromFile(fullPath, error.get())) image.reset();
        scheduler->performFunctionInMainThread([this, fullPath, image, error] { finishAsync(fullPath, image.get(), *error); });
        return;
    }
#endif
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({fullPath, scheduler});
    if (!worker_.joinable()) {
        // SDL_image sets up its decoders on first use; do that here, not on two threads at once.
        IMG_Init(IMG_INIT_PNG);
        quit_ = false;
        worker_ = std::thread(&TextureCache::workerLoop, this);
    }
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            if (quit_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++decoding_;
        }
        auto image = std::make_shared<Image>();
        auto error = std::make_shared<std::string>();
        if (!image->loadFromFile(job.fullPath, error.get())) image.reset();
        job.scheduler->performFunctionInMainThread([this, path = job.fullPath, image, error] {
            finishAsync(path, image.get(), *error);
        });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --decoding_;
        }
        idle_.notify_all();
    }
    // SDL keeps per-thread error text for threads it did not start.
    SDL_TLSCleanup();
}

void TextureCache::waitForPendingDecodes() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !worker_.joinable() || (jobs_.empty() && decoding_ == 0); });
}

void TextureCache::finishAsync(const std::string& fullPath, Image* image, const std::string& error) {
    auto entry = waiting_.find(fullPath);
    if (entry == waiting_.end()) return;
    std::vector<LoadCallback> callbacks = std::move(entry->second);
    waiting_.erase(entry);

    Texture2D* texture = getTextureForKey(fullPath);
    if (!texture && image) texture = insert(fullPath, std::move(*image));
    if (!texture) log("TextureCache: cannot load image '%s': %s", fullPath.c_str(), error.c_str());
    RefPtr<Texture2D> keep(texture);
    for (const LoadCallback& callback : callbacks)
        if (callback) callback(texture);
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const {
    auto found = textures_.find(resolve(filename));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& filename) { textures_.erase(resolve(filename)); }

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::waitForQuit() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    waiting_.clear();
}

}  // namespace engine
