// SaveWriter: writes whole files (the save) for the main thread. In the background mode the
// caller only hands over the finished content: a thread of the writer's own replaces each file
// atomically (FileUtils::writeFileAtomically: temporary file, flush, sync, rename, directory
// sync), one write after another in the order they were asked for, so a later save is never
// overtaken by an earlier one. waitUntilWritten blocks until everything asked for is on disk;
// the program calls it before it ends, and readers of a saved file call it before they read.
// Without the background mode (the default), or without worker threads (WorkerThreads), write
// does the work at once on the caller's thread. A failed write is logged by FileUtils and leaves
// the old file as it was.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine {

class SaveWriter {
public:
    static SaveWriter& getInstance();
    ~SaveWriter();

    void setBackground(bool background);
    bool isBackground() const { return background_; }

    // Replaces `path` with `content`: at once (true when written), or queued (true).
    bool write(const std::string& path, std::string content);
    void waitUntilWritten();

private:
    SaveWriter() = default;
    void writerLoop();

    bool background_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::pair<std::string, std::string>> queue_;
    bool writing_ = false;
    bool quit_ = false;
    std::thread writer_;
};

}  // namespace engine
