/*
 * Starts and stops the game around its process-wide managers. The platform obtains the application
 * from GameAppNativeInit, then onLaunch prepares the view, builds the managers through Init and
 * hands control to the login scene. Finish saves while the managers still exist and then tears
 * them down. The finished flag on AndroidEventMgr brackets this span: cleared at start-up, set as
 * the very last step.
 */
#include "game/app/GameApp.h"

#include "engine/base/Log.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/View.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/PaymentMgr.h"
#include "game/host/PaymentTable.h"
#include "game/scene/LoginLayer.h"
#include "game/scene/LoginScene.h"
#include "game/user/DataEncode.h"
#include "game/user/UserDataMgr.h"

engine::Application* GameAppNativeInit() {
    engine::logInfo("main: native library loaded");
    // Cleared before the early return, so a call that finds a running application resets the flag
    // as well.
    AndroidEventMgr::SetFinished(false);
    if (engine::Application* running = engine::Application::getInstance()) return running;
    return new GameApp();
}

bool GameApp::onLaunch() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getView() == nullptr) {
        engine::View* view = engine::View::create("My Game");
        view->setFrameSize(576, 768);
        director->setView(view);
    }
    // In the default 576 x 768 view the scale is min(576/720, 768/1280) = 0.6, so the design area
    // covers 432 x 768 and 144 of the width stays unused.
    director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
    director->setAnimationInterval(1.0 / 30.0);
    Init();
    // Only what the loading screen draws; it loads the rest behind it.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFiles({"image/character.plist", "image/loading.plist"});
    director->runWithScene(LoginScene::create());
    return true;
}

void GameApp::onEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void GameApp::onEnterForeground() { engine::Director::getInstance()->startAnimation(); }

void GameApp::initContextAttributes() { setContextAttributes(engine::ContextAttributes{8, 8, 8, 8, 24, 8}); }

// Start-up order: DataDefine, DataEncode, AndroidEventMgr, PaymentTable, PaymentMgr,
// PersonalAudioEngine, UserDataMgr (last: the save file it loads needs DataEncode).
void GameApp::Init() {
    // Cleared here too, because Init can run again after a Finish that left the flag set, without
    // GameAppNativeInit in between.
    AndroidEventMgr::SetFinished(false);
    DataDefine::GetInstance();
    DataEncode::GetInstance();
    AndroidEventMgr::GetInstance();
    PaymentTable::GetInstance();
    PaymentMgr::GetInstance();
    DataDefine::GetInstance();
    PersonalAudioEngine::GetInstance();
    DataEncode::GetInstance();
    UserDataMgr::GetInstance();
}

namespace {

// The managers in their shutdown order.
constexpr void (*kShutdownOrder[])() = {
    &PaymentMgr::DestroyInstance,          &UserDataMgr::DestroyInstance,  &DataEncode::DestroyInstance,
    &PersonalAudioEngine::DestroyInstance, &PaymentTable::DestroyInstance, &DataDefine::DestroyInstance,
    &AndroidEventMgr::DestroyInstance,
};

}  // namespace

void GameApp::DestroyManagers() {
    LoginLayer::WaitForLoadEffect();
    // UserDataMgr goes before DataEncode, which its save file depends on.
    for (void (*destroy)() : kShutdownOrder) destroy();
}

// The last save by UserDataMgr, then the managers go.
void GameApp::Finish() {
    LoginLayer::WaitForLoadEffect();
    UserDataMgr::GetInstance()->save();
    // Blocks until the save is written, so the process may end right after Finish.
    engine::SaveWriter::getInstance().waitUntilWritten();
    DestroyManagers();
    AndroidEventMgr::SetFinished(true);
}
