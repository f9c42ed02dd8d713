/*
 * Builds the main screen in one long init and then keeps it going. The scene files are bound to
 * widgets, the field manager is filled from the saved records, and the overlays are handed to the
 * parts that drive them. Several parts get a callback to RefreshUi, which writes coins, level and
 * food counts back to the screen. Touches go to selling while its sell state is on and to the
 * field otherwise, where taps and strokes are timed by the clock. The steps of init depend on each
 * other, because later ones use nodes and parts set by earlier ones.
 */
#include "game/scene/GameLayer.h"

#include "engine/base/Clock.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "game/host/AchievementIds.h"
#include "game/host/AndroidEventMgr.h"
#include "game/ui/SceneBinder.h"
#include "game/ui/UiHelpers.h"
#include "game/user/UserDataMgr.h"

namespace {

constexpr const char* kMainFile = "studio/Main.csb";
constexpr const char* kMain2File = "studio/Main_2.csb";
constexpr const char* kSellFile = "studio/Sell.csb";
constexpr const char* kEnergyChooseFile = "studio/EnergyChoose.csb";
constexpr const char* kFoodChooseFile = "studio/FoodChoose.csb";
constexpr const char* kSeedPromptFile = "studio/SeedPrompt.csb";
constexpr const char* kEnergyChangeFile = "studio/EnergyChange.csb";
constexpr const char* kSocialFile = "studio/Social.csb";

// The world position of a marker node (its position converted by its parent).
engine::Vec2 WorldPositionOf(engine::Node* node) {
    // A node without a parent has no space to convert from, so its own position is taken as the
    // world position.
    engine::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

engine::Vec2 VisibleCentre() {
    // Half the visible width and height: 640 by 960 gives (320, 480). A new alien starts here and
    // a stray one is brought back to it.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return {visible.width / 2.0f, visible.height / 2.0f};
}

// An overlay's scene file added to the layer, its timeline running when it has one to play.
SceneBinder Overlay(const char* file, engine::Node* layer, bool timeline) {
    // The binder is returned after the scene has been attached, so the caller can still look up
    // nodes in it or hand it to a part.
    SceneBinder binder(file);
    binder.addTo(layer);
    if (timeline) binder.runTimeline();
    return binder;
}

}  // namespace

GameLayer* GameLayer::Create() { return engine::create<GameLayer>(); }

// The body of the destructor runs before the members are destroyed, so the parts still exist while
// this call is made.
GameLayer::~GameLayer() { NotifyUnRegediter(); }

bool GameLayer::init() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // A failed base setup ends init before anything is bound, which leaves the widget pointers and
    // the parts null.
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), visible.width, visible.height)) return false;

    RubSeconds = 0;
    LastRubTime = 0;
    LeftX = 0.0f;
    TapCount = 0;
    LastTapTime = 0;

    // The main screen.
    SceneBinder main(kMainFile);
    PlantSprite = main.Find<engine::Sprite>("PlantSprite");
    SeedBtn = main.Find<Button>("SeedBtn");
    ShopBtn = main.Find<Button>("ShopBtn");
    CollectionBtn = main.Find<Button>("CollectionBtn");
    AtlasNewIcon = main.Find<engine::Sprite>("new_1");
    ConfigBtn = main.Find<Button>("ConfigBtn");
    // The node name differs from the member: the social button is ConfigBtn_0 in the scene file,
    // so renaming that node breaks this lookup.
    SocialBtn = main.Find<Button>("ConfigBtn_0");
    FoodBtn = main.Find<Button>("FoodBtn");
    CoinLable = main.Find<TextBMFont>("CoinLable");
    BulidingSprite = main.Find<engine::Sprite>("BulidingSprite");
    // Both markers are read before the scene is added to the layer, so the conversion runs through
    // the scene's own nodes alone.
    TopPos = WorldPositionOf(main.Find("TopPosNode"));
    BottomPos = WorldPositionOf(main.Find("BottomPosNode"));
    AtlasNewIcon->setVisible(false);
    main.addTo(this);

    // The field.
    alienMgr = AlienMgr::create();
    alienMgr->setTopY(TopPos.y);
    alienMgr->setBottomY(BottomPos.y);
    UserDataMgr* user = UserDataMgr::GetInstance();
    // This writes through the plant and building sprites and alienMgr, so it has to follow their
    // setup. It comes before the saved aliens are added, which gives them a field that already has
    // its limits and environment.
    SetEnvironment(user->getUsingPlanet(), user->getUsingBuilding());
    alienMgr->RefreshAllAlienArea();
    InitSaveDataAlien();
    addChild(alienMgr);
    // The call is static because the energy part is built further down; the saved aliens are
    // already in the field by now.
    HudEnergy::InitFieldClockOnStart(alienMgr);

    // Level, energy and the level bar.
    SceneBinder main2 = Overlay(kMain2File, this, false);
    EnergyMainBtn = main2.Find<Button>("EnergyBtn");
    LevelBarBox = main2.Find("LevelBarBox");
    LevelBar = main2.Find<LoadingBar>("LevelBar");
    LevelLable = main2.Find<TextBMFont>("LevelLable");
    EnergyBar = main2.Find<LoadingBar>("EnergyBar");
    EnergyTimeLable = main2.Find<TextBMFont>("EnergyTimeLable");
    LeftX = LevelBarBox->getPositionX();

    // The overlays, in drawing order, then the parts that own them.
    SceneBinder sell = Overlay(kSellFile, this, false);
    SceneBinder energyList = Overlay(kEnergyChooseFile, this, true);
    SceneBinder foodList = Overlay(kFoodChooseFile, this, true);
    SceneBinder messageBox = Overlay(kSeedPromptFile, this, true);
    SceneBinder energyChange = Overlay(kEnergyChangeFile, this, true);
    SceneBinder social = Overlay(kSocialFile, this, false);
    // RefreshUi goes through FoodList, so a part must not run this callback while it is itself
    // being built before that pointer is set.
    auto refresh = [this] { RefreshUi(); };
    MessageBox = std::make_unique<HudMessageBox>(messageBox);
    FoodList = std::make_unique<HudFoodList>(foodList, alienMgr, TopPos.y, refresh);
    // The energy part takes references to the message box and the food list, which is why those
    // two are built first.
    Energy =
        std::make_unique<HudEnergy>(energyList, energyChange, this, HudEnergy::HudWidgets{EnergyBar, EnergyTimeLable},
                                    alienMgr, *MessageBox, *FoodList, refresh);
    Energy->InitEnergyTime();
    Selling = std::make_unique<HudSelling>(
        sell, this, HudSelling::HudWidgets{FoodBtn, EnergyMainBtn, LevelBarBox, LevelBar, CoinLable, AtlasNewIcon},
        alienMgr, refresh);
    Social = std::make_unique<HudSocial>(social, this);

    // The HUD's buttons that open a part.
    SceneBinder::OnClick(SocialBtn, Social.get(), &HudSocial::OnOpenBtnClick);
    // Seeding and food are bound to the layer itself: seeding is done here, and the food handler
    // closes the energy list before it passes the click on.
    SceneBinder::OnClick(SeedBtn, this, &GameLayer::OnSeedBtnClick);
    SceneBinder::OnClick(FoodBtn, this, &GameLayer::OnFoodMainBtnClick);
    SceneBinder::OnClick(EnergyMainBtn, Energy.get(), &HudEnergy::OnMainBtnClick);

    // The guides hold references to energy and selling and so come last. Their seed action passes
    // a null sender, which OnSeedBtnClick ignores.
    Guide = std::make_unique<HudGuide>(
        this, alienMgr, *Energy, *Selling, [this] { OnSeedBtnClick(nullptr); }, refresh);
    // Each guide is built while its flag in the user data is still unset; the Guide object exists
    // either way, so its accessors have something to forward to.
    if (!user->getAlreadyNewPlayerTech()) Guide->BuildNewPlayerGuide();
    if (!user->getAlreadyGetAlienTech()) Guide->BuildWorldFullGuide();

    RefreshUi();

    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Other listeners can still receive a touch that onTouchBegan has claimed.
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    return true;
}

