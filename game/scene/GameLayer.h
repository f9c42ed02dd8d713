// GameLayer: the heads-up layer of the main screen. It loads the main screen's scene files and
// binds their widgets by name, owns the alien manager (the field) and restores the saved aliens
// into it, shows coins, level, level progress and the energy countdown, and hosts the main
// screen's small overlays: the energy list, the food list, the message box, the energy change
// dialog, the social panel and the new-player guides. It routes touches on the field to the
// alien manager (poke) or, in sell mode, to selling.
// Promises: every bound member points at a live node for the layer's lifetime (a node missing
// from its scene file is logged and replaced by an unattached stand-in of the same kind, so a
// damaged file never crashes the screen); every overlay exists from init on and is only shown
// and hidden; the field's clock never runs backwards (negative elapsed times count as 0).
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/scene/LayerColor.h"
#include "game/app/NotifierDelegate.h"
#include "game/data/DataTypes.h"

namespace engine {
class ClippingNode;
class Event;
class Ref;
class Scale9Sprite;
class Sprite;
class Timeline;
class Touch;
namespace ui {
class Button;
class LoadingBar;
class TextBMFont;
}  // namespace ui
}  // namespace engine

class AlienMgr;

class GameLayer : public engine::LayerColor, public NotifierDelegate {
public:
    using Button = engine::ui::Button;
    using TextBMFont = engine::ui::TextBMFont;
    using LoadingBar = engine::ui::LoadingBar;

