// HeadlessRunner: runs the Director without a visible window, for tests, benchmarks and the
// --headless mode. It opens a hidden window on SDL's "offscreen" video driver (a GL renderer
// on the CPU with working read-back, no display needed), falling back to the "dummy" driver
// and SDL's software renderer; a video driver named in SDL_VIDEODRIVER is used as it is (tests
// use "dummy"). It gives the Director a view of its size and a draw hook, and steps frames
// with a fixed frame time; the last drawn frame can be read back or saved. Before each frame it
// waits for the texture cache's worker, so that a picture loaded asynchronously arrives at the
// start of the frame after the request, whatever the machine's speed; only the first frame after
// the launch is drawn at once, as a window's would be (what the launch asked for in the
// background is in by the start of the second). Frames are never
// presented, so the back buffer keeps the last frame for read-back.
// One runner at a time; it owns SDL's video subsystem while it lives.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Image.h"

struct SDL_Window;

namespace engine {

class Renderer;

class HeadlessRunner {
public:
    struct Options {
        int width = 720;  // output pixels
        int height = 1280;
        float frameTime = 1.0f / 30.0f;
        bool softwareOnly = false;
    };

    HeadlessRunner();
    explicit HeadlessRunner(const Options& options);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // False (after a log line) when no window or renderer could be made.
    bool isOpen() const { return renderer_ != nullptr; }
    Renderer* getRenderer() const { return renderer_.get(); }
    const std::string& getVideoDriver() const { return videoDriver_; }

    // Launches the running Application (false when there is none or its launch fails).
    bool launch();
    // Runs `frames` Director frames of the fixed frame time.
    void step(int frames = 1);
    // The frame the last step drew.
    Image readFrame() const;
    bool screenshot(const std::string& path) const;

private:
    Options options_;
    std::string videoDriver_;
    void finishFrame();

    bool videoStarted_ = false;
    void (*glFinish_)() = nullptr;  // set when the renderer draws through GL
    bool justLaunched_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
