// GameScene: the main screen and the controller of play. It owns the field's physics world (its
// four walls, the gravity that follows the device's tilt and the contact callbacks that poke,
// feed and make aliens react), creates the HUD, and wires the game to the outside: the host's
// purchase, pause, resume and exit messages, the custom events, the back key and the
// accelerometer. It pauses the engine through a nesting counter, saves the field into the player
// state and the save file, credits purchases and gift-code rewards, and switches planet and
// building.
// Promises: the engine is paused exactly while the pause count is 1 or more; every listener this
// scene added and that is still registered is removed when the scene goes away, so no callback
// outlives it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Scene.h"
#include "game/app/ObserverDelegate.h"
#include "game/data/DataTypes.h"
#include "game/host/PaySuccessScene.h"

namespace engine {
class Event;
class EventCustom;
class EventListener;
class PhysicsContact;
class PhysicsContactPreSolve;
struct Acceleration;
class Ref;
}  // namespace engine

class CollectionLayer;
class ConfigLayer;
class GameLayer;
class LevelUpLayer;
class ShopLayer;

class GameScene : public engine::Scene, public PaySuccessScene, public ObserverDelegate {
public:
    // Coins a gift code pays out, once per issuer.
    static constexpr int kGiftCodeCoins = 300;

    // Null only when the physics scene cannot be made.
    static GameScene* create();
    ~GameScene() override;
    bool init() override;
    void OnPaySuccess(std::string text) override;

    virtual float getgravity() const { return m_Gravity; }
    virtual GameLayer* getgameLayer() const { return m_GameLayer; }
    virtual CollectionLayer* getcollectionLayer() const { return m_CollectionLayer; }
    virtual ShopLayer* getshopLayer() const { return m_ShopLayer; }
    virtual ConfigLayer* getconfigLayer() const { return m_ConfigLayer; }
    virtual LevelUpLayer* getlevelUpLayer() const { return m_LevelUpLayer; }
    virtual bool getPause() const { return m_Pause; }
    virtual int getPauseCount() const { return m_PauseCount; }
    virtual int getScreenDirection() const { return m_ScreenDirection; }

    void PauseGame();
    void ResumeGame();

    // Host messages 1 to 5 (0 is OnPaySuccess).
    void OnPayFailed(std::string text);
    void OnPayCancel(std::string text);
    void OnAndroidPause(std::string text);
    void OnAndroidResume(std::string text);
    void ExitGame(std::string text);

    // Custom events.
    void OnGetNewAlien(engine::EventCustom* event);
    void OnSignInStateChange(engine::EventCustom* event);
    void OnRefreshUI(engine::EventCustom* event);
    void OnSaveData(engine::EventCustom* event);
    void OnGetGiftCodeReward(engine::EventCustom* event);
    void OnLevelUp(engine::EventCustom* event);
    void OnLevelUpGiveReward(engine::EventCustom* event);

    // Buttons of the HUD that open the panels; they act when the touch ends.
    void OnConfigBtnClick(engine::Ref* sender, int type);
    void OnShopBtnClick(engine::Ref* sender, int type);
    void OnCollectionBtnClick(engine::Ref* sender, int type);

    void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    // Stores the field's aliens (at their current positions) in the player state and writes the
    // save file.
    void Save();
    void ChgPlanet(ePlanetType planet);
    void ChgBuliding(eBuildingType building);

    // The field's physics.
    void initPhysicsWorld(const engine::Vec2& topPos, const engine::Vec2& bottomPos);
    void SetGravity(eScreenDirection direction);
    void onAcceleration(engine::Acceleration* acceleration, engine::Event* event);
    bool onContactBegin(engine::PhysicsContact& contact);
    bool onCollisionContactBeginPre(engine::PhysicsContact& contact, engine::PhysicsContactPreSolve& solve);
    void onCollisionContactSeperate(engine::PhysicsContact& contact);

private:
    friend class engine::Creator;
    GameScene() = default;

    // Registers `callback` for the custom event and remembers the listener.
    void ListenCustom(const char* eventName, void (GameScene::*handler)(engine::EventCustom*));

    float m_Gravity = 0.0f;
    GameLayer* m_GameLayer = nullptr;
    CollectionLayer* m_CollectionLayer = nullptr;
    ShopLayer* m_ShopLayer = nullptr;
    ConfigLayer* m_ConfigLayer = nullptr;
    LevelUpLayer* m_LevelUpLayer = nullptr;
    bool m_Pause = false;
    int m_PauseCount = 0;
    int m_ScreenDirection = eScreenDirection_Down;

    std::vector<engine::RefPtr<engine::EventListener>> m_Listeners;
};
