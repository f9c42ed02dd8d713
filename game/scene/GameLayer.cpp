#include "game/scene/GameLayer.h"

#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "game/host/AchievementIds.h"
#include "game/host/AndroidEventMgr.h"
#include "game/ui/StudioUiExporter.h"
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
constexpr const char* kScreenshotFile = "screenshot.png";

// The message box's picture and whether its extra button shows, by MsgType.
struct MsgLook {
    const char* wordFrame;
    bool showButton;
};
constexpr MsgLook kMsgLooks[] = {
    {"word_08.png", true},   // 0: the field is not empty, nothing to seed
    {"word_15.png", false},  // 1: not enough coins
};

// The world position of a marker node (its position converted by its parent).
engine::Vec2 WorldPositionOf(engine::Node* node) {
    engine::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

GameLayer* GameLayer::Create() { return engine::create<GameLayer>(); }

GameLayer::~GameLayer() { NotifyUnRegediter(); }

template <typename T>
T* GameLayer::Bind(engine::Node* root, const char* name, const char* file) {
    engine::Node* node = StudioUiExporter::GetNodeByName(root, name);
    if (auto* bound = dynamic_cast<T*>(node)) return bound;
    engine::log("GameLayer: %s has no node \"%s\" of the expected kind; using a stand-in", file, name);
    T* standIn = T::create();
    MissingNodes->addChild(standIn);
    return standIn;
}

engine::Node* GameLayer::LoadScene(const char* file, engine::Node* parent, engine::Timeline** timeline) {
    engine::Node* root = engine::SceneLoader::createNode(file);
    if (root == nullptr) {
        engine::log("GameLayer: %s could not be loaded; its widgets are stand-ins", file);
        root = engine::Node::create();
    }
    parent->addChild(root);
    if (timeline != nullptr) {
        *timeline = engine::SceneLoader::createTimeline(file);
        if (*timeline == nullptr) *timeline = engine::Timeline::create();
        root->runAction(*timeline);
    }
    return root;
}

bool GameLayer::init() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), visible.width, visible.height)) return false;

    SellState = false;
    SellCount = 0;
    RubSeconds = 0;
    LastRubTime = 0;
    LeftX = 0.0f;
    TapCount = 0;
    LastTapTime = 0;
    PauseTime = 0;
    MissingNodes = engine::Node::create();
    MissingNodes->setVisible(false);
    addChild(MissingNodes);

    // The main screen.
    MainNode = engine::SceneLoader::createNode(kMainFile);
    if (MainNode == nullptr) {
        engine::log("GameLayer: %s could not be loaded; its widgets are stand-ins", kMainFile);
        MainNode = engine::Node::create();
    }
    PlantSprite = Bind<engine::Sprite>(MainNode, "PlantSprite", kMainFile);
    SeedBtn = Bind<Button>(MainNode, "SeedBtn", kMainFile);
    ShopBtn = Bind<Button>(MainNode, "ShopBtn", kMainFile);
    CollectionBtn = Bind<Button>(MainNode, "CollectionBtn", kMainFile);
    AtlasNewIcon = Bind<engine::Sprite>(MainNode, "new_1", kMainFile);
    ConfigBtn = Bind<Button>(MainNode, "ConfigBtn", kMainFile);
    SocialBtn = Bind<Button>(MainNode, "ConfigBtn_0", kMainFile);
    FoodBtn = Bind<Button>(MainNode, "FoodBtn", kMainFile);
    CoinLable = Bind<TextBMFont>(MainNode, "CoinLable", kMainFile);
    BulidingSprite = Bind<engine::Sprite>(MainNode, "BulidingSprite", kMainFile);
    TopPos = WorldPositionOf(Bind<engine::Node>(MainNode, "TopPosNode", kMainFile));
    BottomPos = WorldPositionOf(Bind<engine::Node>(MainNode, "BottomPosNode", kMainFile));
    AtlasNewIcon->setVisible(false);
    addChild(MainNode);

    // The field.
    alienMgr = AlienMgr::create();
    alienMgr->setTopY(TopPos.y);
    alienMgr->setBottomY(BottomPos.y);
    UserDataMgr* user = UserDataMgr::GetInstance();
    SetEnvironment(user->getUsingPlanet(), user->getUsingBuilding());
    alienMgr->RefreshAllAlienArea();
    InitSaveDataAlien();
    addChild(alienMgr);
    InitFieldClockOnStart();

    // Level, energy and the level bar.
    Main2Node = LoadScene(kMain2File, this, nullptr);
    EnergyMainBtn = Bind<Button>(Main2Node, "EnergyBtn", kMain2File);
    LevelBarBox = Bind<engine::Node>(Main2Node, "LevelBarBox", kMain2File);
    LevelBar = Bind<LoadingBar>(Main2Node, "LevelBar", kMain2File);
    LevelLable = Bind<TextBMFont>(Main2Node, "LevelLable", kMain2File);
    EnergyBar = Bind<LoadingBar>(Main2Node, "EnergyBar", kMain2File);
    EnergyTimeLable = Bind<TextBMFont>(Main2Node, "EnergyTimeLable", kMain2File);
    InitEnergyTime();
    LeftX = LevelBarBox->getPositionX();

    // Sell mode.
    SellNode = LoadScene(kSellFile, this, nullptr);
    SellBtn = Bind<Button>(SellNode, "SellBtn", kSellFile);
    SellBackground = Bind<Button>(SellNode, "Background", kSellFile);
    SellBackground->setVisible(false);

    // The energy list.
    EnergyChooseNode = LoadScene(kEnergyChooseFile, this, &EnergyChooseTimeline);
    EnergyListCloseBtn = Bind<Button>(EnergyChooseNode, "CloseBtn", kEnergyChooseFile);
    DataDefine* data = DataDefine::GetInstance();
    char name[32];
    for (int i = 1; i <= 5; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        std::snprintf(name, sizeof name, "Energy%dLable", i);
        EnergyItemLable[index] = Bind<TextBMFont>(EnergyChooseNode, name, kEnergyChooseFile);
        std::snprintf(name, sizeof name, "Energy%dBtn", i);
        EnergyItemBtn[index] = Bind<Button>(EnergyChooseNode, name, kEnergyChooseFile);
        if (const EnergyData* energy = data->GetEnergyData(i))
            EnergyItemLable[index]->setString(NumberToStdString(energy->Coin));
    }
    EnergyChooseNode->setVisible(false);

    // The food list.
    FoodChooseNode = LoadScene(kFoodChooseFile, this, &FoodChooseTimeline);
    FoodChooseCloseBtn = Bind<Button>(FoodChooseNode, "CloseBtn", kFoodChooseFile);
    for (int i = 1; i <= 5; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        std::snprintf(name, sizeof name, "Food%dLable", i);
        FoodItemLable[index] = Bind<TextBMFont>(FoodChooseNode, name, kFoodChooseFile);
        std::snprintf(name, sizeof name, "Food%dBtn", i);
        FoodItemBtn[index] = Bind<Button>(FoodChooseNode, name, kFoodChooseFile);
        if (const FoodData* food = data->GetFoodData(i))
            FoodItemBtn[index]->loadTextures(food->PicName, food->PicName, food->PicName);
    }
    FoodChooseNode->setVisible(false);

    // The message box.
    SeedPromptNode = LoadScene(kSeedPromptFile, this, &SeedPromptTimeline);
    SeedPromptCloseBtn = Bind<Button>(SeedPromptNode, "CloseBtn", kSeedPromptFile);
    SeedPromptWord = Bind<engine::Sprite>(SeedPromptNode, "word_08", kSeedPromptFile);
    SeedPromptButton = Bind<engine::Node>(SeedPromptNode, "button_01", kSeedPromptFile);
    SeedPromptNode->setVisible(false);

    // The energy change dialog.
    EnergyChangeNode = LoadScene(kEnergyChangeFile, this, &EnergyChangeTimeline);
    EnergyChangeBuyBtn = Bind<Button>(EnergyChangeNode, "BuyBtn", kEnergyChangeFile);
    EnergyChangeCancelBtn = Bind<Button>(EnergyChangeNode, "CancelBtn", kEnergyChangeFile);
    NowCoinLabel = Bind<TextBMFont>(EnergyChangeNode, "NowCoinLabel", kEnergyChangeFile);
    AfterCoinLabel = Bind<TextBMFont>(EnergyChangeNode, "AfterCoinLabel", kEnergyChangeFile);
    EnergyChangeTimeLabel = Bind<TextBMFont>(EnergyChangeNode, "EnergyTimeLabel", kEnergyChangeFile);
    EnergyChangeTimeSprite = Bind<engine::Sprite>(EnergyChangeNode, "Time", kEnergyChangeFile);
    EnergyChangeNode->setVisible(false);

    // The social panel.
    SocialNode = LoadScene(kSocialFile, this, nullptr);
    SocialCloseBtn = Bind<Button>(SocialNode, "ColseBtn", kSocialFile);
    SocialMoreGameBtn = Bind<Button>(SocialNode, "MoreGameBtn", kSocialFile);
    SocialShareBtn = Bind<Button>(SocialNode, "ShareBtn", kSocialFile);
    SocialAchievementBtn = Bind<Button>(SocialNode, "AchievementBtn", kSocialFile);
    SocialRankingBtn = Bind<Button>(SocialNode, "RankingBtn", kSocialFile);
    SocialNode->setVisible(false);

    // Click handlers, in the order the screen has always bound them.
    auto onClick = [this](Button* button, void (GameLayer::*handler)(engine::Ref*)) {
        button->addClickEventListener([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    };
    onClick(SocialBtn, &GameLayer::OnSocialBtnClick);
    onClick(SeedBtn, &GameLayer::OnSeedBtnClick);
    onClick(FoodBtn, &GameLayer::OnFoodMainBtnClick);
    onClick(EnergyMainBtn, &GameLayer::OnEnergyMainBtnClick);
    onClick(EnergyListCloseBtn, &GameLayer::OnEnergyListCloseClick);
    for (std::size_t i = 0; i < 5; ++i) {
        onClick(EnergyItemBtn[i], &GameLayer::OnEnergyBtnClick);
        onClick(FoodItemBtn[i], &GameLayer::OnFoodBtnClick);
    }
    onClick(FoodChooseCloseBtn, &GameLayer::OnFoodListCloseBtnClick);
    onClick(SeedPromptCloseBtn, &GameLayer::OnSeedPromptCloseBtnClick);
    onClick(SellBtn, &GameLayer::OnSellBtnClick);
    onClick(EnergyChangeBuyBtn, &GameLayer::OnEnergyChangeBuyBtnClick);
    onClick(EnergyChangeCancelBtn, &GameLayer::OnEnergyChangeCancelBtnClick);
    onClick(SocialCloseBtn, &GameLayer::OnSocialCloseBtnClick);
    onClick(SocialMoreGameBtn, &GameLayer::OnSocialMoreGameBtnClick);
    onClick(SocialShareBtn, &GameLayer::OnSocialShareBtnClick);
    onClick(SocialAchievementBtn, &GameLayer::OnSocialAchievementBtnClick);
    onClick(SocialRankingBtn, &GameLayer::OnSocialRankingBtnClick);

    if (!user->getAlreadyNewPlayerTech()) BuildNewPlayerGuide();
    if (!user->getAlreadyGetAlienTech()) BuildWorldFullGuide();

    RefreshUi();

    auto* touch = engine::EventListenerTouchOneByOne::create();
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
    LevelBar->setPercent(static_cast<float>(user->getPlayerExp()) / needed * 100.0f);
    for (int i = 1; i <= 5; ++i)
        FoodItemLable[static_cast<std::size_t>(i - 1)]->setString(NumberToStdString(user->GetFoodNum(i)));
}

void GameLayer::SetEnvironment(ePlanetType planet, eBuildingType building) {
    DataDefine* data = DataDefine::GetInstance();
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
            if (pos.x > visible.width || pos.y > visible.height || pos.x < 0.0f || pos.y < 0.0f)
                record.AlienPos = engine::Vec2(visible.width / 2.0f, visible.height / 2.0f);
            AddAlien(record, alienData, record.AlienPos, engine::Vec2::ZERO);
        }
    }
}

