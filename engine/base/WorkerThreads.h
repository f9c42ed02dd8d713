// WorkerThreads: whether the engine and the game may start threads of their own (the texture
// cache's decoder, the loading scene's sound preloader, parallel picture decoding). Where threads
// are missing (a browser build without them) the same work runs on the main thread instead, one
// piece per frame where it would otherwise hold up a frame. The default is the build's
// ORBLING_THREADS setting; tests switch it to run both ways in one build. Set it before loading
// starts, on the main thread.
#pragma once

namespace engine {

class WorkerThreads {
public:
    static bool isEnabled() { return enabled_; }
    static void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    static inline bool enabled_ = ORBLING_THREADS != 0;
};

}  // namespace engine
