// orbling: the game on a PC. The program plays the host application's part: it loads the game
// (the native-init hook), sends it the interface language, opens the window (or, with
// --headless, an off-screen one) whose runner launches the game, and then runs frames with the
// desktop host answering the game's messages between them.

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop/ContentDir.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/DesktopOptions.h"
#include "desktop/HostFont.h"
#include "desktop/InputScript.h"
#include "desktop/LanguageMemory.h"
#include "desktop/SoakRun.h"
#include "desktop/SystemLanguage.h"
#include "engine/base/Log.h"
#include "engine/events/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SaveWriter.h"
#include "engine/render/Renderer.h"
#include "engine/runner/Application.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/runner/WindowRunner.h"
#include "engine/scene/Director.h"
#include "game/app/GameApp.h"
#include "game/host/AndroidEventMgr.h"
#include "game/user/UserDataMgr.h"
#include "hostui/DialogKeys.h"

namespace {

// The per-user folder that holds the save file when --data-dir does not name one.
constexpr const char* kDataFolderName = "orbling";

// Ctrl-C, termination and a closed terminal (hang-up) leave the game as the confirmed back key
// does: saved, then ended. Signals that follow (a terminal and `timeout` may deliver one twice)
// change nothing more.
volatile std::sig_atomic_t stopSignalled = 0;

void onStopSignal(int) { stopSignalled = 1; }

void catchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// A save file that exists but cannot be read is kept and not saved over this run; the player
// hears of it at once, in the log and in a notice over the game.
void tellIfSaveUnreadable(DesktopHost& host) {
    if (!UserDataMgr::HasInstance() || !UserDataMgr::GetInstance()->getSaveUnreadable()) return;
    std::fprintf(stderr,
                 "orbling: the save file %s cannot be read; it is left as it is, and this session will not save\n",
                 UserDataMgr::GetSaveFilePath().c_str());
    host.showSaveNotice();
}

void leaveIfSignalled(DesktopHost& host) {
    if (stopSignalled != 1) return;
    stopSignalled = 2;
    engine::logInfo("orbling: stop requested, leaving the game");
    host.post(DesktopHost::kExitGame);
}

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void captureNextFrame(const std::string& file) {
    engine::Renderer* renderer = engine::Renderer::getActive();
    if (!renderer) return;
    std::string path = std::filesystem::absolute(file).string();
    renderer->captureScreen(
        [](bool ok, const std::string& written) {
            if (ok) engine::logInfo("orbling: frame written to %s", written.c_str());
        },
        path);
}

// Replays an input script. Releases follow their press one frame later, so the game sees a tap
// as two frames' input, as it would from a player.
class ScriptReplay {
public:
    struct Sink {
        std::function<void(const engine::Vec2&, bool pressed)> touch;
        std::function<void(bool pressed)> back;
        std::function<void(bool pressed)> enter;
        std::function<void(bool pressed)> tab;
        std::function<void(const std::string&)> type;
        std::function<void()> close;
        std::function<void(bool lost)> focus;
    };

    ScriptReplay(std::optional<InputScript> script, Sink sink) : script_(std::move(script)), sink_(std::move(sink)) {}