// --- refresh, environment, saved aliens ---------------------------------------------------------

void GameLayer::RefreshUi() {
    UserDataMgr* user = UserDataMgr::GetInstance();
    CoinLable->setString(NumberToStdString(user->getCoin()));
    LevelLable->setString(NumberToStdString(user->getPlayerLv()));
    const auto needed = static_cast<float>(DataDefine::GetInstance()->GetPlayerExpData(user->getPlayerLv()));
    // Experience as a share of what the current level needs: 30 of 120 gives 25 percent. Both
    // values are floats, as an integer division would give 0 for a partly filled level.
    LevelBar->setPercent(static_cast<float>(user->getPlayerExp()) / needed * 100.0f);
    FoodList->RefreshCounts();
}

void GameLayer::SetEnvironment(ePlanetType planet, eBuildingType building) {
    DataDefine* data = DataDefine::GetInstance();
    // A planet or building without data keeps the picture already shown, while the manager is
    // still told both values.
    if (const PlanetData* planetData = data->GetPlanetData(planet)) PlantSprite->setTexture(planetData->PicName);
    if (const BuildingData* buildingData = data->GetBuildingData(building))
        BulidingSprite->setTexture(buildingData->PicName);
    alienMgr->SetEnvironment(planet, building);
}

void GameLayer::InitSaveDataAlien() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (const auto& [type, records] : UserDataMgr::GetInstance()->GetTheFieldAlienData()) {
        const AlienData* alienData = DataDefine::GetInstance()->GetAlienData(type);
        if (alienData == nullptr) {
            engine::log("GameLayer: saved aliens of unknown type %d are left out", static_cast<int>(type));
            continue;
        }
        for (TheFieldAlienData record : records) {
            const engine::Vec2 pos = record.AlienPos;
            // The edges count as inside: at a width of 640 an x of 640 stays, but 641 or -1 sends
            // the alien to the centre. The loop works on a copy of the record, so the saved one
            // keeps its old position.
            if (pos.x > visible.width || pos.y > visible.height || pos.x < 0.0f || pos.y < 0.0f)
                record.AlienPos = engine::Vec2(visible.width / 2.0f, visible.height / 2.0f);
            AddAlien(record, alienData, record.AlienPos, engine::Vec2::ZERO);
        }
    }
}

