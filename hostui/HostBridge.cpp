/*
 * Carries input to the host dialogs and messages between them and the game library. Keys, text and
 * messages for the library wait as closures in two lists under one mutex; update runs the input
 * first, then the dialogs' and the energy timer's clocks, then the deliveries, and last refreshes
 * the flags isModal and wantsText report. Messages from the game skip the lists and go straight to
 * the dialogs. finished_ closes both directions once the exit message goes out.
 */
#include "hostui/HostBridge.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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

using engine::EventKeyboard;

namespace {

// Ahead of every listener of the game (scene-graph listeners come after all negative ones).
constexpr int kListenerPriority = -1000000;

}  // namespace

// The listeners are only built here; attach puts them on the dispatcher. The energy question
// answers 0 without a query or once the game has finished, and EnergyWatch starts no wait on 0.
HostBridge::HostBridge(Deliver deliver, const std::string& fontFile, std::string channel)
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
        // The press is only withheld; the dialog is cancelled on the release, so one stroke
        // cancels once.
        if (code == EventKeyboard::KeyCode::KEY_BACK && ui_.isOpen()) event->stopPropagation();
    };
    keyListener_->onKeyReleased = [this](EventKeyboard::KeyCode code, engine::Event* event) {
        if (code != EventKeyboard::KeyCode::KEY_BACK || !ui_.isOpen()) return;
        event->stopPropagation();
        ui_.cancel();
    };
}

// The listeners' callbacks hold this object, so they must leave the dispatcher before it goes.
HostBridge::~HostBridge() { detach(); }

void HostBridge::attach() {
    if (attached_) return;
    attached_ = true;
    engine::HostLink::setCurrent(this);
    addListeners();
}

void HostBridge::addListeners() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The check lets update call this every frame without registering a listener twice.
    if (!touchListener_->isRegistered())
        dispatcher->addEventListenerWithFixedPriority(touchListener_.get(), kListenerPriority);
    if (!keyListener_->isRegistered())
        dispatcher->addEventListenerWithFixedPriority(keyListener_.get(), kListenerPriority);
}

void HostBridge::detach() {
    if (!attached_) return;
    attached_ = false;
    // Another link may have been made current since attach; that one is left in place.
    if (&engine::HostLink::current() == this) engine::HostLink::setCurrent(nullptr);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (touchListener_->isRegistered()) dispatcher->removeEventListener(touchListener_.get());
    if (keyListener_->isRegistered()) dispatcher->removeEventListener(keyListener_.get());
}

void HostBridge::installDrawHook(engine::Renderer* renderer) {
    renderer_ = renderer;
    engine::Director* director = engine::Director::getInstance();
    engine::Node* overlay = ui_.getRoot();
    // The hook keeps plain pointers, so the renderer and the dialogs' root must outlive it.
    director->setDrawHook([renderer, overlay, director](engine::Scene* scene) {
        renderer->setViewport(director->getViewport(), director->getDesignResolutionSize());
        renderer->beginFrame();
        scene->visit(renderer, engine::AffineTransform::IDENTITY, engine::DrawState());
        overlay->visit(renderer, engine::AffineTransform::IDENTITY, engine::DrawState());
        renderer->endFrame();
    });
}

void HostBridge::drawWhileStopped() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    // While the Director is animating it draws the frame itself, and drawing here too would render
    // it twice. renderer_ is null until installDrawHook has run.
    if (!renderer_ || !scene || director->isAnimating() || director->isEnded()) return;
    renderer_->setViewport(director->getViewport(), director->getDesignResolutionSize());
    renderer_->beginFrame();
    scene->visit(renderer_, engine::AffineTransform::IDENTITY, engine::DrawState());
    ui_.getRoot()->visit(renderer_, engine::AffineTransform::IDENTITY, engine::DrawState());
    renderer_->endFrame();
    engine::AutoreleasePool::getInstance().clear();
}

void HostBridge::post(int type, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // finished_ is tested when the message runs, not when it is queued: of 4, 5 and 3 queued
    // together, 4 and 5 are delivered and 3 is logged and dropped.
    queue_.push_back([this, type, text = std::move(text)] {
        if (finished_) {
            engine::log("HostBridge: the game has finished; message %d is not delivered", type);
            return;
        }
        // Set before the delivery, so a message the library sends back while handling 5 is already
        // ignored.
        if (type == kExitGame) finished_ = true;
        deliver_(type, text);
    });
}

void HostBridge::sendLanguage(int language) {
    ui_.setLanguage(language);
    post(kLanguage, std::to_string(language));
}

void HostBridge::setEnergyNotification(EnergyQuery query, Notifier notifier) {
    energyQuery_ = std::move(query);
    notifier_ = std::move(notifier);
}