    // Before the frame that begins at `elapsed` seconds of frame time.
    void beforeFrame(double elapsed) {
        std::vector<std::function<void()>> releases;
        releases.swap(releases_);
        for (auto& release : releases) release();
        if (!script_) return;
        for (const InputScript::Step& step : script_->take(elapsed)) {
            switch (step.kind) {
                case InputScript::Kind::Click:
                    sink_.touch(step.point, true);
                    releases_.push_back([this, point = step.point] { sink_.touch(point, false); });
                    break;
                case InputScript::Kind::KeyBack:
                    sink_.back(true);
                    releases_.push_back([this] { sink_.back(false); });
                    break;
                case InputScript::Kind::KeyEnter:
                    sink_.enter(true);
                    releases_.push_back([this] { sink_.enter(false); });
                    break;
                case InputScript::Kind::KeyTab:
                    sink_.tab(true);
                    releases_.push_back([this] { sink_.tab(false); });
                    break;
                case InputScript::Kind::Type: sink_.type(step.text); break;
                case InputScript::Kind::Close: sink_.close(); break;
                case InputScript::Kind::FocusLost: sink_.focus(true); break;
                case InputScript::Kind::FocusGained: sink_.focus(false); break;
                case InputScript::Kind::Shot: captureNextFrame(step.file); break;
            }
        }
    }

private:
    std::optional<InputScript> script_;
    Sink sink_;
    std::vector<std::function<void()>> releases_;
};

int runWindow(const DesktopOptions& options, const std::string& assets, DesktopHost& host,
              std::optional<InputScript> script) {
    engine::WindowRunner runner("Orbling");
    runner.setFullscreen(options.fullscreen);
    runner.setPauseCallback([&host] { host.onWindowPaused(); });
    runner.setResumeCallback([&host] { host.onWindowResumed(); });
    runner.setCloseCallback([&host] { host.onWindowCloseRequested(); });
    if (!runner.open(options.width, options.height)) {
        std::fprintf(stderr, "orbling: cannot open the game window (see the log above)\n");
        return 1;
    }
    runner.setIcon(assets + "/icons/hicolor/64x64/apps/orbling.png");
    host.installDrawHook(runner.getRenderer());
    tellIfSaveUnreadable(host);
    host.startGame();
    DialogKeys dialogKeys(host);

    SDL_Window* window = runner.getWindow();
    engine::Director* director = engine::Director::getInstance();
    auto push = [](SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    };
    auto key = [push, window](SDL_Scancode code, SDL_Keycode sym, bool pressed) {
        SDL_Event event{};
        event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(window);
        event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = sym;
        push(event);
    };
    ScriptReplay::Sink sink;
    sink.touch = [push, window, director, &runner](const engine::Vec2& point, bool pressed) {
        // Design point -> output pixel -> window unit, the reverse of the runner's mapping.
        const engine::Rect viewport = director->getViewport();
        const float scale = director->getDesignScale();
        const engine::Size output = runner.getRenderer()->getOutputSize();
        int width = 1, height = 1;
        SDL_GetWindowSize(window, &width, &height);
        const float px = viewport.origin.x + point.x * scale;
        const float py = viewport.origin.y + (director->getDesignResolutionSize().height - point.y) * scale;
        SDL_Event event{};
        event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<int>(px * width / std::max(output.width, 1.0f));
        event.button.y = static_cast<int>(py * height / std::max(output.height, 1.0f));
        push(event);
    };
    sink.back = [key](bool pressed) { key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, pressed); };
    sink.enter = [key](bool pressed) { key(SDL_SCANCODE_RETURN, SDLK_RETURN, pressed); };
    sink.tab = [key](bool pressed) { key(SDL_SCANCODE_TAB, SDLK_TAB, pressed); };
    sink.type = [push, window](const std::string& text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window);
        SDL_strlcpy(event.text.text, text.c_str(), sizeof event.text.text);
        push(event);
    };
    sink.close = [push] {
        SDL_Event event{};
        event.type = SDL_QUIT;
        push(event);
    };
    sink.focus = [push, window](bool lost) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window);
        event.window.event = lost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
        push(event);
    };
    ScriptReplay replay(std::move(script), sink);

    double last = secondsNow(), elapsed = 0;
    for (long frame = 1; !director->isEnded(); ++frame) {
        const double start = secondsNow();
        const float dt = static_cast<float>(std::min(start - last, 0.25));
        last = start;
        elapsed += dt;
        replay.beforeFrame(elapsed);
        const bool lastFrame = options.frames && frame >= *options.frames;
        if (lastFrame && !options.screenshot.empty()) captureNextFrame(options.screenshot);
        runner.runFrame(dt);
        leaveIfSignalled(host);
        host.update(dt);
        // The game draws nothing while it is in the background; the host's dialogs and its
        // pause notice are drawn over its last picture all the same.
        if (!director->isAnimating() && !director->isEnded()) {
            host.drawWhileStopped();
            runner.getRenderer()->present();
        }
        if (host.wantsText() != (SDL_IsTextInputActive() == SDL_TRUE)) {
            if (host.wantsText()) SDL_StartTextInput();
            else SDL_StopTextInput();
        }
        if (lastFrame) break;
        const double wait = director->getAnimationInterval() - (secondsNow() - start);
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    return 0;
}

