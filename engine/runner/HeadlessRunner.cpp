/*
 * Steps Director frames into a hidden window and hands the picture back as an Image. The
 * constructor builds a chain of video driver, window, renderer, view and draw hook, and stops at
 * the first link that fails. step() then runs mainLoop(), which draws through the hook, and
 * finishFrame() drains the GL work. launch() goes before step(), because it sets the flag that
 * lets one frame skip the wait for decodes.
 */
#include "engine/runner/HeadlessRunner.h"

#include <SDL.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runner/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

HeadlessRunner::HeadlessRunner() : HeadlessRunner(Options()) {}

// Each early return leaves renderer_ null, which isOpen() reports; the destructor releases only
// what was reached.
HeadlessRunner::HeadlessRunner(const Options& options) : options_(options) {
    // A hint yields to SDL_VIDEODRIVER when that is set.
    for (const char* driver : {"offscreen", "dummy"}) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            videoStarted_ = true;
            break;
        }
    }
    if (!videoStarted_) {
        log("HeadlessRunner: no video driver: %s", SDL_GetError());
        return;
    }
    videoDriver_ = SDL_GetCurrentVideoDriver();
    window_ = SDL_CreateWindow("headless", 0, 0, options_.width, options_.height, SDL_WINDOW_HIDDEN);
    if (!window_) {
        log("HeadlessRunner: cannot create a window: %s", SDL_GetError());
        return;
    }
    SDL_Renderer* sdl = Renderer::createSDLRenderer(window_, options_.softwareOnly || videoDriver_ == "dummy");
    if (!sdl) return;
    renderer_ = std::make_unique<Renderer>(sdl);
    SDL_RendererInfo info{};
    // A prefix test: "opengl" and "opengles2" pass, "software" does not, so glFinish_ stays null
    // there.
    if (SDL_GetRendererInfo(sdl, &info) == 0 && std::string(info.name).rfind("opengl", 0) == 0)
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));

    Director* director = Director::getInstance();
    View* view = View::create("headless");
    Size output = renderer_->getOutputSize();
    view->setFrameSize(output.width, output.height);
    director->setView(view);
    Renderer* renderer = renderer_.get();
    director->setDrawHook([renderer, director](Scene* scene) {
        renderer->setViewport(director->getViewport(), director->getDesignResolutionSize());
        renderer->drawScene(scene);
    });
}

HeadlessRunner::~HeadlessRunner() {
    // The hook holds a bare renderer pointer, so it goes before the renderer, and the renderer
    // before its window.
    if (renderer_) Director::getInstance()->setDrawHook(nullptr);
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool HeadlessRunner::launch() {
    Application* application = Application::getInstance();
    justLaunched_ = application && application->onLaunch();
    return justLaunched_;
}

void HeadlessRunner::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // After a launch, step(3) skips the wait for frame 1 and waits before frames 2 and 3.
        if (!justLaunched_) TextureCache::getInstance().waitForPendingDecodes();
        justLaunched_ = false;
        Director::getInstance()->mainLoop(options_.frameTime);
        finishFrame();
    }
}

void HeadlessRunner::finishFrame() {
    // Frames are never presented, and a GL driver keeps every unpresented frame's work (and
    // the memory behind it) queued until something waits for it: wait here, once a frame.
    if (renderer_ == nullptr) return;
    // Batched drawing has to reach GL first, since glFinish waits only for commands already
    // issued.
    renderer_->flush();
    if (glFinish_ != nullptr) glFinish_();
}

// Without a renderer the result is an empty Image.
Image HeadlessRunner::readFrame() const { return renderer_ ? renderer_->readPixels() : Image(); }

bool HeadlessRunner::screenshot(const std::string& path) const {
    Image frame = readFrame();
    bool ok = frame.savePNG(path);
    if (!ok) log("HeadlessRunner: cannot write screenshot '%s'", path.c_str());
    return ok;
}

}  // namespace engine
