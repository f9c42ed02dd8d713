/*
 * Runs the playing field's scene, joining the physics world, the HUD, the panels, the host's
 * messages and the saved user data. Setup builds the HUD first, because the walls, the buttons and
 * the alien list are reached through it; the other panels may be missing. Tilting the device turns
 * gravity, and contacts between tagged bodies lead to pokes, meals and alien reactions. Game
 * events and host messages arrive through listeners and end, where data changed, in one save
 * routine that takes a snapshot of the live aliens. Listeners capture the scene, so its destructor
 * must unhook them.
 */
#include "game/scene/GameScene.h"

#include <array>
#include <map>

#include <rapidjson/document.h>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/events/Acceleration.h"
#include "engine/events/Device.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsContactPreSolve.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/data/GameRandom.h"
#include "game/data/Saturating.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "game/field/Food.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/FromAndroidEvent.h"
#include "game/host/PaymentTable.h"
#include "game/host/PaymentMgr.h"
#include "game/panels/CollectionLayer.h"
#include "game/panels/ConfigLayer.h"
#include "game/panels/LevelUpLayer.h"
#include "game/panels/ShopLayer.h"
#include "game/scene/GameLayer.h"
#include "game/user/UserDataMgr.h"

namespace {

// Category bitmasks of the field's bodies, compared as kind tags.
constexpr int kWallCategory = 4;
constexpr int kAlienCategory = 5;
constexpr int kFoodCategory = 6;
// The tags are not single bits: 4, 5 and 6 all contain the bit of value 4, so this mask overlaps
// each of them (5 & 4 = 4, 5 & 5 = 5, 5 & 6 = 4).
constexpr int kContactTestBitmask = 5;
constexpr int kContactListenerPriority = 10;
constexpr float kPhysicsSpeed = 0.5f;
// Physics sub-steps follow the aliens' speeds: no alien travels more than this share of the
// smallest alien's radius in one, so a wall always catches an alien before its centre crosses the
// wall's face. The shortest sub-step holds the small aliens at their speed limit (2500 points a
// second: 2.6 points a sub-step, against a radius of 3); a heap at rest needs one per frame.
constexpr float kPhysicsSubstepTravel = 0.85f;
constexpr float kShortestPhysicsSubstep = 1.0f / 960.0f;
constexpr float kLongestPhysicsSubstep = 1.0f / 60.0f;
constexpr int kFullFieldArea = 503999;  // a total area above this is a full field
constexpr float kTiltThreshold = 0.9f;  // in g, compared widened to double

// Kinds are told apart by equality. A bitwise test would confuse them, since 5 & 4 is not zero and
// an alien would pass for a wall.
bool IsKind(engine::PhysicsBody* body, int category) { return body->getCategoryBitmask() == category; }

// The alien or food a body stands for: the field's aliens and foods name themselves the owners
// of their bodies, and the category tells which of the two a body is.
Alien* AlienOf(engine::PhysicsBody* body) {
    // The tag is checked before the cast because the owner pointer does not say which type it
    // points to. A body of another kind gives null, so callers test the result.
    return IsKind(body, kAlienCategory) ? static_cast<Alien*>(body->getOwner()) : nullptr;
}
Food* FoodOf(engine::PhysicsBody* body) {
    return IsKind(body, kFoodCategory) ? static_cast<Food*>(body->getOwner()) : nullptr;
}

// 11 chances in 100 that the alien is poked by a contact.
void MaybePoke(engine::PhysicsBody* body) {
    if (body->getNode() == nullptr) return;
    // The remainder runs from 0 to 99 and the values 0 to 10 pass: a draw of 210 pokes, one of 211
    // does not.
    if (GameRandom::draw() % 100 > 10) return;
    if (Alien* alien = AlienOf(body)) alien->OnTouch();
}

void SendToHost(ToAndroidEvent id) { AndroidEventMgr::GetInstance()->SendMessageToJava(id, ""); }

}  // namespace