int runHeadless(const DesktopOptions& options, DesktopHost& host, std::optional<InputScript> script) {
    engine::HeadlessRunner::Options size;
    if (options.width > 0) size.width = options.width, size.height = options.height;
    engine::HeadlessRunner runner(size);
    if (!runner.isOpen()) {
        std::fprintf(stderr, "orbling: cannot draw off screen (see the log above)\n");
        return 1;
    }
    host.installDrawHook(runner.getRenderer());
    if (!runner.launch()) {
        std::fprintf(stderr, "orbling: the game did not launch\n");
        return 1;
    }
    tellIfSaveUnreadable(host);
    host.startGame();
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    ScriptReplay::Sink sink;
    sink.touch = [dispatcher](const engine::Vec2& point, bool pressed) {
        dispatcher->dispatchTouch(pressed ? engine::EventTouch::EventCode::BEGAN : engine::EventTouch::EventCode::ENDED,
                                  0, point);
    };
    sink.back = [dispatcher](bool pressed) {
        dispatcher->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, pressed);
    };
    sink.enter = [&host](bool pressed) {
        if (pressed) host.requestKey(DesktopHost::Key::Press);
    };
    sink.tab = [&host](bool pressed) {
        if (pressed) host.requestKey(DesktopHost::Key::Next);
    };
    sink.type = [&host](const std::string& text) { host.requestText(text); };
    sink.close = [&host] { host.onWindowCloseRequested(); };
    // As the window runner reports a window that loses and regains the screen.
    sink.focus = [&host](bool lost) {
        engine::Application* application = engine::Application::getInstance();
        if (lost) {
            if (application) application->onEnterBackground();
            host.onWindowPaused();
        } else {
            if (application) application->onEnterForeground();
            host.onWindowResumed();
        }
    };
    ScriptReplay replay(std::move(script), sink);

    const float dt = size.frameTime;
    long frame = 0;
    while (!director->isEnded() && !(options.frames && frame >= *options.frames)) {
        replay.beforeFrame(frame * static_cast<double>(dt));
        runner.step(1);
        if (frame == 0) engine::logInfo("orbling: the first frame is drawn");
        leaveIfSignalled(host);
        host.update(dt);
        ++frame;
    }
    if (!options.screenshot.empty() && !director->isEnded() && !runner.screenshot(options.screenshot)) return 1;
    return 0;
}