    static GameLayer* Create();
    ~GameLayer() override;
    bool init() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // --- bound members ----------------------------------------------------------------------
    virtual engine::Sprite* getPlantSprite() const { return PlantSprite; }
    virtual void setPlantSprite(engine::Sprite* value) { PlantSprite = value; }
    virtual Button* getSeedBtn() const { return SeedBtn; }
    virtual void setSeedBtn(Button* value) { SeedBtn = value; }
    virtual Button* getShopBtn() const { return ShopBtn; }
    virtual void setShopBtn(Button* value) { ShopBtn = value; }
    virtual Button* getCollectionBtn() const { return CollectionBtn; }
    virtual void setCollectionBtn(Button* value) { CollectionBtn = value; }
    virtual engine::Sprite* getAtlasNewIcon() const { return AtlasNewIcon; }
    virtual void setAtlasNewIcon(engine::Sprite* value) { AtlasNewIcon = value; }
    virtual Button* getConfigBtn() const { return ConfigBtn; }
    virtual void setConfigBtn(Button* value) { ConfigBtn = value; }
    virtual Button* getSocialBtn() const { return SocialBtn; }
    virtual void setSocialBtn(Button* value) { SocialBtn = value; }
    virtual Button* getFoodBtn() const { return FoodBtn; }
    virtual void setFoodBtn(Button* value) { FoodBtn = value; }
    virtual Button* getEnergyMainBtn() const { return EnergyMainBtn; }
    virtual void setEnergyMainBtn(Button* value) { EnergyMainBtn = value; }
    virtual TextBMFont* getCoinLable() const { return CoinLable; }
    virtual void setCoinLable(TextBMFont* value) { CoinLable = value; }
    virtual engine::Sprite* getBulidingSprite() const { return BulidingSprite; }
    virtual void setBulidingSprite(engine::Sprite* value) { BulidingSprite = value; }
    virtual float getLeftX() const { return LeftX; }
    virtual engine::Vec2 getTopPos() const { return TopPos; }
    virtual engine::Vec2 getBottomPos() const { return BottomPos; }
    virtual AlienMgr* getalienMgr() const { return alienMgr; }
    virtual LoadingBar* getLevelBar() const { return LevelBar; }
    virtual void setLevelBar(LoadingBar* value) { LevelBar = value; }
    virtual TextBMFont* getLevelLable() const { return LevelLable; }
    virtual void setLevelLable(TextBMFont* value) { LevelLable = value; }
    virtual LoadingBar* getEnergyBar() const { return EnergyBar; }
    virtual void setEnergyBar(LoadingBar* value) { EnergyBar = value; }
    virtual TextBMFont* getEnergyTimeLable() const { return EnergyTimeLable; }
    virtual void setEnergyTimeLable(TextBMFont* value) { EnergyTimeLable = value; }
    virtual engine::Node* getLevelBarBox() const { return LevelBarBox; }
    virtual Button* getSellBtn() const { return SellBtn; }
    virtual void setSellBtn(Button* value) { SellBtn = value; }
    virtual Button* getSellBackground() const { return SellBackground; }
    virtual void setSellBackground(Button* value) { SellBackground = value; }
    virtual Button* getEnergyListCloseBtn() const { return EnergyListCloseBtn; }
    virtual void setEnergyListCloseBtn(Button* value) { EnergyListCloseBtn = value; }
    virtual Button* getFoodChooseCloseBtn() const { return FoodChooseCloseBtn; }
    virtual void setFoodChooseCloseBtn(Button* value) { FoodChooseCloseBtn = value; }
    virtual Button* getSeedPromptCloseBtn() const { return SeedPromptCloseBtn; }
    virtual void setSeedPromptCloseBtn(Button* value) { SeedPromptCloseBtn = value; }
    virtual Button* getSocialCloseBtn() const { return SocialCloseBtn; }
    virtual void setSocialCloseBtn(Button* value) { SocialCloseBtn = value; }
    virtual Button* getSocialMoreGameBtn() const { return SocialMoreGameBtn; }
    virtual void setSocialMoreGameBtn(Button* value) { SocialMoreGameBtn = value; }
    virtual Button* getSocialShareBtn() const { return SocialShareBtn; }
    virtual void setSocialShareBtn(Button* value) { SocialShareBtn = value; }
    virtual Button* getSocialAchievementBtn() const { return SocialAchievementBtn; }
    virtual void setSocialAchievementBtn(Button* value) { SocialAchievementBtn = value; }
    virtual Button* getSocialRankingBtn() const { return SocialRankingBtn; }
    virtual void setSocialRankingBtn(Button* value) { SocialRankingBtn = value; }
    virtual Button* getEnergyChangeBuyBtn() const { return EnergyChangeBuyBtn; }
    virtual void setEnergyChangeBuyBtn(Button* value) { EnergyChangeBuyBtn = value; }
    virtual Button* getEnergyChangeCancelBtn() const { return EnergyChangeCancelBtn; }
    virtual void setEnergyChangeCancelBtn(Button* value) { EnergyChangeCancelBtn = value; }
    virtual TextBMFont* getNowCoinLabel() const { return NowCoinLabel; }
    virtual void setNowCoinLabel(TextBMFont* value) { NowCoinLabel = value; }
    virtual TextBMFont* getAfterCoinLabel() const { return AfterCoinLabel; }
    virtual void setAfterCoinLabel(TextBMFont* value) { AfterCoinLabel = value; }
    virtual TextBMFont* getEnergyChangeTimeLabel() const { return EnergyChangeTimeLabel; }
    virtual void setEnergyChangeTimeLabel(TextBMFont* value) { EnergyChangeTimeLabel = value; }
    virtual engine::Sprite* getEnergyChangeTimeSprite() const { return EnergyChangeTimeSprite; }
    virtual void setEnergyChangeTimeSprite(engine::Sprite* value) { EnergyChangeTimeSprite = value; }
    virtual Button* getTechRoot_1_ConfirmBtn() const { return TechRoot_1_ConfirmBtn; }
    virtual void setTechRoot_1_ConfirmBtn(Button* value) { TechRoot_1_ConfirmBtn = value; }
    virtual Button* getTechRoot_2_ConfirmBtn() const { return TechRoot_2_ConfirmBtn; }
    virtual void setTechRoot_2_ConfirmBtn(Button* value) { TechRoot_2_ConfirmBtn = value; }
    virtual Button* getTechRoot_3_ConfirmBtn() const { return TechRoot_3_ConfirmBtn; }
    virtual void setTechRoot_3_ConfirmBtn(Button* value) { TechRoot_3_ConfirmBtn = value; }
    virtual Button* getTechRoot_4_ConfirmBtn() const { return TechRoot_4_ConfirmBtn; }
    virtual void setTechRoot_4_ConfirmBtn(Button* value) { TechRoot_4_ConfirmBtn = value; }
    virtual Button* getTechGetAlien_ConfirmBtn() const { return TechGetAlien_ConfirmBtn; }
    virtual void setTechGetAlien_ConfirmBtn(Button* value) { TechGetAlien_ConfirmBtn = value; }
    virtual bool getSellState() const { return SellState; }

