/*
 * Queues capture requests with their paths already resolved, then settles the whole queue in
 * finish, to which run and failAll hand their own test of success.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

std::string ScreenCapture::pathFor(const std::string& filename) {
    return !filename.empty() && filename.front() == '/' ? filename
                                                        : FileUtils::getInstance().getWritablePath() + filename;
}

void ScreenCapture::request(Callback callback, const std::string& filename) {
    pending_.push_back({std::move(callback), pathFor(filename)});
}

void ScreenCapture::run(const Image& frame) {
    finish([&frame](const Request& request) {
        bool ok = frame.savePNG(request.path);
        if (!ok) log("Renderer: cannot write the screen capture '%s'", request.path.c_str());
        return ok;
    });
}

void ScreenCapture::failAll() {
    finish([](const Request&) { return false; });
}

void ScreenCapture::finish(const std::function<bool(const Request&)>& succeeded) {
    std::vector<Request> requests;
    // Emptying pending_ before the loop matters because a callback may call request: pushing onto
    // the vector being walked could reallocate it and leave the loop's reference dangling.
    requests.swap(pending_);
    for (const Request& request : requests) {
        bool ok = succeeded(request);
        if (request.callback) request.callback(ok, request.path);
    }
}

}  // namespace engine
