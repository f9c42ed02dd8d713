#include "desktop/DesktopHost.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/LanguageMemory.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "hostui/HostDialog.h"
#include "hostui/HostTexts.h"

extern char** environ;

using engine::EventKeyboard;

namespace {

// Ahead of every listener of the game (scene-graph listeners come after all negative ones).
constexpr int kListenerPriority = -1000000;
constexpr const char* kOpener = "xdg-open";

// The program `name` on PATH, or "".
std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

}  // namespace

DesktopHost::DesktopHost(Deliver deliver, const std::string& fontFile, std::string channel)
    : deliver_(std::move(deliver)),
      channel_(std::move(channel)),
      ui_(*this, fontFile),
      energy_([this] { return energyQuery_ && !finished_ ? energyQuery_() : 0; },
              [this] {
                  if (!notifier_ || finished_) return;
                  const HostTexts& texts = HostTexts::forLanguage(ui_.getLanguage());
                  notifier_(texts.energyNoticeTitle, texts.energyNoticeBody);
              }) {
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!ui_.isOpen()) return false;
        ui_.touchBegan(touch->getLocation());
        return true;
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        ui_.touchEnded(touch->getLocation());
    };
    touchListener_->onTouchCancelled = [this](engine::Touch*, engine::Event*) { ui_.touchCancelled(); };

    keyListener_ = engine::EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](EventKeyboard::KeyCode code, engine::Event* event) {
        if (code == EventKeyboard::KeyCode::KEY_BACK && ui_.isOpen()) event->stopPropagation();
    };
    keyListener_->onKeyReleased = [this](EventKeyboard::KeyCode code, engine::Event* event) {
        if (code != EventKeyboard::KeyCode::KEY_BACK || !ui_.isOpen()) return;
        event->stopPropagation();
        ui_.cancel();
    };
}

DesktopHost::~DesktopHost() { detach(); }

void DesktopHost::attach() {
    if (attached_) return;
    attached_ = true;
    engine::HostLink::setCurrent(this);
    addListeners();
}

void DesktopHost::addListeners() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (!touchListener_->isRegistered())
        dispatcher->addEventListenerWithFixedPriority(touchListener_.get(), kListenerPriority);
    if (!keyListener_->isRegistered())
        dispatcher->addEventListenerWithFixedPriority(keyListener_.get(), kListenerPriority);
}

void DesktopHost::detach() {
    if (!attached_) return;
    attached_ = false;
    if (&engine::HostLink::current() == this) engine::HostLink::setCurrent(nullptr);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (touchListener_->isRegistered()) dispatcher->removeEventListener(touchListener_.get());
    if (keyListener_->isRegistered()) dispatcher->removeEventListener(keyListener_.get());
}

void DesktopHost::installDrawHook(engine::Renderer* renderer) {
    renderer_ = renderer;
    engine::Director* director = engine::Director::getInstance();
    engine::Node* overlay = ui_.getRoot();
    director->setDrawHook([renderer, overlay, director](engine::Scene* scene) {
        renderer->setViewport(director->getViewport(), director->getDesignResolutionSize());
        renderer->beginFrame();
        scene->visit(renderer, engine::AffineTransform::IDENTITY, engine::DrawState());
        overlay->visit(renderer, engine::AffineTransform::IDENTITY, engine::DrawState());
        renderer->endFrame();
    });
}

void DesktopHost::drawWhileStopped() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!renderer_ || !scene || director->isAnimating() || director->isEnded()) return;
    renderer_->setViewport(director->getViewport(), director->getDesignResolutionSize());
    renderer_->beginFrame();
    scene->visit(renderer_, engine::AffineTransform::IDENTITY, engine::DrawState());
    ui_.getRoot()->visit(renderer_, engine::AffineTransform::IDENTITY, engine::DrawState());
    renderer_->endFrame();
    engine::AutoreleasePool::getInstance().clear();
}

void DesktopHost::post(int type, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back([this, type, text = std::move(text)] {
        if (finished_) {
            engine::log("DesktopHost: the game has finished; message %d is not delivered", type);
            return;
        }
        if (type == kExitGame) finished_ = true;
        deliver_(type, text);
    });
}

void DesktopHost::sendLanguage(int language) {
    ui_.setLanguage(language);
    post(kLanguage, std::to_string(language));
}

void DesktopHost::setEnergyNotification(EnergyQuery query, Notifier notifier) {
    energyQuery_ = std::move(query);
    notifier_ = std::move(notifier);
}

void DesktopHost::onWindowPaused() {
    ui_.setBackground(true);
    energy_.setBackground(true);
    post(kPause);
}

void DesktopHost::onWindowResumed() {
    ui_.setBackground(false);
    energy_.setBackground(false);
    post(kResume);
}

