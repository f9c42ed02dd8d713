// ScreenCapture: the screen captures a renderer has been asked for and not yet made. Each
// request names a PNG file (a relative name goes into the writable directory) and an optional
// callback. run() writes one frame to every pending file and reports each outcome; failAll()
// reports failure for every pending request, as a renderer does when it goes away before
// drawing again. A callback may ask for new captures; they wait for the next run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class ScreenCapture {
public:
    using Callback = std::function<void(bool succeeded, const std::string& outputFile)>;

    // Where a capture named `filename` is written.
    static std::string pathFor(const std::string& filename);

    void request(Callback callback, const std::string& filename);
    bool hasPending() const { return !pending_.empty(); }

    // Saves `frame` to every pending file (logging each that cannot be written) and reports.
    void run(const Image& frame);
    void failAll();

private:
    struct Request {
        Callback callback;
        std::string path;
    };

    // Forgets the pending requests and reports `succeeded(request)` for each.
    void finish(const std::function<bool(const Request&)>& succeeded);

    std::vector<Request> pending_;
};

}  // namespace engine
