// WindowRunner: the player's window. It opens an SDL window at the design area's aspect, as
// large as fits the screen (resizable; the Director letter-boxes) or covering it (full screen,
// switched by F11 or Alt+Enter), high-DPI aware so that the game draws at the output's own
// pixel size rather than being stretched from window units, with SDL's GL renderer or, failing
// that or when the GL driver draws on the CPU (no GPU), SDL's software renderer, gives the
// Director a view of the window's pixel size (checked every frame, so a drawable resized without
// a window event is followed too) and a draw hook, and runs the frames its host program asks
// for. A frame that changes nothing on screen is neither drawn nor presented. It drives the
// running Application, when there is one: its context attributes before the window exists,
// its launch once the view does, its background and foreground hooks with pause and resume.
//
// Input, delivered to the Director's EventDispatcher before each frame:
// - the left mouse button is one touch (id 0): pressed began, dragged moved, released ended;
//   losing focus while pressed cancels it;
// - Escape, Backspace and the platform's back key are the back key (code 6);
// - arrow keys or W/A/S/D are tilt: every frame an accelerometer reading in units of g, x and
//   y +-1 on the axes whose keys are held (right and up positive), z making up 1 g when flat;
// - game controllers (GamepadInput): the left stick adds its tilt to the keys' (within 1 g), the
//   right stick or D-pad moves a pointer drawn over the game, A touches there, B is back.
//   A host with a real accelerometer (the browser's device motion) hands its readings to
//   setSensorReading; the frames report the latest one while no tilt key is held.
// Window state, reported through the callbacks the host program sets: focus lost or window
// minimised (pause: after the application's background hook), focus regained or restored
// (resume: after its foreground hook), each reported once per change; the window closed
// (close; without a close callback the Director is ended). A host that learns of the screen
// change outside SDL (a browser page hidden) reports it with setBackground, to the same effect.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/runner/GamepadInput.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Renderer;

class WindowRunner {
public:
    explicit WindowRunner(std::string title);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Opens the window and launches the running application; false with a log line when SDL
    // cannot open it or the launch fails. `width` x `height` (pixels) overrides the fitted size.
    bool open(int width = 0, int height = 0);
    // Full screen (at the desktop's resolution) or windowed; before open() it sets how the window
    // opens. False with a log line when the window system refuses.
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const { return fullscreen_; }
    // The window's icon, from a PNG file; false with a log line when it cannot be read.
    bool setIcon(const std::string& pngFile);
    bool isOpen() const { return renderer_ != nullptr; }
    SDL_Window* getWindow() const { return window_; }
    Renderer* getRenderer() const { return renderer_.get(); }

    void setPauseCallback(std::function<void()> callback) { onPause_ = std::move(callback); }
    void setResumeCallback(std::function<void()> callback) { onResume_ = std::move(callback); }
    void setCloseCallback(std::function<void()> callback) { onClose_ = std::move(callback); }

    // Turns the pending SDL events into input and window callbacks.
    void pollEvents();
    // One frame: pending events, the view's frame size, the tilt reading, the Director's frame of
    // `dt` seconds, present.
    // The host program calls it at the Director's animation interval.
    void runFrame(float dt);

    // The tilt reading the held keys make, in g.
    float getTiltX() const;
    float getTiltY() const;
    // The device's accelerometer reading in g (x right, y up, z out of the screen; -1 z lying
    // flat face up), reported in place of the flat reading while no tilt key is held.
    void setSensorReading(float x, float y, float z);

    // Leaving (true) or regaining the screen: cancels a held touch and releases the tilt keys,
    // then the application's hook and the pause (resume) callback; a repeated report is ignored.
    void setBackground(bool background);
    bool isInBackground() const { return background_; }

private:
    void handle(const SDL_Event& event);
    void updateFrameSize();
    void drawPointer();

    std::string title_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;

    GamepadInput gamepad_;
    struct PointerLook {
        bool shown = false;
        float x = 0, y = 0;
        bool touching = false;
        bool operator==(const PointerLook&) const = default;
    };
    PointerLook drawnPointer_;
    std::function<void()> onPause_, onResume_, onClose_;
    bool fullscreen_ = false;
    bool background_ = false;
    bool touching_ = false;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool sensor_ = false;
    float sensorX_ = 0, sensorY_ = 0, sensorZ_ = -1;
    double startSeconds_ = 0;
};

}  // namespace engine