void DesktopHost::requestKey(Key key) {
    std::lock_guard<std::mutex> lock(mutex_);
    input_.push_back([this, key] { runKey(key); });
}

void DesktopHost::requestText(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    input_.push_back([this, text = std::move(text)] { ui_.typeText(text); });
}

void DesktopHost::runKey(Key key) {
    switch (key) {
        case Key::Next: ui_.moveFocus(FocusDirection::Next); break;
        case Key::Previous: ui_.moveFocus(FocusDirection::Previous); break;
        case Key::Up: ui_.moveFocus(FocusDirection::Up); break;
        case Key::Down: ui_.moveFocus(FocusDirection::Down); break;
        case Key::Left: ui_.moveFocus(FocusDirection::Left); break;
        case Key::Right: ui_.moveFocus(FocusDirection::Right); break;
        case Key::Press: ui_.press(); break;
        case Key::Cancel: ui_.cancel(); break;
        case Key::Erase:
            if (HostDialog* top = ui_.getTop(); top && top->hasTextField()) ui_.eraseText();
            else ui_.cancel();
            break;
    }
}

void DesktopHost::update(float dt) {
    // The game removes every listener when it changes scenes; the host's come back.
    if (attached_) addListeners();
    std::vector<std::function<void()>> keys;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        keys.swap(input_);
    }
    for (std::function<void()>& run : keys) run();
    ui_.update(dt);
    energy_.update(dt);
    // What a delivery or a host action queues goes out in the same update.
    for (;;) {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            due.swap(queue_);
        }
        if (due.empty()) break;
        for (std::function<void()>& run : due) run();
    }
    modal_ = ui_.isOpen();
    HostDialog* top = ui_.getTop();
    wantsText_ = top && top->hasTextField();
}

void DesktopHost::openConfirmation() {
    if (finished_) return;
    ui_.openLeaveConfirmation();
}

bool DesktopHost::isConfirming() const {
    HostDialog* top = ui_.getTop();
    return top && top->getKind() == "leave";
}

bool DesktopHost::isShowingSaveNotice() const {
    HostDialog* top = ui_.getTop();
    return top && top->getKind() == "savenotice";
}

bool DesktopHost::isShowingAdvertisement() const {
    HostDialog* top = ui_.getTop();
    return top && top->getKind() == "advertisement";
}

bool DesktopHost::sendMessageToJava(int id, const std::string& text) {
    if (finished_) {
        engine::log("DesktopHost: the game has finished; its message %d is ignored", id);
        return true;
    }
    if (id == kLanguageChosen) LanguageMemory::remember(text);
    ui_.handleMessage(id, text);
    return true;
}

bool DesktopHost::onEvent(const std::string& eventId, int value) {
    engine::logInfo("DesktopHost: statistics event \"%s\" %d", eventId.c_str(), value);
    return true;
}

bool DesktopHost::onRecordEvent(const std::string& eventId, int value) {
    engine::logInfo("DesktopHost: record event \"%s\" %d", eventId.c_str(), value);
    return true;
}

bool DesktopHost::onGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause) {
    engine::logInfo("DesktopHost: mission event \"%s\" \"%s\" \"%s\"", event.c_str(), missionId.c_str(), cause.c_str());
    return true;
}

std::optional<std::string> DesktopHost::getMetaData(const std::string& key) {
    return key == "ChannelID" ? channel_ : "";
}

// --- services -----------------------------------------------------------------------------------

std::optional<std::string> DesktopHost::readRecord(const std::string& name, bool& readable) {
    readable = true;
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + name;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        readable = !error;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    if (in.is_open()) content << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        readable = false;
        return std::nullopt;
    }
    return content.str();
}

bool DesktopHost::writeRecord(const std::string& name, const std::string& content) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    return files.writeFileAtomically(files.getWritablePath() + name, content);
}

std::string DesktopHost::screenshotPath() {
    return engine::FileUtils::getInstance().getWritablePath() + "screenshot.png";
}

bool DesktopHost::fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool DesktopHost::canOpenFiles() { return !findOnPath(kOpener).empty(); }

void DesktopHost::openFile(const std::string& path) {
    const std::string opener = findOnPath(kOpener);
    if (opener.empty()) return;
    // The path goes to the opener as one argument, never through a shell.
    std::string program = opener, argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::log("DesktopHost: cannot start %s", opener.c_str());
        return;
    }
    // xdg-open hands the file to the desktop and returns; openers started before are reaped
    // here once they have finished, without waiting for them.
    openers_.push_back(child);
    std::erase_if(openers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string DesktopHost::playerName() {
    if (const passwd* user = getpwuid(getuid()); user && user->pw_name && *user->pw_name) return user->pw_name;
    if (const char* name = std::getenv("USER"); name && *name) return name;
    return "Player";
}
