// GameLayer: the heads-up layer of the main screen. It loads the HUD's scene files ("studio/
// Main.csb", "studio/Main_2.csb"), owns the alien manager (the field) and restores the saved
// aliens into it, shows coins, level and level progress, seeds the first alien, and routes
// touches on the field to the alien manager (poke, with the quick-tap and stroke counts) or, in
// sell mode, to selling. Everything else on the screen is a part it owns, each with its own
// nodes and handlers: the energy (list, change dialog, countdown), the food list, selling, the
// message box, the social box and the new-player guides. The accessors and On…Click handlers
// the rest of the game calls are kept here and forward to the part that does the work.
// Promises: every bound node is live for the layer's lifetime (a node missing from its scene
// file is a hidden stand-in, see SceneBinder); every overlay exists from init on and is only
// shown and hidden.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Vec2.h"
#include "engine/scene/LayerColor.h"
#include "game/app/NotifierDelegate.h"
#include "game/data/DataTypes.h"
#include "game/scene/HudEnergy.h"
#include "game/scene/HudFoodList.h"
#include "game/scene/HudGuide.h"
#include "game/scene/HudMessageBox.h"
#include "game/scene/HudSelling.h"
#include "game/scene/HudSocial.h"

namespace engine {
// The declarations below need pointers to these types and nothing more, so a source file that
// works on the nodes has to include their headers itself.
class Event;
class Sprite;
class Touch;
namespace ui {
class LoadingBar;
class TextBMFont;
}  // namespace ui
}  // namespace engine

class AlienMgr;

// A layer is ready for use once init has returned true. The inline forwarders dereference their
// part without testing it, and the parts do not exist before init builds them.
class GameLayer : public engine::LayerColor, public NotifierDelegate {
public:
    using Button = engine::ui::Button;
    using TextBMFont = engine::ui::TextBMFont;
    using LoadingBar = engine::ui::LoadingBar;

    static GameLayer* Create();
    ~GameLayer() override;
    // Intended for one run per layer: a second run would load the scene files again and build new
    // parts in place of the old ones.
    bool init() override;
    // Returns true in both modes, which claims the touch so that its moves reach onTouchMoved. The
    // poke and the tap count happen on first contact, not on release.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    // Does nothing, because poke, tap and stroke have all been dealt with by the time the finger
    // lifts.
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // --- the HUD's own widgets --------------------------------------------------------------
    virtual engine::Sprite* getPlantSprite() const { return PlantSprite; }
    // This setter and the similar ones below replace the layer's pointer alone. The scene tree and
    // the click bindings made in init stay as they were, so a new button has to be placed and
    // bound by the caller.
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
    // The x that the level bar box had when init loaded it; moving the box later does not change
    // this value.
    virtual float getLeftX() const { return LeftX; }
    // World coordinates read once in init. The y of TopPos and the y of BottomPos are the limits
    // given to the alien manager, and seeding uses them to find strays.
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