    // The overlays' roots (the guide's are null once it has been finished before this start).
    engine::Node* getEnergyChooseNode() const { return EnergyChooseNode; }
    engine::Node* getFoodChooseNode() const { return FoodChooseNode; }
    engine::Node* getSeedPromptNode() const { return SeedPromptNode; }
    engine::Sprite* getSeedPromptWord() const { return SeedPromptWord; }
    engine::Node* getSeedPromptButton() const { return SeedPromptButton; }
    engine::Node* getEnergyChangeNode() const { return EnergyChangeNode; }
    engine::Node* getSocialNode() const { return SocialNode; }
    engine::Node* getNewHandNode(int step) const { return NewHandNode[static_cast<std::size_t>(step - 1)]; }
    engine::ClippingNode* getGuideClipper() const { return GuideClipper; }
    engine::Scale9Sprite* getGuideStencil() const { return GuideStencil; }
    Button* getEnergyItemBtn(int option) const { return EnergyItemBtn[static_cast<std::size_t>(option - 1)]; }
    TextBMFont* getEnergyItemLable(int option) const { return EnergyItemLable[static_cast<std::size_t>(option - 1)]; }
    Button* getFoodItemBtn(int food) const { return FoodItemBtn[static_cast<std::size_t>(food - 1)]; }
    TextBMFont* getFoodItemLable(int food) const { return FoodItemLable[static_cast<std::size_t>(food - 1)]; }
    int getSellCount() const { return SellCount; }
    int getTapCount() const { return TapCount; }
    int getRubSeconds() const { return RubSeconds; }
    int getPauseTime() const { return PauseTime; }
    const EnergyData* getPendingEnergy() const { return PendingEnergy; }

    // --- construction and refresh -----------------------------------------------------------
    void RefreshUi();
    void SetEnvironment(ePlanetType planet, eBuildingType building);
    void InitSaveDataAlien();
    void AddAlien(TheFieldAlienData data, const AlienData* alienData, const engine::Vec2& position,
                  const engine::Vec2& velocity);
    void ShowMsg(MsgType type);
    void HideMsg();

    // --- host lifecycle ---------------------------------------------------------------------
    void OnAndroidPause(std::string text);
    void OnAndroidResume(std::string text);
    void OnExitGame();

    // --- social panel -----------------------------------------------------------------------
    void OnSocialBtnClick(engine::Ref* sender);
    void OnSocialCloseBtnClick(engine::Ref* sender);
    void OnSocialShareBtnClick(engine::Ref* sender);
    void OnSocialMoreGameBtnClick(engine::Ref* sender);
    void OnSocialAchievementBtnClick(engine::Ref* sender);
    void OnSocialRankingBtnClick(engine::Ref* sender);
    void capture(bool succeeded, const std::string& outputFile);

    // --- energy -----------------------------------------------------------------------------
    void InitEnergyTime();
    void EnergyTimer(float dt);
    void UseEnergy(EnergyData energy);
    void ShowEnergyChangeDialog(const EnergyData* energy);
    void OnEnergyMainBtnClick(engine::Ref* sender);
    void OnEnergyListCloseClick(engine::Ref* sender);
    void OnEnergyBtnClick(engine::Ref* sender);
    void OnEnergyChangeBuyBtnClick(engine::Ref* sender);
    void OnEnergyChangeCancelBtnClick(engine::Ref* sender);

    // --- seeding, feeding, selling ----------------------------------------------------------
    void OnSeedBtnClick(engine::Ref* sender);
    void OnSeedPromptCloseBtnClick(engine::Ref* sender);
    void OnFoodMainBtnClick(engine::Ref* sender);
    void OnFoodListCloseBtnClick(engine::Ref* sender);
    void OnFoodBtnClick(engine::Ref* sender);
    void setSellState(bool sellState);
    void OnSellBtnClick(engine::Ref* sender);
    void SellAlien(const AlienData* alienData, int alienLv, const engine::Vec2& position);
    // Credits at once every sale whose reward is still flying towards the coin count, so that a
    // save made now (pause, exit) holds it; those sales' labels then credit nothing more.
    void CreditPendingSales();

    // --- new-player guide -------------------------------------------------------------------
    void OnNewTech_1_Click(engine::Ref* sender);
    void OnNewTech_2_Click(engine::Ref* sender);
    void OnNewTech_3_Click(engine::Ref* sender);
    void OnNewTech_4_Click(engine::Ref* sender);
    void OnTechGetClick(engine::Ref* sender);
    void CheckWorldFullTimer(float dt);

private:
    friend class engine::Creator;
    GameLayer() = default;

    // A node of a scene file by name, of the kind the layer expects; see the header comment.
    template <typename T>
    T* Bind(engine::Node* root, const char* name, const char* file);
    // The root of a scene file added to `parent` (an empty node when the file cannot be read),
    // with its timeline, when asked for, run on it.
    engine::Node* LoadScene(const char* file, engine::Node* parent, engine::Timeline** timeline);
    // The field-clock restore: how the alien manager accounts for the time the game was away.
    void RestoreFieldClock(bool running, int seconds);
    void InitFieldClockOnStart();
    void StartEnergyTimer();
    void ShowEnergyTimeZero();
    // Moves the guide's window over `button`.
    void SetGuideWindow(Button* button);
    void BuildNewPlayerGuide();
    void BuildWorldFullGuide();
    void SellTouch(engine::Touch* touch, engine::Event* event);
    void CountTap();
    void CountRub();

