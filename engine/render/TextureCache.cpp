/*
 * Loads pictures by three routes into one map: addImage decodes in place, addImages on short-lived
 * threads it joins, and addImageAsync queues a Job for a worker or for decodeOnMainThread. A
 * worker's Result goes through finished_ to uploadFinished, which makes the texture, while
 * decoded_ holds its answer back until earlier requests are answered through finishAsync. mutex_
 * guards the queues, counters and flags shared with the workers. textures_ and waiting_ are
 * touched without it, so they belong to the main thread.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/WorkerThreads.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// The workers use this object's members, and destroying a std::thread that is not joined ends the
// program.
TextureCache::~TextureCache() { waitForQuit(); }

std::string TextureCache::resolve(const std::string& filename) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(filename);
    // A name that is not found serves as its own key; the load then fails in the decoder and is
    // logged there.
    return full.empty() ? filename : full;
}

Texture2D* TextureCache::insert(const std::string& fullPath, Image image) {
    Texture2D* texture = Texture2D::createWithImage(std::move(image), fullPath);
    if (!texture) return nullptr;
    // This reference keeps the autoreleased texture alive beyond the current pool.
    textures_[fullPath] = texture;
    // Uploaded now, so that its decoded copy goes at once rather than when it is first drawn.
    if (Renderer* renderer = Renderer::getActive()) texture->getSDLTexture(*renderer);
    return texture;
}

// A path stays in waiting_ from its first request until finishAsync or waitForQuit. Requests for
// cached pictures do not enter it, so they are not counted although their callbacks are still to
// come.
bool TextureCache::isLoading() const { return !waiting_.empty(); }

namespace {

// Width x height x 4 from a PNG file's header; 0 when it is not a PNG (the decode then says why).
std::size_t decodedSize(const std::string& fullPath) {
    int width = 0, height = 0;
    // 100 x 50 gives 20000. A job of size 0 adds nothing to the budget count.
    return Image::readPNGSize(fullPath, width, height) ? std::size_t(width) * std::size_t(height) * 4 : 0;
}

}  // namespace

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string fullPath = resolve(filename);
    if (auto found = textures_.find(fullPath); found != textures_.end()) return found->second.get();
    Image image;
    std::string error;
    if (!image.loadFromFile(fullPath, &error)) {
        log("TextureCache: cannot load image '%s': %s", filename.c_str(), error.c_str());
        // Failures are not remembered: the next call tries the file again.
        return nullptr;
    }
    return insert(fullPath, std::move(image));
}

void TextureCache::addImages(const std::vector<std::string>& filenames) {
    std::vector<std::string> paths;
    for (const std::string& filename : filenames) {
        std::string fullPath = resolve(filename);
        // Compares resolved paths, so two names for one file decode it once.
        if (!textures_.count(fullPath) && std::find(paths.begin(), paths.end(), fullPath) == paths.end())
            paths.push_back(std::move(fullPath));
    }
    // Sized before the threads start and not resized after; each decode writes its own index, so
    // no lock is needed.
    std::vector<Image> images(paths.size());
    std::vector<std::string> errors(paths.size());
    auto decode = [&](std::size_t i) { images[i].loadFromFile(paths[i], &errors[i]); };
    if (WorkerThreads::isEnabled() && paths.size() > 1) {
        IMG_Init(IMG_INIT_PNG);  // SDL_image sets up its decoders on first use: not on two threads at once
        std::vector<std::thread> threads;
        for (std::size_t i = 1; i < paths.size(); ++i)
            threads.emplace_back([&decode, i] {
                decode(i);
                SDL_TLSCleanup();
            });
        // The calling thread takes the first picture itself, so five paths start four threads.
        decode(0);
        // The threads use `decode`, `paths` and the result vectors by reference, so they must end
        // before these go.
        for (std::thread& thread : threads) thread.join();
    } else {
        for (std::size_t i = 0; i < paths.size(); ++i) decode(i);
    }
    // Back on the calling thread, because insert changes textures_ and uses the renderer.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (images[i].empty()) log("TextureCache: cannot load image '%s': %s", paths[i].c_str(), errors[i].c_str());
        else insert(paths[i], std::move(images[i]));
    }
}

void TextureCache::addImageAsync(const std::string& filename, LoadCallback callback) {
    std::string fullPath = resolve(filename);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (auto found = textures_.find(fullPath); found != textures_.end()) {
        // The captured reference keeps the texture alive if it is removed from the cache before
        // the callback runs.
        RefPtr<Texture2D> texture = found->second;
        scheduler->performFunctionInMainThread([texture, callback] {
            if (callback) callback(texture.get());
        });
        return;
    }
    // The first request for a path creates the job; later ones add their callback here and share
    // its result.
    std::vector<LoadCallback>& waiting = waiting_[fullPath];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1) return;  // already being decoded
    // Reads the file's header before taking mutex_, so the workers are not held up by it.
    const std::size_t bytes = decodedSize(fullPath);
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({fullPath, scheduler, nextOrder_++, bytes});
    if (!WorkerThreads::isEnabled()) {
        // One queued call is enough, as decodeOnMainThread queues itself again while jobs remain.
        if (!mainThreadDecodeQueued_) {
            mainThreadDecodeQueued_ = true;
            scheduler->performFunctionInMainThread([this] { decodeOnMainThread(); });
        }
        return;
    }
    if (workers_.empty()) {
        // SDL_image sets up its decoders on first use; do that here, not on two threads at once.
        IMG_Init(IMG_INIT_PNG);
        quit_ = false;
    }
    // One more worker while there are more pictures waiting than workers decoding them.
    if (workers_.size() < kMaxWorkers && jobs_.size() + static_cast<std::size_t>(decoding_) > workers_.size())
        workers_.emplace_back(&TextureCache::workerLoop, this);
    // Meant for workers already asleep: one just started blocks on mutex_ until this function
    // returns and then checks the queue itself.
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The budget is 4 MiB: with 3 MiB held, a 2 MiB picture waits. With nothing held, a
            // picture of any size may start, or one over the budget would wait forever. Just the
            // front job is tested, so a big one holds back smaller ones behind it.
            wake_.wait(lock, [this] {
                return quit_ ||
                       (!jobs_.empty() && (bytesHeld_ == 0 || bytesHeld_ + jobs_.front().bytes <= kDecodeBudget));
            });
            if (quit_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Counted under the same lock that takes the job, so waitForPendingDecodes cannot find
            // the queue empty and miss it.
            ++decoding_;
            bytesHeld_ += job.bytes;
        }
        // Shared, because finished_ and the queued answer both need it, and uploadFinished lets go
        // of its share first.
        auto result = std::make_shared<Result>();
        result->fullPath = job.fullPath;
        result->bytes = job.bytes;
        result->image.loadFromFile(job.fullPath, &result->error);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_.push_back(result);
            // Queued apart from the answer: a picture that overtakes an earlier one is uploaded
            // and gives back its budget while its answer still waits.
            job.scheduler->performFunctionInMainThread([this] { uploadFinished(); });
            // The upload has usually happened by now, and a second call with nothing finished
            // returns at once. On a failed decode finishAsync gets an empty image and the error
            // text.
            decoded_[job.order] = {job.scheduler, [this, result] {
                                       uploadFinished();
                                       Image* image = result->texture ? nullptr : &result->image;
                                       finishAsync(result->fullPath, image, result->error);
                                   }};
            // Hands over the unbroken run of answers from nextDelivery_. If job 1 finishes before
            // job 0 it stays here; when job 0 arrives both are queued, 0 first, and nextDelivery_
            // becomes 2.
            for (auto next = decoded_.begin(); next != decoded_.end() && next->first == nextDelivery_;
                 next = decoded_.erase(next), ++nextDelivery_)
                next->second.scheduler->performFunctionInMainThread(std::move(next->second.deliver));
            // Lowered after the result is in finished_, under one lock, so a waiting main thread
            // sees either the count or the result.
            --decoding_;
        }
        idle_.notify_all();
    }
    // SDL keeps per-thread error text for threads it did not start.
    SDL_TLSCleanup();
}

void TextureCache::uploadFinished() {
    std::vector<std::shared_ptr<Result>> finished;
    {
        // Takes the whole list and releases the lock, so workers can go on while textures are
        // made.
        std::lock_guard<std::mutex> lock(mutex_);
        finished.swap(finished_);
    }
    if (finished.empty()) return;
    std::size_t freed = 0;
    for (const std::shared_ptr<Result>& result : finished) {
        // Added before the check for an empty image, so a failed decode gives back its budget too.
        freed += result->bytes;
        if (result->image.empty()) continue;
        // The same path may have been loaded by addImage meanwhile; that texture is then used and
        // the new pixels are dropped below.
        Texture2D* texture = getTextureForKey(result->fullPath);
        result->texture = texture ? texture : insert(result->fullPath, std::move(result->image));
        result->image = Image();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The minimum keeps the unsigned count from wrapping below zero.
        bytesHeld_ -= std::min(bytesHeld_, freed);
    }
    // The room freed may be enough for several workers.
    wake_.notify_all();
}

void TextureCache::decodeOnMainThread() {
    Job job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        mainThreadDecodeQueued_ = false;
        // waitForQuit may have emptied the queue after this call was scheduled.
        if (jobs_.empty()) return;
        // The first frame is drawn before any picture decodes here, so that a launch that asks
        // for pictures in the background still shows its first screen at once.
        if (Director::getInstance()->getTotalFrames() == 0) {
            mainThreadDecodeQueued_ = true;
            jobs_.front().scheduler->performFunctionInMainThread([this] { decodeOnMainThread(); });
            return;
        }
        job = std::move(jobs_.front());
        jobs_.pop_front();
        if (!jobs_.empty()) {
            mainThreadDecodeQueued_ = true;
            job.scheduler->performFunctionInMainThread([this] { decodeOnMainThread(); });
        }
    }
    // mutex_ is free again here, which matters because a callback run by finishAsync may call
    // addImageAsync, and that locks it.
    Image image;
    std::string error;
    bool ok = image.loadFromFile(job.fullPath, &error);
    finishAsync(job.fullPath, ok ? &image : nullptr, error);
}

void TextureCache::waitForPendingDecodes() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Wakes for results to upload as well as for the end of the work. Without workers it
        // returns at once and leaves the queued jobs to decodeOnMainThread.
        idle_.wait(lock,
                   [this] { return workers_.empty() || !finished_.empty() || (jobs_.empty() && decoding_ == 0); });
        if (finished_.empty()) return;
        // The workers may be waiting for the budget these hold.
        lock.unlock();
        uploadFinished();
        lock.lock();
    }
}

void TextureCache::finishAsync(const std::string& fullPath, Image* image, const std::string& error) {
    auto entry = waiting_.find(fullPath);
    if (entry == waiting_.end()) return;
    // Moved out and erased before the callbacks run, so that a callback asking for the same path
    // starts a new request and does not change the list being walked.
    std::vector<LoadCallback> callbacks = std::move(entry->second);
    waiting_.erase(entry);

    Texture2D* texture = getTextureForKey(fullPath);
    if (!texture && image && !image->empty()) texture = insert(fullPath, std::move(*image));
    if (!texture) log("TextureCache: cannot load image '%s': %s", fullPath.c_str(), error.c_str());
    // A callback may remove the texture from the cache; this reference keeps it alive for the
    // callbacks after it.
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
            // Returns straight after, since erasing invalidates `it`.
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
        mainThreadDecodeQueued_ = false;
    }
    wake_.notify_all();
    // Joined without holding mutex_, which a worker needs to store the decode it is finishing.
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    // The dropped requests will never be answered: later ones must not wait for them.
    decoded_.clear();
    finished_.clear();
    bytesHeld_ = 0;
    // Skips the orders of dropped jobs: if 0 to 4 were given out and 2 to 4 dropped, delivery
    // moves on to 5, where it would otherwise wait for 2 forever.
    nextDelivery_ = nextOrder_;
    waiting_.clear();
}

}  // namespace engine