    // --- the parts' widgets, by the names the game gives them ---------------------------------
    virtual Button* getSellBtn() const { return Selling->getSellBtn(); }
    // From here on the setters change a pointer inside a part. The layer keeps no field of its own
    // for these widgets, so there is no second value to hold in step.
    virtual void setSellBtn(Button* value) { Selling->setSellBtn(value); }
    virtual Button* getSellBackground() const { return Selling->getSellBackground(); }
    virtual void setSellBackground(Button* value) { Selling->setSellBackground(value); }
    virtual Button* getEnergyListCloseBtn() const { return Energy->getListCloseBtn(); }
    virtual void setEnergyListCloseBtn(Button* value) { Energy->setListCloseBtn(value); }
    virtual Button* getFoodChooseCloseBtn() const { return FoodList->getCloseBtn(); }
    virtual void setFoodChooseCloseBtn(Button* value) { FoodList->setCloseBtn(value); }
    virtual Button* getSeedPromptCloseBtn() const { return MessageBox->getCloseBtn(); }
    virtual void setSeedPromptCloseBtn(Button* value) { MessageBox->setCloseBtn(value); }
    virtual Button* getSocialCloseBtn() const { return Social->getCloseBtn(); }
    virtual void setSocialCloseBtn(Button* value) { Social->setCloseBtn(value); }
    virtual Button* getSocialMoreGameBtn() const { return Social->getMoreGameBtn(); }
    virtual void setSocialMoreGameBtn(Button* value) { Social->setMoreGameBtn(value); }
    virtual Button* getSocialShareBtn() const { return Social->getShareBtn(); }
    virtual void setSocialShareBtn(Button* value) { Social->setShareBtn(value); }
    virtual Button* getSocialAchievementBtn() const { return Social->getAchievementBtn(); }
    virtual void setSocialAchievementBtn(Button* value) { Social->setAchievementBtn(value); }
    virtual Button* getSocialRankingBtn() const { return Social->getRankingBtn(); }
    virtual void setSocialRankingBtn(Button* value) { Social->setRankingBtn(value); }
    virtual Button* getEnergyChangeBuyBtn() const { return Energy->getChangeBuyBtn(); }
    virtual void setEnergyChangeBuyBtn(Button* value) { Energy->setChangeBuyBtn(value); }
    virtual Button* getEnergyChangeCancelBtn() const { return Energy->getChangeCancelBtn(); }
    virtual void setEnergyChangeCancelBtn(Button* value) { Energy->setChangeCancelBtn(value); }
    virtual TextBMFont* getNowCoinLabel() const { return Energy->getNowCoinLabel(); }
    virtual void setNowCoinLabel(TextBMFont* value) { Energy->setNowCoinLabel(value); }
    virtual TextBMFont* getAfterCoinLabel() const { return Energy->getAfterCoinLabel(); }
    virtual void setAfterCoinLabel(TextBMFont* value) { Energy->setAfterCoinLabel(value); }
    virtual TextBMFont* getEnergyChangeTimeLabel() const { return Energy->getChangeTimeLabel(); }
    virtual void setEnergyChangeTimeLabel(TextBMFont* value) { Energy->setChangeTimeLabel(value); }
    virtual engine::Sprite* getEnergyChangeTimeSprite() const { return Energy->getChangeTimeSprite(); }
    virtual void setEnergyChangeTimeSprite(engine::Sprite* value) { Energy->setChangeTimeSprite(value); }
    // The guides' confirm buttons share one numbered lookup: 1 to 4 are the TechRoot buttons and 5
    // is the TechGetAlien button. The numbers have to agree with those HudGuide uses.
    virtual Button* getTechRoot_1_ConfirmBtn() const { return Guide->getConfirmBtn(1); }
    virtual void setTechRoot_1_ConfirmBtn(Button* value) { Guide->setConfirmBtn(1, value); }
    virtual Button* getTechRoot_2_ConfirmBtn() const { return Guide->getConfirmBtn(2); }
    virtual void setTechRoot_2_ConfirmBtn(Button* value) { Guide->setConfirmBtn(2, value); }
    virtual Button* getTechRoot_3_ConfirmBtn() const { return Guide->getConfirmBtn(3); }
    virtual void setTechRoot_3_ConfirmBtn(Button* value) { Guide->setConfirmBtn(3, value); }
    virtual Button* getTechRoot_4_ConfirmBtn() const { return Guide->getConfirmBtn(4); }
    virtual void setTechRoot_4_ConfirmBtn(Button* value) { Guide->setConfirmBtn(4, value); }
    virtual Button* getTechGetAlien_ConfirmBtn() const { return Guide->getConfirmBtn(5); }
    virtual void setTechGetAlien_ConfirmBtn(Button* value) { Guide->setConfirmBtn(5, value); }
    // While this is true a touch on the layer neither pokes an alien nor adds to the tap and
    // stroke counts.
    virtual bool getSellState() const { return Selling->getSellState(); }

