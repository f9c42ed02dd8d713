// orbling in the browser. The page (shell.html) loads the baked content into /assets, mounts the
// browser's storage (IndexedDB) on /save and copies what it holds in, then calls main on the
// player's first tap, with the browser's language. main plays the host application's part as the desktop program does:
// it loads the game, sends it the interface language (the one the player last chose, else the browser's), opens the
// canvas, whose runner launches the game, and hands the frames to the browser's animation loop, with the host answering
// the game's messages between them. Besides the desktop's input (mouse or finger as the touch, arrow keys as tilt,
// Escape as the back key), the device's motion sensor tilts the field, and a hidden page pauses the game. Every file
// the game writes is copied to the browser's storage at the end of that frame (or at once while the page is being
// hidden), so a reload or a closed tab loses nothing. The canvas holds as many pixels as the screen shows it with
// (CanvasResolution), so the game is sharp on phones and high-density screens.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "desktop/LanguageMemory.h"
#include "desktop/SystemLanguage.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/runner/WindowRunner.h"
#include "engine/scene/Director.h"
#include "game/app/GameApp.h"
#include "game/host/AndroidEventMgr.h"
#include "game/user/UserDataMgr.h"
#include "hostui/DialogKeys.h"
#include "hostui/HostDialog.h"
#include "web/CanvasResolution.h"
#include "web/DeviceTilt.h"
#include "web/GameProbe.h"
#include "web/WebHost.h"

namespace {

constexpr const char* kAssetDir = "/assets";
constexpr const char* kSaveDir = "/save";
constexpr const char* kHostFont = "/fonts/host.otf";
// Frames that come late by up to this share of the interval still run, so a 60 Hz display
// gives a steady 30 frames per second rather than a jittery 20.
constexpr double kLateShare = 0.1;

// Everything main sets up; it lives until the page goes away.
struct WebGame {
    engine::WindowRunner runner{"Orbling"};
    WebHost host{&AndroidEventMgr::ReceiveHostMessage, kHostFont};
    std::unique_ptr<DialogKeys> dialogKeys;
    bool askedForText = false;
    double lastFrame = 0;
    bool uncapped = false;  // a frame on every animation frame the browser offers (benchmark)
    GameProbe::FrameStats stats;
    bool unsaved = false;
    bool ended = false;
};
WebGame* game = nullptr;

double secondsNow() { return emscripten_get_now() / 1000.0; }

// Starts copying /save to IndexedDB (asynchronous; pre.js runs one copy at a time and repeats
// it when more was written meanwhile).
void persist() {
    game->unsaved = false;
    EM_ASM(Module.orblingPersist());
}

// A host dialog's text field (the gift code) takes the keyboard's typing; on a touch screen,
// which shows no keyboard for a canvas, the page asks for the text instead.
void followTextField() {
    const bool wants = game->host.wantsText();
    if (wants != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wants) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    if (wants && !game->askedForText) EM_ASM(Module.orblingAskForText());
    game->askedForText = wants;
}

// The canvas is sized to its CSS box times the device pixel ratio (CanvasResolution); SDL's
// window units are the canvas's pixels (its own high-density handling is off), so the mouse
// maps from CSS pixels onto them and the game's frame is the canvas. The box (the browser's
// window resized, the phone rotated) and the ratio (another screen, the browser's zoom) change
// at any time, not always with an event, and SDL sets the canvas back to its CSS size on a
// resized page; so each frame compares and, when anything differs, sizes the canvas anew
// (which clears it) and has the next frame drawn whole.
void fitCanvas() {
    SDL_Window* window = game->runner.getWindow();
    if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const engine::Size design = engine::Director::getInstance()->getDesignResolutionSize();
    const CanvasResolution::Pixels wanted =
        CanvasResolution::forCss(cssWidth, cssHeight, emscripten_get_device_pixel_ratio(), design.width, design.height);
    CanvasResolution::Pixels canvas{0, 0}, units{0, 0};
    emscripten_get_canvas_element_size("#canvas", &canvas.width, &canvas.height);
    SDL_GetWindowSize(window, &units.width, &units.height);
    if (canvas == wanted && units == wanted) return;
    SDL_SetWindowSize(window, wanted.width, wanted.height);
    game->runner.getRenderer()->invalidate();
}

void frame() {
    engine::Director* director = engine::Director::getInstance();
    const double now = secondsNow();
    const double interval = director->getAnimationInterval();
    if (!game->uncapped && now - game->lastFrame < interval * (1.0 - kLateShare)) return;
    const float dt = static_cast<float>(std::min(now - game->lastFrame, 0.25));
    game->lastFrame = now;
    fitCanvas();
    game->runner.runFrame(dt);
    game->host.update(dt);
    // The game draws nothing while its animation is stopped; the host's dialogs stay.
    if (!director->isAnimating() && !director->isEnded()) {
        game->host.drawWhileStopped();
        game->runner.getRenderer()->present();
    }
    followTextField();
    game->stats.frames++;
    game->stats.workSeconds += secondsNow() - now;
    if (game->unsaved) persist();
    if (director->isEnded() && !game->ended) {
        game->ended = true;
        engine::log("orbling: the game has ended");
        emscripten_cancel_main_loop();
        EM_ASM(Module.orblingEnded());
    }
}

// Leaving or regaining the screen. The browser runs no frames for a hidden page, so the host
// delivers the pause (and the game saves) here and now, and the save is copied out at once.
void setHidden(bool hidden) {
    if (!game || game->ended) return;
    game->runner.setBackground(hidden);
    game->host.update(0);
    if (game->unsaved) persist();
    if (!hidden) game->lastFrame = secondsNow();
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    setHidden(event->hidden);
    return EM_FALSE;
}

// emscripten 3.1.6 never fills in `supportedFields`; an axis the browser left out reads NaN,
// which DeviceTilt refuses.
EM_BOOL onDeviceMotion(int, const EmscriptenDeviceMotionEvent* event, void*) {
    if (!game) return EM_FALSE;
    const std::optional<DeviceTilt::Reading> reading =
        DeviceTilt::fromMotion(event->accelerationIncludingGravityX, event->accelerationIncludingGravityY,
                               event->accelerationIncludingGravityZ);
    if (reading) game->runner.setSensorReading(reading->x, reading->y, reading->z);
    return EM_FALSE;
}

}  // namespace