void GameLayer::AddAlien(TheFieldAlienData data, const AlienData* alienData, const engine::Vec2& position,
                         const engine::Vec2& velocity) {
    Alien* alien = alienMgr->AddAlien(data, alienData, position);
    // Without an alien there is nothing to set in motion; an alien whose sprite has no physics
    // body is kept, but gets no starting velocity.
    if (alien == nullptr) return;
    if (engine::PhysicsBody* body = alien->getsprite()->getPhysicsBody()) body->setVelocity(velocity);
}

// --- seeding ------------------------------------------------------------------------------------

void GameLayer::OnSeedBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    const std::vector<Alien*> aliens = alienMgr->getAlienVec();
    // An empty field gets one alien of the first type, moving to the right, and the seeding
    // achievement is reported. With aliens present none is added: strays are brought back and the
    // player is told that seeding is not possible.
    if (aliens.empty()) {
        AddAlien(TheFieldAlienData(), DataDefine::GetInstance()->GetAlienData(eAlienType_0), VisibleCentre(),
                 engine::Vec2(400.0f, 0.0f));
        AndroidEventMgr::GetInstance()->NotifyUnlockAchievement(AchievementIds::Seeding, false, 1);
        return;
    }
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (Alien* alien : aliens) {
        engine::Sprite* sprite = alien->getsprite();
        const engine::Vec2 pos = sprite->getPosition();
        // The height is tested against the field's markers here, not against the visible area as
        // for saved aliens.
        if (pos.x > width || pos.x < 0.0f || pos.y > TopPos.y || pos.y < BottomPos.y) {
            // The body is taken off before the sprite is moved and set again at the new place; the
            // mass follows once that is done.
            alien->RemovePhysicsBody();
            sprite->setPosition(VisibleCentre());
            alien->ReSetPhysicsBody();
            alien->RefreshMass();
        }
    }
    ShowMsg(MsgType_CannotSeed);
}

// --- host lifecycle -----------------------------------------------------------------------------

void GameLayer::OnAndroidPause(std::string) {
    Energy->OnPause();
    alienMgr->StopTimer();  // also ends a catch-up replay in progress
}

void GameLayer::OnAndroidResume(std::string) { Energy->OnResume(); }

void GameLayer::OnExitGame() {
    unscheduleAllCallbacks();
    alienMgr->unscheduleAllCallbacks();
    for (Alien* alien : alienMgr->getAlienVec()) {
        // Actions run on the alien and on its sprite separately, so both have to be stopped.
        alien->stopAllActions();
        alien->getsprite()->stopAllActions();
    }
}

// --- touches ------------------------------------------------------------------------------------

bool GameLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (Selling->getSellState()) {
        Selling->SellTouch(touch, event);
        return true;
    }
    alienMgr->TouchAlien(touch);
    CountTap();
    return true;
}

void GameLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (Selling->getSellState()) {
        Selling->SellTouch(touch, event);
        return;
    }
    // The stroke is counted for every move outside sell state, whether or not the finger is over
    // an alien.
    alienMgr->TouchAlien(touch);
    CountRub();
}

void GameLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void GameLayer::CountTap() {
    const auto now = static_cast<int>(engine::Clock::now());
    if (LastTapTime == 0) {
        LastTapTime = now;
        ++TapCount;
        return;
    }
    // Times are whole seconds, and a gap of 0 or 1 continues the run. From a fresh start, 49 taps
    // raise TapCount to 49 and the 50th plays the sound. A tap after a longer gap sets the count
    // to 0 without counting itself, so 50 more are needed.
    if (now - LastTapTime > 1) {
        TapCount = 0;
    } else if (TapCount + 1 > 49) {
        TapCount = 0;
        PlaySound(SoundId::QuickTaps);
    } else {
        ++TapCount;
    }
    LastTapTime = now;
}

void GameLayer::CountRub() {
    const auto now = static_cast<int>(engine::Clock::now());
    const int elapsed = now - LastRubTime;
    // Many moves arrive within one second, and this lets that second count once.
    if (elapsed == 0) return;
    // Any gap other than 1 starts a new stroke at 0, including a clock that moved back. A stroke
    // begun at second 100 with moves in each second reaches 20 at second 120.
    if (elapsed != 1) {
        RubSeconds = 0;
        LastRubTime = now;
        return;
    }
    ++RubSeconds;
    LastRubTime = now;
    // Testing for equality reports the achievement once in a stroke, although RubSeconds keeps
    // rising afterwards.
    if (RubSeconds == 20)
        AndroidEventMgr::GetInstance()->NotifyUnlockAchievement(AchievementIds::StrokeTwentySeconds, false, 1);
}