    // --- the parts ----------------------------------------------------------------------------
    HudEnergy& getEnergy() const { return *Energy; }
    // These references lead into parts owned through unique_ptr, so they must not be kept beyond
    // the life of the layer.
    HudFoodList& getFoodList() const { return *FoodList; }
    HudSelling& getSelling() const { return *Selling; }
    HudMessageBox& getMessageBox() const { return *MessageBox; }
    HudSocial& getSocial() const { return *Social; }
    HudGuide& getGuide() const { return *Guide; }
    // Lies between 0 and 49: the tap that would make it 50 sets it back to 0.
    int getTapCount() const { return TapCount; }
    // Changes when a move arrives, so it keeps its last value after a stroke has ended, until the
    // next stroke resets it.
    int getRubSeconds() const { return RubSeconds; }

    // --- the HUD ------------------------------------------------------------------------------
    void RefreshUi();
    // Updates the pictures and the alien manager. The layer stores nothing in the user data here,
    // although init reads the planet and building from there.
    void SetEnvironment(ePlanetType planet, eBuildingType building);
    // Has no test for aliens that are already in the field, so a second call hands the saved
    // records to the manager again.
    void InitSaveDataAlien();
    // The position is given apart from the one inside data, which is why restoring a stray alien
    // corrects both. The velocity is set after the alien has been added, since its physics body is
    // reached through the new alien.
    void AddAlien(TheFieldAlienData data, const AlienData* alienData, const engine::Vec2& position,
                  const engine::Vec2& velocity);
    // The sender is not read and may be null.
    void OnSeedBtnClick(engine::Ref* sender);

    // --- host lifecycle -----------------------------------------------------------------------
    void OnAndroidPause(std::string text);
    // The layer makes no use of the text; what to do on resume is worked out from the stored times
    // and the clock.
    void OnAndroidResume(std::string text);
    // Stops callbacks and actions but removes no alien, so the field can still be read afterwards.
    void OnExitGame();