GameScene* GameScene::create() {
    // The physics world must exist before init, which adds the contact listener and the walls to
    // it. If either step returns false, the other work is not carried on.
    return engine::createWith<GameScene>([](GameScene* scene) { return scene->initWithPhysics() && scene->init(); });
}

GameScene::~GameScene() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // ExitGame may already have emptied the dispatcher, so only listeners still registered are
    // removed. Their callbacks hold this scene's pointer and must not outlive it.
    for (const auto& listener : m_Listeners)
        if (listener->isRegistered()) dispatcher->removeEventListener(listener.get());
    UnRegediterAllNotifier();
    // The purchase results must not reach a scene that is gone (a language switch replaces it).
    if (PaymentMgr::HasInstance() && PaymentMgr::GetInstance()->getNowScene() == static_cast<PaySuccessScene*>(this))
        PaymentMgr::GetInstance()->SetPayFinishScene(nullptr);
}

// Subscribes a member function to a named event and keeps the listener in m_Listeners, from which
// the destructor later removes it.
void GameScene::ListenCustom(const char* eventName, void (GameScene::*handler)(engine::EventCustom*)) {
    m_Listeners.emplace_back(engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        eventName, [this, handler](engine::EventCustom* event) { (this->*handler)(event); }));
}

// Order counts here: the gravity is read before the walls are set up, and the HUD is created
// before anything that asks it for buttons or limits.
bool GameScene::init() {
    if (!engine::Scene::init()) return false;
    m_PauseCount = 0;
    m_Pause = false;
    m_ScreenDirection = eScreenDirection_Down;

    UserDataMgr* user = UserDataMgr::GetInstance();
    DataDefine* data = DataDefine::GetInstance();
    // A planet without data leaves m_Gravity at the value it already had.
    if (const PlanetData* planet = data->GetPlanetData(user->getUsingPlanet())) m_Gravity = planet->Gravity;

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    keyboard->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyPressed(code, event);
    };

    auto* contact = engine::PhysicsContactListener::create();
    contact->onContactBegin = [this](engine::PhysicsContact& c) { return onContactBegin(c); };
    contact->onContactPreSolve = [this](engine::PhysicsContact& c, engine::PhysicsContactPreSolve& s) {
        return onCollisionContactBeginPre(c, s);
    };
    contact->onContactSeparate = [this](engine::PhysicsContact& c) { onCollisionContactSeperate(c); };
    getPhysicsWorld()->addContactListener(contact, kContactListenerPriority);

    engine::Device::setAccelerometerEnabled(true);
    auto* accelerometer = engine::EventListenerAcceleration::create(
        [this](engine::Acceleration* acceleration, engine::Event* event) { onAcceleration(acceleration, event); });
    dispatcher->addEventListenerWithSceneGraphPriority(accelerometer, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, this);

    // These registrations also capture the scene; the destructor drops them with
    // UnRegediterAllNotifier.
    NotifierDelegate* host = AndroidEventMgr::GetInstance();
    RegediterNotifier(host, FromAndroidEvent_PaySuccess, [this](std::string text) { OnPaySuccess(std::move(text)); });
    RegediterNotifier(host, FromAndroidEvent_PayFailed, [this](std::string text) { OnPayFailed(std::move(text)); });
    RegediterNotifier(host, FromAndroidEvent_PayCancel, [this](std::string text) { OnPayCancel(std::move(text)); });
    RegediterNotifier(host, FromAndroidEvent_Pause, [this](std::string text) { OnAndroidPause(std::move(text)); });
    RegediterNotifier(host, FromAndroidEvent_Resume, [this](std::string text) { OnAndroidResume(std::move(text)); });
    RegediterNotifier(host, FromAndroidEvent_ExitGame, [this](std::string text) { ExitGame(std::move(text)); });

    // Purchase results are directed to this scene. The destructor clears the target only if it is
    // still this one, so a successor that has already registered keeps its place.
    PaymentMgr::GetInstance()->SetPayFinishScene(this);

    m_GameLayer = GameLayer::Create();
    // The HUD is the one child whose failure ends setup. The panels created below may be null,
    // which is why their handlers test them before use.
    if (m_GameLayer == nullptr) {
        engine::log("GameScene: the HUD could not be created");
        return false;
    }
    addChild(m_GameLayer);

    using TouchType = engine::ui::Widget::TouchEventType;
    // The listener passes on every touch phase, and the handler picks out the end of the touch.
    m_GameLayer->getConfigBtn()->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { OnConfigBtnClick(sender, static_cast<int>(type)); });
    m_GameLayer->getShopBtn()->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { OnShopBtnClick(sender, static_cast<int>(type)); });
    m_GameLayer->getCollectionBtn()->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { OnCollectionBtnClick(sender, static_cast<int>(type)); });

    // The walls are placed by the limits the HUD reports, so this cannot run before the HUD
    // exists.
    initPhysicsWorld(m_GameLayer->getTopPos(), m_GameLayer->getBottomPos());

    ListenCustom(CustomEvents::GetNewAlien, &GameScene::OnGetNewAlien);

    m_CollectionLayer = CollectionLayer::Create();
    if (m_CollectionLayer != nullptr) addChild(m_CollectionLayer);
    m_ConfigLayer = ConfigLayer::Create();
    if (m_ConfigLayer != nullptr) addChild(m_ConfigLayer);

    ListenCustom(CustomEvents::ChangeSignInState, &GameScene::OnSignInStateChange);
    if (m_ConfigLayer != nullptr) m_ConfigLayer->UpdateLogInBtnState();

    m_ShopLayer = ShopLayer::Create();
    if (m_ShopLayer != nullptr) addChild(m_ShopLayer);

    ListenCustom(CustomEvents::RefreshUI, &GameScene::OnRefreshUI);

    getPhysicsWorld()->setSpeed(kPhysicsSpeed);
    // The longest sub-step serves as the fixed limit, and the adaptive setting then allows shorter
    // ones, down to 1/960 of a second, when aliens move fast.
    getPhysicsWorld()->setSubstepLimit(kLongestPhysicsSubstep);
    getPhysicsWorld()->setAdaptiveSubsteps(kShortestPhysicsSubstep, kPhysicsSubstepTravel);

    // Not owning this alien type is the sign of a new player, and the host is told so.
    if (!user->PossessAlien(eAlienType_1)) SendToHost(ToAndroidEvent_NewPlayer);

    ListenCustom(CustomEvents::SaveData, &GameScene::OnSaveData);
    ListenCustom(CustomEvents::GetGiftCodeReward, &GameScene::OnGetGiftCodeReward);

    m_LevelUpLayer = LevelUpLayer::Create();
    if (m_LevelUpLayer != nullptr) addChild(m_LevelUpLayer);

    ListenCustom(CustomEvents::LevelUp, &GameScene::OnLevelUp);
    ListenCustom(CustomEvents::LevelUpGiveReward, &GameScene::OnLevelUpGiveReward);
    return true;
}

