/*
 * Turns SDL events and controller state into Director input, and shows the Director's frames in a
 * window. open() builds the window, renderer, view and draw hook in that order and then launches
 * the application. From then on runFrame() is the cycle: events update the held keys and the
 * touch, the tilt is dispatched, the controller pointer moves, the Director runs, and the pointer
 * is laid over a newly drawn frame before it is presented. Mouse touches and key presses are
 * dispatched at once from handle(), while tilt is sampled from the held state once a frame.
 */
#include "engine/runner/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/View.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/runner/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// The counter has an arbitrary start, so only differences between two calls mean anything.
double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The share of the usable screen the fitted window may take.
constexpr float kScreenShare = 0.9f;

}  // namespace

WindowRunner::WindowRunner(std::string title) : title_(std::move(title)) {}

// The hook holds a bare renderer pointer and is cleared first; the renderer goes before the window
// it draws to, and the video subsystem last. After a failed open() only the parts that were made
// are released.
WindowRunner::~WindowRunner() {
    if (renderer_) Director::getInstance()->setDrawHook(nullptr);
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On failure, whatever was already made stays in the members for the destructor to release. A
// failed launch also returns false, although isOpen() is true by then.
bool WindowRunner::open(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("WindowRunner: no video: %s", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    Application* application = Application::getInstance();
    if (application) application->initContextAttributes();
    const ContextAttributes& context = Application::getContextAttributes();
    // SDL reads these when it creates a GL window and context, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, context.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, context.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, context.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, context.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, context.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, context.stencil);
    Director* director = Director::getInstance();
    // One missing dimension is enough to have both fitted.
    if (width <= 0 || height <= 0) {
        const Size design = director->getDesignResolutionSize();
        // Preset to the design size, so that a failed bounds query still leaves something to fit
        // to. The smaller ratio wins, which keeps the aspect: a 720 x 1280 design on a usable 1920
        // x 1040 gives min(2.4, 0.731), a window of about 526 x 936.
        SDL_Rect usable{0, 0, static_cast<int>(design.width), static_cast<int>(design.height)};
        SDL_GetDisplayUsableBounds(0, &usable);
        float scale = std::min(usable.w * kScreenShare / design.width, usable.h * kScreenShare / design.height);
        width = std::max(1, static_cast<int>(design.width * scale));
        height = std::max(1, static_cast<int>(design.height * scale));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        log("WindowRunner: cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_Renderer* sdl = Renderer::createSDLRenderer(window_, false);
    if (!sdl) return false;
    // A GL driver without a GPU fills every pixel on the CPU at several times the cost of SDL's
    // software renderer for the game's frames (bench/RESULTS.md); a renderer asked for by name
    // (SDL_RENDER_DRIVER) is kept.
    if (Renderer::isGLOnTheCpu(sdl) && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
        log("WindowRunner: the GL driver draws on the CPU; using SDL's software renderer");
        // SDL allows one renderer per window, so the GL one has to go before the software one can
        // be made.
        SDL_DestroyRenderer(sdl);
        // Show its frames through the window system's own framebuffer, not a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = Renderer::createSDLRenderer(window_, true);
        if (!sdl) return false;
    }
    renderer_ = std::make_unique<Renderer>(sdl);

    gamepad_.open();
    director->setView(View::create(title_));
    updateFrameSize();
    Renderer* renderer = renderer_.get();
    // The viewport is set again for each drawn scene, so a resized window takes effect without a
    // new hook.
    director->setDrawHook([renderer, director](Scene* scene) {
        renderer->setViewport(director->getViewport(), director->getDesignResolutionSize());
        renderer->drawScene(scene);
    });
    // Acceleration timestamps count from here, just before the launch.
    startSeconds_ = secondsNow();
    if (application && !application->onLaunch()) {
        log("WindowRunner: the application's launch failed");
        return false;
    }
    return true;
}

// Without a window this only stores the choice, which open() turns into a window flag. With one,
// fullscreen_ changes only after SDL has accepted the switch, so a refusal leaves it matching the
// window.
bool WindowRunner::setFullscreen(bool fullscreen) {
    if (window_ && SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("WindowRunner: cannot %s full screen: %s", fullscreen ? "go" : "leave", SDL_GetError());
        return false;
    }
    fullscreen_ = fullscreen;
    updateFrameSize();
    return true;
}

bool WindowRunner::setIcon(const std::string& pngFile) {
    Image icon;
    std::string error;
    if (!window_ || !icon.loadFromFile(pngFile, &error)) {
        log("WindowRunner: no window icon from '%s': %s", pngFile.c_str(), window_ ? error.c_str() : "no window");
        return false;
    }
    // The surface borrows the pixels of icon, which therefore has to outlive it. SDL_SetWindowIcon
    // makes its own copy, so both can go afterwards.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), icon.getWidth(), icon.getHeight(), 32,
                                                              icon.pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("WindowRunner: no window icon from '%s': %s", pngFile.c_str(), SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

// Does nothing until both the view and the renderer exist, which lets setFullscreen() call it
// before open().
void WindowRunner::updateFrameSize() {
    View* view = Director::getInstance()->getView();
    if (!view || !renderer_) return;
    Size output = renderer_->getOutputSize();
    view->setFrameSize(output.width, output.height);
}

// Opposite keys cancel out. Right held with the stick at -0.4 gives 0.6; with the stick at 0.5 the
// sum of 1.5 is cut to 1.
float WindowRunner::getTiltX() const {
    return std::clamp((right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f) + gamepad_.getTiltX(), -1.0f, 1.0f);
}
float WindowRunner::getTiltY() const {
    return std::clamp((up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f) + gamepad_.getTiltY(), -1.0f, 1.0f);
}

// The reading is kept and dispatched again each frame until the next call replaces it.
void WindowRunner::setSensorReading(float x, float y, float z) {
    sensor_ = true;
    sensorX_ = x, sensorY_ = y, sensorZ_ = z;
}

// Minimising can bring both a minimised and a focus-lost event; the second finds the state
// unchanged and returns. Input is released before the application's hook runs, so the hook sees no
// touch still held.
void WindowRunner::setBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    if (background) {
        if (touching_)
            Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::CANCELLED, 0, {});
        // With this cleared, a button release that arrives later is not sent as ENDED for a touch
        // already cancelled.
        touching_ = false;
        gamepad_.cancelTouch();
        left_ = right_ = up_ = down_ = false;  // their key-up events go to another window
        if (Application* application = Application::getInstance()) application->onEnterBackground();
        if (onPause_) onPause_();
    } else {
        if (Application* application = Application::getInstance()) application->onEnterForeground();
        if (onResume_) onResume_();
    }
}

// Controller events are taken first and go no further.
void WindowRunner::handle(const SDL_Event& event) {
    if (gamepad_.handle(event)) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // With a 400 x 800 window on an 800 x 1600 output, a click at (100, 200) becomes pixel (200,
    // 400), which the Director then maps into the design area.
    auto designPoint = [this](int x, int y) {
        // Mouse positions are in window units; the Director works in output pixels.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        Size output = renderer_->getOutputSize();
        Vec2 pixel(static_cast<float>(x) * output.width / static_cast<float>(std::max(ww, 1)),
                   static_cast<float>(y) * output.height / static_cast<float>(std::max(wh, 1)));
        return Director::getInstance()->convertWindowToDesign(pixel);
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A second press while the touch is held is ignored, so BEGAN is not sent twice for id
            // 0.
            if (event.button.button == SDL_BUTTON_LEFT && !touching_) {
                touching_ = true;
                dispatcher->dispatchTouch(EventTouch::EventCode::BEGAN, 0, designPoint(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (touching_)
                dispatcher->dispatchTouch(EventTouch::EventCode::MOVED, 0, designPoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && touching_) {
                touching_ = false;
                dispatcher->dispatchTouch(EventTouch::EventCode::ENDED, 0, designPoint(event.button.x, event.button.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool pressed = event.type == SDL_KEYDOWN;
            const SDL_Scancode code = event.key.keysym.scancode;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            // Repeats are excluded, or holding F11 would keep switching back and forth.
            if (pressed && !event.key.repeat &&
                (code == SDL_SCANCODE_F11 || (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)))) {
                setFullscreen(!fullscreen_);
                break;
            }
            switch (code) {
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_BACKSPACE:
                case SDL_SCANCODE_AC_BACK:
                    // Auto-repeat is dropped, so holding the key sends a single press.
                    if (!event.key.repeat) dispatcher->dispatchKeyEvent(EventKeyboard::KeyCode::KEY_BACK, pressed);
                    break;
                case SDL_SCANCODE_LEFT:
                case SDL_SCANCODE_A: left_ = pressed; break;
                case SDL_SCANCODE_RIGHT:
                case SDL_SCANCODE_D: right_ = pressed; break;
                case SDL_SCANCODE_UP:
                case SDL_SCANCODE_W: up_ = pressed; break;
                case SDL_SCANCODE_DOWN:
                case SDL_SCANCODE_S: down_ = pressed; break;
                default: break;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: setBackground(true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: setBackground(false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: updateFrameSize(); break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The window's content may be lost although the scene is unchanged, and an
                    // unchanged frame would otherwise not be drawn.
                    if (renderer_) renderer_->invalidate();
                    break;
                default: break;
            }
            break;
        case SDL_QUIT:
            if (onClose_) onClose_();
            else Director::getInstance()->end();
            break;
        default: break;
    }
}

void WindowRunner::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

// Events come first so that the tilt and the Director see this frame's input, and the pointer
// moves before its look is compared.
void WindowRunner::runFrame(float dt) {
    pollEvents();
    // Not every window system reports every change of the drawable's size (a browser's canvas
    // resized by its page reports none), so the frame takes the output's size each time.
    updateFrameSize();
    Director* director = Director::getInstance();
    float x = getTiltX(), y = getTiltY();
    // Completes the reading to 1 g: x = 0.6, y = 0 gives z = -0.8. With x and y both 1 the
    // remainder is -1, and the max keeps the square root from returning NaN.
    float z = -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
    // A held tilt key outranks the sensor.
    if (sensor_ && !left_ && !right_ && !up_ && !down_) x = sensorX_, y = sensorY_, z = sensorZ_;
    director->getEventDispatcher()->dispatchAcceleration(x, y, z, secondsNow() - startSeconds_);
    gamepad_.update(dt);
    // A frame that would look as the last one is not drawn: a pointer that moved, showed, hid or
    // pressed makes it a new one.
    const PointerLook look{gamepad_.isPointerShown(), gamepad_.getPointer().x, gamepad_.getPointer().y,
                           gamepad_.isTouching()};
    if (renderer_ && !(look == drawnPointer_)) renderer_->invalidate();
    director->mainLoop(dt);
    if (renderer_ && renderer_->wasLastFrameDrawn()) {
        // Recorded only when the frame was really drawn; otherwise the difference remains and the
        // next frame is invalidated again.
        drawnPointer_ = look;
        drawPointer();
    }
    if (renderer_) renderer_->present();
}

// The controller's pointer: a white ring with a dark rim over the finished frame, in output
// pixels, so it stays the same on screen whatever the window's size.
void WindowRunner::drawPointer() {
    if (!renderer_ || !gamepad_.isPointerShown()) return;
    Director* director = Director::getInstance();
    const Rect viewport = director->getViewport();
    const float scale = director->getDesignScale();
    const Vec2 point = gamepad_.getPointer();
    const float cx = viewport.origin.x + point.x * scale;
    // Design y runs up and output y runs down, hence the flip. With a design height of 1280, scale
    // 0.5 and the viewport at 0, a point at y = 1000 lands at 140.
    const float cy = viewport.origin.y + (director->getDesignResolutionSize().height - point.y) * scale;
    int windowWidth = 1;
    SDL_GetWindowSize(window_, &windowWidth, nullptr);
    // Output pixels per window unit: an 800-pixel output on a 400-unit window gives 2, so the
    // outer radius of 15 becomes 30 pixels.
    const float unit = renderer_->getOutputSize().width / static_cast<float>(std::max(windowWidth, 1));
    constexpr int kSegments = 24;
    std::vector<SDL_Vertex> vertices;
    // Appends a band of 24 four-cornered pieces, each as two triangles, so 144 vertices a ring. An
    // inner radius of 0 fills the disc.
    auto ring = [&](float inner, float outer, SDL_Color colour) {
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = 6.2831853f * i / kSegments, a1 = 6.2831853f * (i + 1) / kSegments;
            const SDL_FPoint p[4] = {{cx + inner * std::cos(a0), cy + inner * std::sin(a0)},
                                     {cx + outer * std::cos(a0), cy + outer * std::sin(a0)},
                                     {cx + outer * std::cos(a1), cy + outer * std::sin(a1)},
                                     {cx + inner * std::cos(a1), cy + inner * std::sin(a1)}};
            for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back(SDL_Vertex{p[k], colour, SDL_FPoint{0, 0}});
        }
    };
    ring(9 * unit, 15 * unit, SDL_Color{40, 30, 80, 220});
    // Lies inside the dark band from 9 to 15, leaving 1.5 units of rim on either side.
    ring(10.5f * unit, 13.5f * unit, SDL_Color{255, 255, 255, 255});
    if (gamepad_.isTouching()) ring(0, 6 * unit, SDL_Color{255, 255, 255, 230});
    SDL_Renderer* sdl = renderer_->getSDLRenderer();
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // A clip rectangle still set from the scene would cut the pointer off.
    SDL_RenderSetClipRect(sdl, nullptr);
    // With no texture the vertex colours alone are drawn, so the texture coordinates of 0 do not
    // matter.
    SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

}  // namespace engine