// Called by the page on "pagehide" (the tab closed or left for another page).
extern "C" EMSCRIPTEN_KEEPALIVE void orbling_page_hidden() { setHidden(true); }

// Text the page asked the player for, for the open dialog's text field.
extern "C" EMSCRIPTEN_KEEPALIVE void orbling_type_text(const char* text) {
    if (game && text) game->host.requestText(text);
}

// The running game as JSON (GameProbe), for the page's tests and benchmark; valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* orbling_probe() {
    static std::string text;
    const HostDialog* dialog = game ? game->host.getUi().getTop() : nullptr;
    text = GameProbe::describe(game ? game->stats : GameProbe::FrameStats{}, dialog ? dialog->getKind() : "");
    return text.c_str();
}

// The page passes the browser's language (navigator.language), then "uncapped" when the page's
// address asks for frames as fast as the browser runs them (the benchmark does).
int main(int argc, char** argv) {
    const std::string browserLanguage = argc > 1 ? argv[1] : "";
    const bool uncapped = argc > 2 && std::string(argv[2]) == "uncapped";
    srand48(static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count()));
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({kAssetDir});
    files.setWritablePath(kSaveDir);
    files.setWriteListener([](const std::string&) {
        if (game) game->unsaved = true;
    });
    engine::log("orbling: content %s, save file in %s", kAssetDir, files.getWritablePath().c_str());

    GameAppNativeInit();
    game = new WebGame();
    game->uncapped = uncapped;
    game->host.attach();
    std::optional<int> remembered = LanguageMemory::recall();
    game->host.sendLanguage(remembered ? *remembered : SystemLanguage::fromLocale(browserLanguage));
    game->host.update(0);

    // The canvas's pixels are sized here (fitCanvas), not by SDL's device-pixel-ratio scaling.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    const engine::Size design = engine::Director::getInstance()->getDesignResolutionSize();
    if (!game->runner.open(static_cast<int>(design.width), static_cast<int>(design.height))) {
        engine::log("orbling: cannot open the game's canvas (see the log above)");
        EM_ASM(Module.orblingFailed());
        return 1;
    }
    game->host.installDrawHook(game->runner.getRenderer());
    fitCanvas();
    // A save that exists but cannot be read is kept and not saved over this run; the player
    // hears of it at once.
    if (UserDataMgr::HasInstance() && UserDataMgr::GetInstance()->getSaveUnreadable()) {
        engine::log("orbling: the save file %s cannot be read; it is left as it is, and this session will not save",
                    UserDataMgr::GetSaveFilePath().c_str());
        game->host.showSaveNotice();
    }
    game->runner.setPauseCallback([] { game->host.onWindowPaused(); });
    game->runner.setResumeCallback([] { game->host.onWindowResumed(); });
    game->runner.setCloseCallback([] { game->host.onWindowCloseRequested(); });
    game->host.startGame();
    game->dialogKeys = std::make_unique<DialogKeys>(game->host);

    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, onDeviceMotion);
    game->lastFrame = secondsNow();
    EM_ASM(Module.orblingStarted());
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    return 0;
}