// --- pause counter ------------------------------------------------------------------------------

void GameScene::PauseGame() {
    engine::logInfo("PauseGame m_PauseCount= %d", m_PauseCount);
    ++m_PauseCount;
    // Pauses nest, and only the first stops the director. After two pauses, one resume lowers the
    // count from 2 to 1 and the game stays stopped; the second brings it to 0 and restarts it.
    if (m_PauseCount == 1) {
        engine::Director::getInstance()->pause();
        m_Pause = true;
    }
}

void GameScene::ResumeGame() {
    engine::logInfo("ResumeGame m_PauseCount= %d", m_PauseCount);
    --m_PauseCount;
    // The test also accepts negative counts. If GameLayer stopped the director directly while the
    // count was 0, a resume brings it to -1, restarts the director and sets the count back to 0.
    if (m_PauseCount <= 0) {
        engine::Director::getInstance()->resume();
        m_PauseCount = 0;
        m_Pause = false;
    }
}

// --- host messages ------------------------------------------------------------------------------

void GameScene::OnAndroidPause(std::string) {
    engine::logInfo("OnAndroidPause");
    // Sales still in their animation are paid first, so that the save at the end of this method
    // contains them.
    m_GameLayer->CreditPendingSales();
    m_GameLayer->OnAndroidPause("");
    PauseGame();
    Save();
}

