// TextureCache: every texture loaded from a file, keyed by its full path, so each picture is
// decoded once. While a renderer is active (Renderer::getActive) a loaded texture is uploaded to
// it at once, so that its decoded copy is let go. The workers hold at most kDecodeBudget bytes
// of decoded pictures not yet uploaded (a larger picture alone), so a burst of loads never holds
// every picture twice; the main thread uploads what they finish at the start of each frame and
// while it waits for them. `addImage` loads at once; `addImageAsync` decodes on the cache's worker threads
// (a few, side by side) and hands the finished texture to the callback on the main thread, always in a later
// frame (through the Scheduler's main-thread queue, run at the start of a frame), even when
// the picture was already cached. A picture that cannot be found or decoded logs one line and
// yields null (the async callback is still called, with null, so nobody waits forever).
// Without worker threads (WorkerThreads) the asynchronous decodes run on the main thread, one
// per frame at the start of the frame (never before the Director's first frame is drawn), so a
// loading screen keeps drawing between them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;
class Scheduler;

class TextureCache {
public:
    using LoadCallback = std::function<void(Texture2D* texture)>;

    static TextureCache& getInstance();
    ~TextureCache();

    // `filename` is found through FileUtils' search paths (absolute names are used as given).
    Texture2D* addImage(const std::string& filename);
    // Loads every picture named that is not cached yet, decoding them side by side on threads of
    // their own (one after another without worker threads), and returns when all are in.
    void addImages(const std::vector<std::string>& filenames);
    void addImageAsync(const std::string& filename, LoadCallback callback);
    // The cached texture, or null; never loads.
    Texture2D* getTextureForKey(const std::string& filename) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& filename);
    void removeAllTextures();
    // Whether an asynchronous load asked for is not answered yet.
    bool isLoading() const;
    // Blocks until the worker has decoded everything asked for so far; the callbacks still
    // run at the start of the next frame. Headless runs call it before each frame, so that
    // their loads finish on a fixed frame.
    void waitForPendingDecodes();
    // Finishes the decode in progress and stops the worker; queued requests are dropped and
    // their callbacks are never called. A later addImageAsync starts a new worker.
    void waitForQuit();

private:
    TextureCache() = default;

    struct Job {
        std::string fullPath;
        Scheduler* scheduler;
        std::uint64_t order = 0;  // answers go to the main thread in the order they were asked for
        std::size_t bytes = 0;    // the decoded picture's size, read from the file's header
    };
    // A worker's decode, uploaded by the main thread before its answer is delivered.
    struct Result {
        std::string fullPath;
        Image image;
        std::string error;
        std::size_t bytes = 0;
        RefPtr<Texture2D> texture;
    };
    struct Decoded {
        Scheduler* scheduler;
        std::function<void()> deliver;
    };
    std::string resolve(const std::string& filename) const;
    void workerLoop();
    // Without worker threads: decodes the oldest queued job, then asks for the next frame.
    void decodeOnMainThread();
    // Main thread: puts a decoded picture (or a failure) into the cache and answers everyone
    // waiting for it.
    void finishAsync(const std::string& fullPath, Image* image, const std::string& error);
    // Main thread: makes textures of the workers' finished decodes, freeing their budget.
    void uploadFinished();
    Texture2D* insert(const std::string& fullPath, Image image);

    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::map<std::string, std::vector<LoadCallback>> waiting_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    int decoding_ = 0;  // jobs taken by the workers and not yet handed to the main thread
    std::uint64_t nextOrder_ = 0;
    std::uint64_t nextDelivery_ = 0;
    std::map<std::uint64_t, Decoded> decoded_;       // finished before an earlier job
    std::vector<std::shared_ptr<Result>> finished_;  // decoded, not yet uploaded
    std::size_t bytesHeld_ = 0;                      // being decoded or in finished_
    bool quit_ = false;
    bool mainThreadDecodeQueued_ = false;
    static constexpr std::size_t kMaxWorkers = 4;
    static constexpr std::size_t kDecodeBudget = 4u << 20;
    std::vector<std::thread> workers_;  // decode side by side, up to kMaxWorkers
};

}  // namespace engine