    engine::Sprite* PlantSprite = nullptr;
    Button* SeedBtn = nullptr;
    Button* ShopBtn = nullptr;
    Button* CollectionBtn = nullptr;
    engine::Sprite* AtlasNewIcon = nullptr;
    Button* ConfigBtn = nullptr;
    Button* SocialBtn = nullptr;
    Button* FoodBtn = nullptr;
    Button* EnergyMainBtn = nullptr;
    TextBMFont* CoinLable = nullptr;
    engine::Sprite* BulidingSprite = nullptr;
    float LeftX = 0.0f;
    engine::Vec2 TopPos;
    engine::Vec2 BottomPos;
    AlienMgr* alienMgr = nullptr;
    LoadingBar* LevelBar = nullptr;
    TextBMFont* LevelLable = nullptr;
    LoadingBar* EnergyBar = nullptr;
    TextBMFont* EnergyTimeLable = nullptr;
    engine::Node* LevelBarBox = nullptr;
    Button* SellBtn = nullptr;
    Button* SellBackground = nullptr;
    Button* EnergyListCloseBtn = nullptr;
    Button* FoodChooseCloseBtn = nullptr;
    Button* SeedPromptCloseBtn = nullptr;
    Button* SocialCloseBtn = nullptr;
    Button* SocialMoreGameBtn = nullptr;
    Button* SocialShareBtn = nullptr;
    Button* SocialAchievementBtn = nullptr;
    Button* SocialRankingBtn = nullptr;
    Button* EnergyChangeBuyBtn = nullptr;
    Button* EnergyChangeCancelBtn = nullptr;
    TextBMFont* NowCoinLabel = nullptr;
    TextBMFont* AfterCoinLabel = nullptr;
    TextBMFont* EnergyChangeTimeLabel = nullptr;
    engine::Sprite* EnergyChangeTimeSprite = nullptr;
    Button* TechRoot_1_ConfirmBtn = nullptr;
    Button* TechRoot_2_ConfirmBtn = nullptr;
    Button* TechRoot_3_ConfirmBtn = nullptr;
    Button* TechRoot_4_ConfirmBtn = nullptr;
    Button* TechGetAlien_ConfirmBtn = nullptr;
    bool SellState = false;

    engine::Node* MainNode = nullptr;
    engine::Node* Main2Node = nullptr;
    engine::Node* SellNode = nullptr;
    engine::Node* EnergyChooseNode = nullptr;
    engine::Timeline* EnergyChooseTimeline = nullptr;
    std::array<TextBMFont*, 5> EnergyItemLable{};
    std::array<Button*, 5> EnergyItemBtn{};
    engine::Node* FoodChooseNode = nullptr;
    engine::Timeline* FoodChooseTimeline = nullptr;
    std::array<TextBMFont*, 5> FoodItemLable{};
    std::array<Button*, 5> FoodItemBtn{};
    engine::Node* SeedPromptNode = nullptr;
    engine::Timeline* SeedPromptTimeline = nullptr;
    engine::Sprite* SeedPromptWord = nullptr;
    engine::Node* SeedPromptButton = nullptr;
    engine::Node* EnergyChangeNode = nullptr;
    engine::Timeline* EnergyChangeTimeline = nullptr;
    engine::Node* SocialNode = nullptr;
    engine::ClippingNode* GuideClipper = nullptr;
    engine::Scale9Sprite* GuideStencil = nullptr;
    std::array<engine::Node*, 5> NewHandNode{};
    std::array<engine::Timeline*, 5> NewHandTimeline{};
    int SellCount = 0;
    // The rewards of sales not yet credited, by sale number.
    struct PendingSale {
        int coins;
        int exp;
    };
    std::map<unsigned, PendingSale> PendingSales;
    unsigned NextSaleNumber = 0;
    void CreditSale(unsigned saleNumber);
    int RubSeconds = 0;
    int LastRubTime = 0;
    const EnergyData* PendingEnergy = nullptr;
    int TapCount = 0;
    int LastTapTime = 0;
    int PauseTime = 0;
    // Holds the stand-ins of nodes missing from their scene files (never shown).
    engine::Node* MissingNodes = nullptr;
};
