/*
 * Sets up the loading phase and ends it. init places the scene, listens for keys, adds the
 * LoginLayer that does the loading and subscribes to its finish event. When that event arrives,
 * OnPreLoadFinish clears the dispatcher and hands the director a new GameScene.
 */
#include "game/scene/LoginScene.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "game/app/CustomEvents.h"
#include "game/scene/GameScene.h"
#include "game/scene/LoginLayer.h"

LoginScene* LoginScene::create() { return engine::create<LoginScene>(); }

LoginScene::~LoginScene() { engine::logInfo("~LoginScene"); }

bool LoginScene::init() {
    if (!engine::Scene::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    // Centres a layout 720 wide: a visible width of 800 shifts the scene by 40, one of 640 by -40.
    setPosition((director->getVisibleSize().width - 720.0f) * 0.5f, 0.0f);

    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyPressed(code, event);
    };
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);

    m_LoginLayer = LoginLayer::Create();
    if (m_LoginLayer != nullptr) addChild(m_LoginLayer);

    // The layer posts this event from a scheduled callback, not from its init, so subscribing
    // after its creation misses nothing.
    director->getEventDispatcher()->addCustomEventListener(
        CustomEvents::PreLoadFinish, [this](engine::EventCustom* event) { OnPreLoadFinish(event); });
    return true;
}

void LoginScene::OnPreLoadFinish(engine::EventCustom*) {
    engine::Director* director = engine::Director::getInstance();
    // Must come before GameScene::create, or listeners the new scene adds while being built would
    // be removed too.
    director->getEventDispatcher()->removeAllEventListeners();
    if (GameScene* scene = GameScene::create()) director->replaceScene(scene);
}

void LoginScene::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

void LoginScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}
