/*
 * Runs file replacements either on the caller's thread or through a queue emptied by one writer
 * thread. `write` appends a job and signals `wake_`; `writerLoop` takes jobs from the front and
 * signals `idle_` once none is left, which releases `waitUntilWritten`. `mutex_` guards the queue
 * and the `writing_` and `quit_` flags.
 */
#include "engine/platform/SaveWriter.h"

#include "engine/base/WorkerThreads.h"
#include "engine/platform/FileUtils.h"

namespace engine {

SaveWriter& SaveWriter::getInstance() {
    static SaveWriter writer;
    return writer;
}

SaveWriter::~SaveWriter() {
    waitUntilWritten();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that the writer cannot miss it between testing its condition and
        // going to sleep.
        quit_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void SaveWriter::setBackground(bool background) {
    if (!background) waitUntilWritten();
    background_ = background;
}

bool SaveWriter::write(const std::string& path, std::string content) {
    if (!background_ || !WorkerThreads::isEnabled()) {
        waitUntilWritten();  // an earlier queued write must not land after this one
        return FileUtils::getInstance().writeFileAtomically(path, content);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace_back(path, std::move(content));
        if (!writer_.joinable()) {
            quit_ = false;
            writer_ = std::thread(&SaveWriter::writerLoop, this);
        }
    }
    wake_.notify_one();
    return true;
}

void SaveWriter::waitUntilWritten() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void SaveWriter::writerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (queue_.empty()) return;  // quitting with nothing left
        std::pair<std::string, std::string> job = std::move(queue_.front());
        queue_.pop_front();
        // Covers the time when the job has left the queue but its write has not finished; with the
        // queue test alone, `waitUntilWritten` would return too early.
        writing_ = true;
        lock.unlock();
        FileUtils::getInstance().writeFileAtomically(job.first, job.second);
        lock.lock();
        writing_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