void GameLayer::AddAlien(TheFieldAlienData data, const AlienData* alienData, const engine::Vec2& position,
                         const engine::Vec2& velocity) {
    Alien* alien = alienMgr->AddAlien(data, alienData, position);
    if (alien == nullptr) return;
    if (engine::PhysicsBody* body = alien->getsprite()->getPhysicsBody()) body->setVelocity(velocity);
}

// --- message box --------------------------------------------------------------------------------

void GameLayer::ShowMsg(MsgType type) {
    const int index = static_cast<int>(type);
    if (index >= 0 && index < static_cast<int>(std::size(kMsgLooks))) {
        const MsgLook& look = kMsgLooks[index];
        SeedPromptWord->setSpriteFrame(look.wordFrame);
        SeedPromptButton->setVisible(look.showButton);
    }
    SeedPromptNode->setVisible(true);
    SeedPromptTimeline->gotoFrameAndPlay(0, false);
}

void GameLayer::HideMsg() { SeedPromptNode->setVisible(false); }

// --- host lifecycle -----------------------------------------------------------------------------

void GameLayer::OnAndroidPause(std::string) {
    PauseTime = static_cast<int>(engine::Clock::now());
    unschedule("EnergyTimer");
    alienMgr->StopTimer();  // also ends a catch-up replay in progress
}