    // --- forwarders to the parts --------------------------------------------------------------
    void ShowMsg(MsgType type) { MessageBox->Show(type); }
    void HideMsg() { MessageBox->Hide(); }
    void OnSeedPromptCloseBtnClick(engine::Ref* sender) { MessageBox->OnCloseBtnClick(sender); }
    void OnSocialBtnClick(engine::Ref* sender) { Social->OnOpenBtnClick(sender); }
    void OnSocialCloseBtnClick(engine::Ref* sender) { Social->OnCloseBtnClick(sender); }
    void OnSocialShareBtnClick(engine::Ref* sender) { Social->OnShareBtnClick(sender); }
    void OnSocialMoreGameBtnClick(engine::Ref* sender) { Social->OnMoreGameBtnClick(sender); }
    void OnSocialAchievementBtnClick(engine::Ref* sender) { Social->OnAchievementBtnClick(sender); }
    void OnSocialRankingBtnClick(engine::Ref* sender) { Social->OnRankingBtnClick(sender); }
    // Passed on even when succeeded is false, so a failure has to be handled in the social part.
    void capture(bool succeeded, const std::string& outputFile) { Social->capture(succeeded, outputFile); }
    void InitEnergyTime() { Energy->InitEnergyTime(); }
    // The remaining time comes from the clock and not from dt, so an extra call brings the display
    // up to date without shortening the countdown.
    void EnergyTimer(float dt) { Energy->EnergyTimer(dt); }
    void UseEnergy(EnergyData energy) { Energy->UseEnergy(energy); }
    // The data must not be null, because its price and length are read straight away.
    void ShowEnergyChangeDialog(const EnergyData* energy) { Energy->ShowEnergyChangeDialog(energy); }
    void OnEnergyMainBtnClick(engine::Ref* sender) { Energy->OnMainBtnClick(sender); }
    void OnEnergyListCloseClick(engine::Ref* sender) { Energy->OnListCloseClick(sender); }
    // The item is found by comparing the sender with the item buttons, so it has to be the clicked
    // button itself; a null or foreign sender buys nothing.
    void OnEnergyBtnClick(engine::Ref* sender) { Energy->OnEnergyBtnClick(sender); }
    void OnEnergyChangeBuyBtnClick(engine::Ref* sender) { Energy->OnChangeBuyBtnClick(sender); }
    void OnEnergyChangeCancelBtnClick(engine::Ref* sender) { Energy->OnChangeCancelBtnClick(sender); }
    // The food list opens in the energy list's place, never over it.
    void OnFoodMainBtnClick(engine::Ref* sender) {
        // With the food list already open the energy list is left alone. Otherwise it is closed
        // before the click is passed on, so that the food list finds its place free.
        if (!FoodList->isOpen()) Energy->CloseList();
        FoodList->OnMainBtnClick(sender);
    }
    void OnFoodListCloseBtnClick(engine::Ref* sender) { FoodList->OnCloseBtnClick(sender); }
    void OnFoodBtnClick(engine::Ref* sender) { FoodList->OnFoodBtnClick(sender); }
    // Touch handlers ask for the state on each event, so a change takes effect in the middle of a
    // touch: a finger already down has its next move sent to selling.
    void setSellState(bool sellState) { Selling->setSellState(sellState); }
    void OnSellBtnClick(engine::Ref* sender) { Selling->OnSellBtnClick(sender); }
    void SellAlien(const AlienData* alienData, int alienLv, const engine::Vec2& position) {
        Selling->SellAlien(alienData, alienLv, position);
    }
    // Credits at once every sale whose reward is still flying towards the coin count, so that a
    // save made now (pause, exit) holds it; those sales' labels then credit nothing more.
    void CreditPendingSales() { Selling->CreditPendingSales(); }
    void OnNewTech_1_Click(engine::Ref* sender) { Guide->OnNewTech_1_Click(sender); }
    void OnNewTech_2_Click(engine::Ref* sender) { Guide->OnNewTech_2_Click(sender); }
    void OnNewTech_3_Click(engine::Ref* sender) { Guide->OnNewTech_3_Click(sender); }
    void OnNewTech_4_Click(engine::Ref* sender) { Guide->OnNewTech_4_Click(sender); }
    void OnTechGetClick(engine::Ref* sender) { Guide->OnTechGetClick(sender); }
    void CheckWorldFullTimer(float dt) { Guide->CheckWorldFullTimer(dt); }

private:
    // The constructor is private, so this friendship is what lets the engine's creator build the
    // layer; other code has to go through Create.
    friend class engine::Creator;
    GameLayer() = default;

    // Follows a run of quick taps, in which neighbouring taps lie at most one clock second apart.
    void CountTap();
    // Counts seconds and not moves, so a fast stroke gains nothing over a slow one.
    void CountRub();

    // The widget pointers refer to nodes held by the scene tree, so the layer does not delete
    // them. They are null until init binds them.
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
    // Added as a child in init and also handed to several parts, so pointing this member at
    // another manager would leave those parts working on the old one.
    AlienMgr* alienMgr = nullptr;
    LoadingBar* LevelBar = nullptr;
    TextBMFont* LevelLable = nullptr;
    LoadingBar* EnergyBar = nullptr;
    TextBMFont* EnergyTimeLable = nullptr;
    engine::Node* LevelBarBox = nullptr;
    int RubSeconds = 0;
    // The clock second of the last move that began or lengthened a stroke; further moves within
    // that second leave it unchanged.
    int LastRubTime = 0;
    int TapCount = 0;
    // The value 0 stands for no tap so far, which lets the first tap count without measuring a
    // gap.
    int LastTapTime = 0;

    // The order of these members matters, as they are destroyed from the last to the first. Guide
    // goes before the Selling and Energy it refers to, and Energy goes before the FoodList and
    // MessageBox it refers to. Moving a part above one that it uses would leave it with a dangling
    // reference during destruction.
    std::unique_ptr<HudMessageBox> MessageBox;
    std::unique_ptr<HudFoodList> FoodList;
    std::unique_ptr<HudEnergy> Energy;
    std::unique_ptr<HudSelling> Selling;
    std::unique_ptr<HudSocial> Social;
    std::unique_ptr<HudGuide> Guide;
};