void GameScene::OnAndroidResume(std::string) {
    engine::logInfo("OnAndroidResume");
    m_GameLayer->OnAndroidResume("");
    ResumeGame();
}

void GameScene::ExitGame(std::string) {
    m_GameLayer->CreditPendingSales();
    m_GameLayer->OnExitGame();
    // From here a SaveData event would reach nobody, so the save below is called directly.
    engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    Save();
}

void GameScene::OnPaySuccess(std::string text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    // The order of the tests matters: looking up a member is only valid on an object, and the type
    // must be known before GetInt reads the value.
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("ItemID") ||
        !document["ItemID"].IsInt()) {
        engine::log("GameScene: purchase result without an integer ItemID: %s", text.c_str());
        return;
    }
    const int itemId = document["ItemID"].GetInt();
    UserDataMgr* user = UserDataMgr::GetInstance();
    // The saturating sum stays at the largest value instead of overflowing.
    user->setPayTimes(SaturatingAdd(user->getPayTimes(), 1));
    // The number of coins comes from the payment table by item id; the message supplies only the
    // id.
    user->AddCoin(PaymentTable::GetPackCoins(static_cast<PayDataItemID>(itemId)));
    // The purchase is written at once, not left to the next SaveData event.
    Save();
}

void GameScene::OnPayFailed(std::string text) {
    // An empty text is accepted as a failure without details and is not logged as malformed. No
    // user data changes in either case.
    if (text.empty()) return;
    rapidjson::Document document;
    document.Parse(text.c_str());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("PayFaildEventID") ||
        !document["PayFaildEventID"].IsString()) {
        engine::log("GameScene: purchase failure without a PayFaildEventID: %s", text.c_str());
        return;
    }
    engine::logInfo("OnPayFailed PayFaildEventID = %s", document["PayFaildEventID"].GetString());
}

// Nothing has to be undone on a cancel, because coins are added only when a success message
// arrives.
void GameScene::OnPayCancel(std::string) {}

// --- custom events ------------------------------------------------------------------------------

void GameScene::OnSaveData(engine::EventCustom*) { Save(); }

void GameScene::OnRefreshUI(engine::EventCustom*) { m_GameLayer->RefreshUi(); }

void GameScene::OnLevelUp(engine::EventCustom*) {
    if (m_LevelUpLayer != nullptr) m_LevelUpLayer->ShowLayer();
}

void GameScene::OnLevelUpGiveReward(engine::EventCustom*) {
    // The reward is given before the save so that it is written with it. The save happens even
    // without the panel.
    if (m_LevelUpLayer != nullptr) m_LevelUpLayer->GiveReward();
    Save();
}

void GameScene::OnGetNewAlien(engine::EventCustom* event) {
    SendToHost(ToAndroidEvent_GetNewAlien);
    // The pointer is the one SellAlien put into the event and is only read during this call. If it
    // is null, the host has still been told but the collection is left as it is.
    const auto* alien = static_cast<const AlienData*>(event->getUserData());
    if (alien != nullptr && m_CollectionLayer != nullptr)
        m_CollectionLayer->SetAtlasCellGet(alien->AlienType, alien->IsSheetS);
}

void GameScene::OnSignInStateChange(engine::EventCustom*) {
    if (m_ConfigLayer != nullptr) m_ConfigLayer->UpdateLogInBtnState();
}