void GameLayer::OnExitGame() {
    unscheduleAllCallbacks();
    alienMgr->unscheduleAllCallbacks();
    for (Alien* alien : alienMgr->getAlienVec()) {
        alien->stopAllActions();
        alien->getsprite()->stopAllActions();
    }
}

// --- social panel -------------------------------------------------------------------------------

void GameLayer::OnSocialBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    if (!SocialNode->isVisible()) SocialNode->setVisible(true);
}

void GameLayer::OnSocialCloseBtnClick(engine::Ref*) {
    PlaySound(SoundId::Cancel);
    SocialNode->setVisible(false);
}

void GameLayer::OnSocialMoreGameBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_MoreGames, "");
}

void GameLayer::OnSocialAchievementBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_ShowAchievements, "");
}

void GameLayer::OnSocialRankingBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_ShowLeaderboards, "");
}

void GameLayer::OnSocialShareBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    engine::Director::getInstance()->pause();
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + kScreenshotFile;
    engine::Renderer* renderer = engine::Renderer::getActive();
    if (renderer == nullptr) {
        capture(false, path);
        return;
    }
    engine::RefPtr<GameLayer> keep(this);
    renderer->captureScreen([keep](bool succeeded, const std::string& file) { keep->capture(succeeded, file); }, path);
}