// The soak run: the game launched without drawing, played by SoakRun, then left as a player
// leaves it (saved, finished).
int runSoak(const DesktopOptions& options, DesktopHost& host) {
    SoakRun::prepareSave();
    engine::Application* application = engine::Application::getInstance();
    if (!application || !application->onLaunch()) {
        std::fprintf(stderr, "orbling: the game did not launch\n");
        return 1;
    }
    tellIfSaveUnreadable(host);
    // The game's own log lines would fill the terminal over hours of play; the soak reports.
    engine::setLogHook([](const std::string&) {});
    SoakRun soak(*options.soakSeed, options.soakHours, host);
    const bool clean = soak.run();
    engine::setLogHook(nullptr);
    host.post(DesktopHost::kExitGame);
    host.update(0.0f);
    engine::Director::getInstance()->mainLoop(1.0f / 30.0f);
    std::fputs(soak.report().c_str(), stdout);
    return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Decoded pictures are let go as soon as they are uploaded: blocks that big come from the
    // system and go back to it. (glibc would raise this threshold after the first such block is
    // freed and keep the later ones in its heap, resident.)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    DesktopOptions options;
    DesktopOptions::Result parsed = DesktopOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!parsed.ok) {
        std::fprintf(stderr, "orbling: %s\n%s", parsed.error.c_str(), DesktopOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(DesktopOptions::usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("orbling %s\n", ORBLING_VERSION);
        return 0;
    }
    engine::setLogLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Problem);

    // The game draws with lrand48 and never seeds it: one seed per launch, from the clock.
    srand48(static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count()));
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

    const std::string programDir = ContentDir::programDir();
    const std::string assets = options.assetDir.empty() ? ContentDir::find(programDir) : options.assetDir;
    std::error_code error;
    if (assets.empty() || !std::filesystem::is_directory(assets, error) || std::filesystem::is_empty(assets, error)) {
        std::string looked = assets;
        if (assets.empty())
            for (const std::string& dir : ContentDir::candidates(programDir))
                looked += (looked.empty() ? "" : "' or '") + dir;
        std::fprintf(stderr,
                     "orbling: no baked game content in '%s'.\n"
                     "Build the project first (./play does), or name the content directory with --assets DIR.\n",
                     looked.c_str());
        return 1;
    }
    std::optional<InputScript> script;
    if (!options.script.empty()) {
        std::string problem;
        script = InputScript::load(options.script, problem);
        if (!script) {
            std::fprintf(stderr, "orbling: %s\n", problem.c_str());
            return 2;
        }
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({assets});
    // The player tilts with the arrow keys or W A S D here, so the content names those.
    engine::Device::setTiltByKeys(true);
    std::string dataDir = options.dataDir;
    if (dataDir.empty() && options.soakSeed) {
        // A soak never plays on the player's own save.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/orbling-soak-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "orbling: cannot make a directory for the soak's save\n");
            return 1;
        }
        dataDir = pattern;
    }
    files.setWritablePath(dataDir.empty() ? engine::FileUtils::defaultWritablePath(kDataFolderName) : dataDir);
    std::string problem;
    if (!engine::FileUtils::canWriteIn(files.getWritablePath(), &problem)) {
        std::fprintf(stderr,
                     "orbling: cannot keep the save file in '%s': %s\nName a writable directory with --data-dir DIR.\n",
                     files.getWritablePath().c_str(), problem.c_str());
        return 2;
    }
    engine::logInfo("orbling: content %s, save file in %s", assets.c_str(), files.getWritablePath().c_str());

    catchStopSignals();
    // Saves are written and synced on the save writer's thread; the frame goes on meanwhile.
    engine::SaveWriter::getInstance().setBackground(true);
    GameAppNativeInit();
    DesktopHost host(&AndroidEventMgr::ReceiveHostMessage, HostFont::find(), options.channel);
    DesktopNotifier notifier;
    host.setEnergyNotification(
        &AndroidEventMgr::GetNativeEnergyRemainingTime,
        [&notifier](const std::string& summary, const std::string& body) { notifier.notify(summary, body); });
    host.attach();
    // The language reaches the game before it launches, as the phone's host sends it at start:
    // the one asked for, else the one the player last chose in the game, else the locale's.
    std::optional<int> remembered = LanguageMemory::recall();
    host.sendLanguage(options.language ? *options.language : remembered ? *remembered : SystemLanguage::detect());
    host.update(0);

    int status = options.soakSeed   ? runSoak(options, host)
                 : options.headless ? runHeadless(options, host, std::move(script))
                                    : runWindow(options, assets, host, std::move(script));
    if (engine::Director::getInstance()->isEnded()) engine::logInfo("orbling: the game has ended");
    else if (status == 0) engine::logInfo("orbling: stopped after the frames asked for");
    host.detach();
    engine::SaveWriter::getInstance().waitUntilWritten();
    SDL_Quit();
    return status;
}
