// PlayFixture: boots the real game headless for end-to-end tests: a temporary writable directory,
// the baked assets as the only search path, a fixed clock that the test moves on, seeded random
// draws, a recording host, a log capture, and a Director driven with a fixed frame time. It
// launches GameApp and waits for the loading scene to hand over to the game scene, and offers
// small helpers to tap widgets, send host messages and let game time pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventTouch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingHostLink.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "game/app/GameApp.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/FromAndroidEvent.h"
#include "game/host/PaymentMgr.h"
#include "game/host/PaymentTable.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameScene.h"
#include "game/scene/LoginLayer.h"
#include "game/user/DataEncode.h"
#include "game/user/UserDataMgr.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class PlayFixture : public ::testing::Test {
protected:
    static constexpr std::time_t kStartTime = 1'700'000'000;
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        savedSearchPaths_ = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({ORBLING_ASSET_DIR});
        engine::FileUtils::getInstance().setWritablePath(dir_.path());
        now_ = kStartTime;
        engine::Clock::setFake(now_);
        srand48(20261223);
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().clear();
        if (!finished_) GameApp::DestroyManagers();
        engine::TextureCache::getInstance().waitForQuit();
        // Each test loads its pictures afresh, as a new process would.
        engine::TextureCache::getInstance().removeAllTextures();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::Clock::clearFake();
        engine::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
    }

    // The launch hook with the host's language text, then frames until the game scene runs.
    void Launch(const std::string& language = "2") {
        // Loaded first, then told the language, as a host does.
        engine::Application* application = GameAppNativeInit();
        AndroidEventMgr::ReceiveHostMessage(FromAndroidEvent_Language, language);
        ASSERT_TRUE(application->onLaunch());
        WaitForGameScene();
    }

    void WaitForGameScene() {
        // The sounds load on the loading scene's worker thread and the pictures on the texture
        // cache's. Both are waited for first, so that how fast they run (which depends on what
        // earlier tests in the same process left in the audio engine and the caches) never
        // decides whether the hand-over comes within the frames stepped below.
        LoginLayer::WaitForLoadEffect();
        engine::TextureCache::getInstance().waitForPendingDecodes();
        for (int i = 0; i < 200000 && scene() == nullptr; ++i) {
            engine::Director::getInstance()->mainLoop(kFrame);
            std::this_thread::yield();
        }
        ASSERT_NE(scene(), nullptr) << "the loading scene never handed over to the game scene";
    }

    // Ends this run of the game as a process end would (without the exit message) and starts
    // it again over the same save file.
    void Restart(const std::string& language = "2") {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().clear();
        GameApp::DestroyManagers();
        Launch(language);
    }

    GameScene* scene() const { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); }
    GameLayer* layer() const { return scene()->getgameLayer(); }
    AlienMgr* field() const { return layer()->getalienMgr(); }
    static UserDataMgr* user() { return UserDataMgr::GetInstance(); }

    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(dt);
    }
    // Whole seconds of play: the clock moves on one second per 30 frames.
    void Seconds(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            engine::Clock::setFake(++now_);
            Frames(30);
        }
    }
    // Moves the clock without running frames (time spent away from the game).
    void ClockForward(std::time_t seconds) {
        now_ += seconds;
        engine::Clock::setFake(now_);
    }

    // A finger down and up at a design point.
    void Tap(const engine::Vec2& point) {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 1, point);
        dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 1, point);
    }
    // Taps the centre of a widget as a player would; the widget must be on screen.
    void Click(engine::Node* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisibleInTree()) << widget->getName() << " is not on screen";
        const engine::Size size = widget->getContentSize();
        Tap(widget->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    void HostMessage(int type, const std::string& text = "") {
        AndroidEventMgr::ReceiveHostMessage(type, text);
        if (type == FromAndroidEvent_ExitGame) finished_ = true;
    }

    // Counts the posts of a custom event for the rest of the test.
    int* CountPosts(const std::string& eventName) {
        auto counter = std::make_shared<int>(0);
        counters_.push_back(counter);
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            eventName, [counter](engine::EventCustom*) { ++*counter; });
        return counter.get();
    }

    int MessagesWithId(int id) const {
        int count = 0;
        for (const auto& message : host_.messages()) count += message.id == id ? 1 : 0;
        return count;
    }

    TempDir dir_;
    engine::RecordingHostLink host_;
    engine::RecordingHostLink::Install installHost_{host_};
    LogCapture log_;
    std::time_t now_ = kStartTime;
    bool finished_ = false;

private:
    std::vector<std::string> savedSearchPaths_;
    std::vector<std::shared_ptr<int>> counters_;
};

}  // namespace testing_support