void GameLayer::capture(bool succeeded, const std::string& outputFile) {
    engine::Director::getInstance()->resume();
    if (!succeeded) {
        engine::log("GameLayer: the screen could not be captured to %s", outputFile.c_str());
        return;
    }
    engine::log("capture");
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_Share, "");
}

// --- touches ------------------------------------------------------------------------------------

bool GameLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (SellState) {
        SellTouch(touch, event);
        return true;
    }
    alienMgr->TouchAlien(touch);
    CountTap();
    return true;
}

void GameLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (SellState) {
        SellTouch(touch, event);
        return;
    }
    alienMgr->TouchAlien(touch);
    CountRub();
}

void GameLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void GameLayer::SellTouch(engine::Touch* touch, engine::Event* event) {
    event->stopPropagation();
    const AlienData* alienData = nullptr;
    int alienLv = 1;
    engine::Vec2 position;
    if (alienMgr->SellClick(touch, alienData, alienLv, position)) SellAlien(alienData, alienLv, position);
}

void GameLayer::CountTap() {
    const auto now = static_cast<int>(engine::Clock::now());
    if (LastTapTime == 0) {
        LastTapTime = now;
        ++TapCount;
        return;
    }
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
    if (elapsed == 0) return;
    if (elapsed != 1) {
        RubSeconds = 0;
        LastRubTime = now;
        return;
    }
    ++RubSeconds;
    LastRubTime = now;
    if (RubSeconds == 20)
        AndroidEventMgr::GetInstance()->NotifyUnlockAchievement(AchievementIds::StrokeTwentySeconds, false, 1);
}