// The energy question is put at once, while the game hears of the pause only when update delivers
// it.
void HostBridge::onWindowPaused() {
    ui_.setBackground(true);
    energy_.setBackground(true);
    post(kPause);
}

void HostBridge::onWindowResumed() {
    ui_.setBackground(false);
    energy_.setBackground(false);
    post(kResume);
}

// Keys and text share input_, so a letter, Backspace and another letter are carried out in the
// order they were typed.
void HostBridge::requestKey(Key key) {
    std::lock_guard<std::mutex> lock(mutex_);
    input_.push_back([this, key] { runKey(key); });
}

void HostBridge::requestText(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    input_.push_back([this, text = std::move(text)] { ui_.typeText(text); });
}

void HostBridge::runKey(Key key) {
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

void HostBridge::update(float dt) {
    // The game removes every listener when it changes scenes; the host's come back.
    if (attached_) addListeners();
    std::vector<std::function<void()>> keys;
    {
        // The list is swapped out and run without the lock, because an action may call post, which
        // takes the same non-recursive mutex and would deadlock. Input asked for meanwhile waits
        // for the next update.
        std::lock_guard<std::mutex> lock(mutex_);
        keys.swap(input_);
    }
    for (std::function<void()>& run : keys) run();
    ui_.update(dt);
    energy_.update(dt);
    // What a delivery or a host action queues goes out in the same update.
    for (;;) {
        // Each round takes the whole queue, and what its deliveries post makes the next round. The
        // loop ends only when the queue is found empty, so a delivery that always posts again
        // would hold up the frame.
        std::vector<std::function<void()>> due;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            due.swap(queue_);
        }
        if (due.empty()) break;
        for (std::function<void()>& run : due) run();
    }
    // Refreshed last, since keys, timers and deliveries can open or close a dialog. Both flags are
    // atomic so that another thread can read them while this one writes.
    modal_ = ui_.isOpen();
    HostDialog* top = ui_.getTop();
    wantsText_ = top && top->hasTextField();
}

void HostBridge::openConfirmation() {
    if (finished_) return;
    ui_.openLeaveConfirmation();
}

// Looks at the top dialog alone, so it is false while another one lies over the leave question.
bool HostBridge::isConfirming() const {
    HostDialog* top = ui_.getTop();
    return top && top->getKind() == "leave";
}

bool HostBridge::isShowingSaveNotice() const {
    HostDialog* top = ui_.getTop();
    return top && top->getKind() == "savenotice";
}

bool HostBridge::isShowingAdvertisement() const {
    HostDialog* top = ui_.getTop();
    return top && top->getKind() == "advertisement";
}

bool HostBridge::sendMessageToJava(int id, const std::string& text) {
    if (finished_) {
        engine::log("HostBridge: the game has finished; its message %d is ignored", id);
        return true;
    }
    if (id == kLanguageChosen) rememberLanguage(text);
    ui_.handleMessage(id, text);
    return true;
}

bool HostBridge::onEvent(const std::string& eventId, int value) {
    engine::logInfo("HostBridge: statistics event \"%s\" %d", eventId.c_str(), value);
    return true;
}

bool HostBridge::onRecordEvent(const std::string& eventId, int value) {
    engine::logInfo("HostBridge: record event \"%s\" %d", eventId.c_str(), value);
    return true;
}

bool HostBridge::onGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause) {
    engine::logInfo("HostBridge: mission event \"%s\" \"%s\" \"%s\"", event.c_str(), missionId.c_str(), cause.c_str());
    return true;
}

std::optional<std::string> HostBridge::getMetaData(const std::string& key) {
    return key == "ChannelID" ? channel_ : "";
}

// --- services -----------------------------------------------------------------------------------

std::optional<std::string> HostBridge::readRecord(const std::string& name, bool& readable) {
    // A missing file gives nullopt with readable true; a file that cannot be checked or read gives
    // nullopt with readable false. The caller can so tell a fresh start from a record it must not
    // overwrite.
    readable = true;
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + name;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        readable = !error;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    // An empty file sets the fail state on content, not on in, so it passes the check below and
    // returns as an empty record.
    if (in.is_open()) content << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        readable = false;
        return std::nullopt;
    }
    return content.str();
}

bool HostBridge::writeRecord(const std::string& name, const std::string& content) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    return files.writeFileAtomically(files.getWritablePath() + name, content);
}

std::string HostBridge::screenshotPath() {
    return engine::FileUtils::getInstance().getWritablePath() + "screenshot.png";
}

// The overload with an error code does not throw for a file system error; a missing path, a
// directory or a failed check gives false.
bool HostBridge::fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