void GameScene::OnGetGiftCodeReward(engine::EventCustom* event) {
    // The event's data points to an int that names the issuer of the code.
    const auto* payload = static_cast<const int*>(event->getUserData());
    if (payload == nullptr) {
        engine::log("GameScene: gift-code reward without an issuer");
        return;
    }
    const auto firm = static_cast<eGiftCodeFirm>(*payload);
    UserDataMgr* user = UserDataMgr::GetInstance();
    // Each issuer pays once. A repeat is refused before any coins are added.
    if (user->CheckGiftCodeAlreadyGet(firm)) {
        SendToHost(ToAndroidEvent_GiftCodeRefused);
        return;
    }
    user->AddCoin(kGiftCodeCoins);
    m_GameLayer->RefreshUi();
    // The mark is set before saving, so the coins and the used-up code go into the same save. The
    // host hears of success only afterwards.
    user->SetGiftCodeAlreadyGet(firm);
    Save();
    SendToHost(ToAndroidEvent_GiftCodeAccepted);
}

// --- buttons and keys ---------------------------------------------------------------------------

void GameScene::OnConfigBtnClick(engine::Ref*, int type) {
    // Presses, moves and cancelled touches are ignored, so the panel opens once per completed tap.
    if (type != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    PlaySound(SoundId::Button);
    if (m_ConfigLayer != nullptr) m_ConfigLayer->Show();
}

void GameScene::OnShopBtnClick(engine::Ref*, int type) {
    if (type != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    PlaySound(SoundId::Button);
    if (m_ShopLayer != nullptr) m_ShopLayer->ShowLayer();
}

void GameScene::OnCollectionBtnClick(engine::Ref*, int type) {
    if (type != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    PlaySound(SoundId::Button);
    // Opening the collection puts out the icon that SellAlien lights when a type is sold for the
    // first time.
    m_GameLayer->getAtlasNewIcon()->setVisible(false);
    if (m_CollectionLayer != nullptr) m_CollectionLayer->ShowLayer();
}

void GameScene::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

void GameScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    // The scene takes no action of its own on the back key; it reports the release and leaves the
    // answer to the host.
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) SendToHost(ToAndroidEvent_BackKey);
}

// --- saving, planet and building ----------------------------------------------------------------

void GameScene::Save() {
    // The saved field is built afresh from the living aliens, so one that was sold or removed
    // drops out. Types with no alien on the field have no entry.
    std::map<eAlienType, std::vector<TheFieldAlienData>> field;
    for (Alien* alien : m_GameLayer->getalienMgr()->getAlienVec()) {
        TheFieldAlienData record = alien->gettheFieldAlienData();
        // The record is a copy and gets the sprite's present position, because physics moves the
        // sprite. The alien's own record is not altered.
        record.AlienPos = alien->getsprite()->getPosition();
        field[alien->getalienData()->AlienType].push_back(record);
    }
    UserDataMgr* user = UserDataMgr::GetInstance();
    // The new field must be handed over before save, which would otherwise write the previous one.
    user->SetTheFieldAlien(std::move(field));
    user->save();
}

void GameScene::ChgPlanet(ePlanetType planet) {
    // A planet without data keeps the former gravity, though it is still stored as the one in use.
    if (const PlanetData* data = DataDefine::GetInstance()->GetPlanetData(planet)) m_Gravity = data->Gravity;
    // The strength is applied again in the direction the device is held now, so changing planets
    // does not turn the field upright.
    SetGravity(static_cast<eScreenDirection>(m_ScreenDirection));
    UserDataMgr* user = UserDataMgr::GetInstance();
    user->setUsingPlanet(planet);
    m_GameLayer->SetEnvironment(planet, user->getUsingBuilding());
}

// Changes only the building; the planet is passed on as it is, and gravity needs no update.
void GameScene::ChgBuliding(eBuildingType building) {
    UserDataMgr* user = UserDataMgr::GetInstance();
    user->setUsingBuilding(building);
    m_GameLayer->SetEnvironment(user->getUsingPlanet(), building);
}

// --- physics ------------------------------------------------------------------------------------

void GameScene::initPhysicsWorld(const engine::Vec2& topPos, const engine::Vec2& bottomPos) {
    // The starting direction is down, matching the screen direction that init records.
    getPhysicsWorld()->setGravity(engine::Vec2(0.0f, -m_Gravity));

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    // The top and bottom walls are 30 percent of the height thick, and their centres lie 15
    // percent outside the limits, so their inner faces meet the limits. With h = 1000, a top of
    // 800 gives a centre at 950 and a wall from 800 to 1100.
    const auto band = static_cast<float>(h * 0.3);
    const float leftX = m_GameLayer->getLeftX();

    struct Wall {
        engine::Size size;
        engine::Vec2 centre;
        engine::PhysicsMaterial material;
    };
    // The side walls are a full screen wide. The left one ends exactly at leftX; the right one
    // starts one point inside the screen: with w = 640 its centre is at 959 and it spans 639 to
    // 1279.
    const std::array<Wall, 4> walls = {{
        {{w, band}, {0.5f * w, static_cast<float>(topPos.y + h * 0.15)}, {0.0f, 1.0f, 1.0f}},
        {{w, band}, {0.5f * w, bottomPos.y + -h * 0.15f}, {0.0f, 1.0f, 1.0f}},
        {{w, h}, {leftX - 0.5f * w, 0.5f * h}, {1.0f, 1.0f, 1.0f}},
        {{w, h}, {1.5f * w - 1.0f, 0.5f * h}, {1.0f, 1.0f, 1.0f}},
    }};
    for (const Wall& wall : walls) {
        auto* sprite = engine::Sprite::create();
        auto* body = engine::PhysicsBody::createBox(wall.size, wall.material);
        // A wall is neither pushed by aliens nor pulled by gravity, so the limits stay where the
        // HUD put them.
        body->setDynamic(false);
        body->setGravityEnable(false);
        body->setCategoryBitmask(kWallCategory);
        body->setContactTestBitmask(kContactTestBitmask);
        sprite->setPhysicsBody(body);
        sprite->setPosition(wall.centre);
        addChild(sprite);
    }
}

void GameScene::SetGravity(eScreenDirection direction) {
    engine::PhysicsWorld* world = getPhysicsWorld();
    if (world == nullptr) return;
    // The direction is stored only once a world is known to exist, and ChgPlanet reads it back to
    // reapply gravity.
    m_ScreenDirection = direction;
    switch (direction) {
        case eScreenDirection_Up: world->setGravity(engine::Vec2(0.0f, m_Gravity)); break;
        case eScreenDirection_Down: world->setGravity(engine::Vec2(0.0f, -m_Gravity)); break;
        case eScreenDirection_Left: world->setGravity(engine::Vec2(-m_Gravity, 0.0f)); break;
        case eScreenDirection_Right: world->setGravity(engine::Vec2(m_Gravity, 0.0f)); break;
    }
    // The aliens are told the direction as well, so they turn along with gravity.
    if (m_GameLayer != nullptr && m_GameLayer->getalienMgr() != nullptr) m_GameLayer->getalienMgr()->Rotate(direction);
}

void GameScene::onAcceleration(engine::Acceleration* acceleration, engine::Event*) {
    const double threshold = kTiltThreshold;
    int direction;
    // The sideways axis is tested first and wins if both exceed the limit. Between directions
    // nothing changes: held at 45 degrees each axis shows about 0.71 g, below 0.9, so the last
    // direction stays.
    if (acceleration->x >= threshold) direction = eScreenDirection_Right;
    else if (acceleration->x <= -threshold) direction = eScreenDirection_Left;
    else if (acceleration->y <= -threshold) direction = eScreenDirection_Down;
    else if (acceleration->y >= threshold) direction = eScreenDirection_Up;
    else return;
    // Readings keep arriving while the device is held still, so gravity and the aliens are updated
    // only when the direction differs.
    if (direction != m_ScreenDirection) SetGravity(static_cast<eScreenDirection>(direction));
}

bool GameScene::onContactBegin(engine::PhysicsContact& contact) {
    engine::PhysicsBody* a = contact.getShapeA()->getBody();
    engine::PhysicsBody* b = contact.getShapeB()->getBody();
    if (IsKind(a, kAlienCategory) && IsKind(b, kAlienCategory)) {
        // Each of the two aliens gets its own draw, so both, one or neither may be poked.
        MaybePoke(a);
        MaybePoke(b);
    }
    if (IsKind(a, kAlienCategory) && IsKind(b, kWallCategory)) MaybePoke(a);
    if (IsKind(a, kWallCategory) && IsKind(b, kAlienCategory)) MaybePoke(b);
    // Accepts the contact in every case; food is sorted out in the pre-solve step.
    return true;
}

bool GameScene::onCollisionContactBeginPre(engine::PhysicsContact& contact, engine::PhysicsContactPreSolve& solve) {
    engine::PhysicsBody* a = contact.getShapeA()->getBody();
    engine::PhysicsBody* b = contact.getShapeB()->getBody();
    if (a->getNode() == nullptr || b->getNode() == nullptr) return true;

    // The alien turns to face the way it rolls.
    if (engine::PhysicsBody* mover = IsKind(a, kAlienCategory) ? a : IsKind(b, kAlienCategory) ? b : nullptr) {
        if (Alien* alien = AlienOf(mover); alien != nullptr && alien->getsprite() != nullptr) {
            // Speeds from -20 to 20 leave the facing as it was, so an alien that hardly moves does
            // not flicker. When two aliens touch, only the first body's alien is turned.
            const float vx = mover->getVelocity().x;
            if (vx > 20.0f) alien->getsprite()->setFlippedX(true);
            else if (vx < -20.0f) alien->getsprite()->setFlippedX(false);
        }
    }

    AlienMgr* alienMgr = m_GameLayer->getalienMgr();
    // The two bodies can come in either order, so both pairings are tried.
    engine::PhysicsBody* foodBody = IsKind(a, kFoodCategory) && IsKind(b, kAlienCategory)   ? a
                                    : IsKind(a, kAlienCategory) && IsKind(b, kFoodCategory) ? b
                                                                                            : nullptr;
    // Food is handled before the full-field test below, so aliens can still eat when the field is
    // full.
    if (foodBody != nullptr) {
        Food* food = FoodOf(foodBody);
        Alien* eater = AlienOf(foodBody == a ? b : a);
        if (food != nullptr) {
            // The food's data is used before the food leaves its parent, since removal may destroy
            // it.
            alienMgr->AlienEatFood(food->getfoodData(), eater);
            food->removeFromParentAndCleanup(true);
        }
        // The contact is dropped, so an alien passes through the food it eats instead of bouncing
        // off it.
        solve.ignore();
        return false;
    }

    // Above the limit, contacts remain physical but no longer make aliens react: 503999 still
    // reacts, 504000 does not.
    if (alienMgr->getAllAlienTotalArea() > kFullFieldArea) return true;
    // When no alien can change state, there is no need to look at the pair.
    if (alienMgr->getHaveCanChgStateCount() <= 0) return true;

    if (IsKind(a, kAlienCategory) && IsKind(b, kAlienCategory)) {
        Alien* alienA = AlienOf(a);
        Alien* alienB = AlienOf(b);
        if (alienA == nullptr || alienB == nullptr) return true;
        // One contact causes at most one reaction. The alien able to change goes first in the
        // call, and if both can, it is the first body's.
        if (alienA->getCanChgState()) alienMgr->AlienAction(eHitType_Alien, alienA, alienB);
        else if (alienB->getCanChgState()) alienMgr->AlienAction(eHitType_Alien, alienB, alienA);
        return true;
    }
    engine::PhysicsBody* alienBody = IsKind(a, kAlienCategory) && IsKind(b, kWallCategory)   ? a
                                     : IsKind(a, kWallCategory) && IsKind(b, kAlienCategory) ? b
                                                                                             : nullptr;
    if (alienBody != nullptr) {
        Alien* alien = AlienOf(alienBody);
        // A wall hit has no second alien, so null is passed as the partner.
        if (alien != nullptr && alien->getCanChgState()) alienMgr->AlienAction(eHitType_Wall, alien, nullptr);
    }
    return true;
}

void GameScene::onCollisionContactSeperate(engine::PhysicsContact&) {}
