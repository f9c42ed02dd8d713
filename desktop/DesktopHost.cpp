#include "desktop/DesktopHost.h"

#include <cstdlib>

#include "desktop/LanguageMemory.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using engine::EventKeyboard;

namespace {

// Ahead of every listener of the game (scene-graph listeners come after all negative ones).
constexpr int kListenerPriority = -1000000;
constexpr int kNoButton = 0, kYesButton = 1, kNoAnswerButton = 2, kOkButton = 3;

}  // namespace

DesktopHost::DesktopHost(Deliver deliver, const std::string& fontFile)
    : deliver_(std::move(deliver)), overlay_(fontFile) {
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!isConfirming() && !isShowingAdvertisement() && !isShowingSaveNotice()) return false;
        const engine::Vec2& at = touch->getLocation();
        pressedButton_ = isShowingSaveNotice() ? (overlay_.getSaveNoticeOkBox().containsPoint(at) ? kOkButton : kNoButton)
                         : !isConfirming()                        ? kNoButton
                         : overlay_.getYesBox().containsPoint(at) ? kYesButton
                         : overlay_.getNoBox().containsPoint(at)  ? kNoAnswerButton
                                                                  : kNoButton;
        return true;
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2& at = touch->getLocation();
        if (pressedButton_ == kOkButton && overlay_.getSaveNoticeOkBox().containsPoint(at)) {
            overlay_.setSaveNoticeShown(false);
            pressedButton_ = kNoButton;
            return;
        }
        if (!isConfirming() || pressedButton_ == kNoButton) return;
        if (pressedButton_ == kYesButton && overlay_.getYesBox().containsPoint(at)) answer(true);
        if (pressedButton_ == kNoAnswerButton && overlay_.getNoBox().containsPoint(at)) answer(false);
    };
    touchListener_->onTouchCancelled = [this](engine::Touch*, engine::Event*) { pressedButton_ = kNoButton; };

    keyListener_ = engine::EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](EventKeyboard::KeyCode code, engine::Event* event) {
        if (code == EventKeyboard::KeyCode::KEY_BACK && (isConfirming() || isShowingAdvertisement() || isShowingSaveNotice()))
            event->stopPropagation();
    };
    keyListener_->onKeyReleased = [this](EventKeyboard::KeyCode code, engine::Event* event) {
        if (code != EventKeyboard::KeyCode::KEY_BACK || (!isConfirming() && !isShowingAdvertisement() && !isShowingSaveNotice()))
            return;
        event->stopPropagation();
        if (isShowingSaveNotice())
            overlay_.setSaveNoticeShown(false);
        else if (isConfirming())
            answer(false);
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
    engine::Director* director = engine::Director::getInstance();
    engine::Node* overlay = overlay_.getRoot();
    director->setDrawHook([renderer, overlay, director](engine::Scene* scene) {
        renderer->setViewport(director->getViewport(), director->getDesignResolutionSize());
        renderer->beginFrame();
        scene->visit(renderer, engine::AffineTransform::IDENTITY, engine::DrawState());
        overlay->visit(renderer, engine::AffineTransform::IDENTITY, engine::DrawState());
        renderer->endFrame();
    });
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
    overlay_.setLanguage(language);
    post(kLanguage, std::to_string(language));
}

void DesktopHost::requestEnter() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back([this] {
        if (isShowingSaveNotice())
            overlay_.setSaveNoticeShown(false);
        else if (isConfirming())
            answer(true);
    });
}

void DesktopHost::update(float dt) {
    // The game removes every listener when it changes scenes; the host's come back.
    if (attached_) addListeners();
    if (isShowingAdvertisement()) {
        advertisementLeft_ -= dt;
        overlay_.setAdvertisementSecondsLeft(advertisementLeft_);
        if (advertisementLeft_ <= 0) {
            overlay_.setAdvertisementShown(false);
            post(kResumeGame);
        }
    }
    // What a delivery or a host action queues (Enter's answer queues 5) goes out in the same
    // update.
    for (;;) {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            due.swap(queue_);
        }
        if (due.empty()) break;
        for (std::function<void()>& run : due) run();
    }
}

void DesktopHost::openConfirmation() {
    if (finished_) return;
    overlay_.setConfirmationShown(true);
}

void DesktopHost::answer(bool leave) {
    if (!isConfirming()) return;
    overlay_.setConfirmationShown(false);
    pressedButton_ = kNoButton;
    if (leave) post(kExitGame);
}

void DesktopHost::showAdvertisement() {
    advertisementLeft_ = kAdvertisementSeconds;
    overlay_.setAdvertisementSecondsLeft(advertisementLeft_);
    overlay_.setAdvertisementShown(true);
}

bool DesktopHost::sendMessageToJava(int id, const std::string& text) {
    switch (id) {
        case kBackKey: openConfirmation(); break;
        case kShowAdvertisement: showAdvertisement(); break;
        case kLanguageChosen:
            overlay_.setLanguage(std::atoi(text.c_str()));
            engine::log("DesktopHost: message %d \"%s\"", id, text.c_str());
            LanguageMemory::remember(text);
            break;
        default: engine::log("DesktopHost: message %d \"%s\"", id, text.c_str()); break;
    }
    return true;
}

bool DesktopHost::onEvent(const std::string& eventId, int value) {
    engine::log("DesktopHost: statistics event \"%s\" %d", eventId.c_str(), value);
    return true;
}

bool DesktopHost::onRecordEvent(const std::string& eventId, int value) {
    engine::log("DesktopHost: record event \"%s\" %d", eventId.c_str(), value);
    return true;
}

bool DesktopHost::onGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause) {
    engine::log("DesktopHost: mission event \"%s\" \"%s\" \"%s\"", event.c_str(), missionId.c_str(), cause.c_str());
    return true;
}

std::optional<std::string> DesktopHost::getMetaData(const std::string& key) {
    return key == "ChannelID" ? "NoSDK" : "";
}
