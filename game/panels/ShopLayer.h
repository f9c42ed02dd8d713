// ShopLayer: the shop, an overlay over the main screen with four tabs. Food units, planets and
// buildings are bought with coins (planets and buildings behind a player-level lock); an owned
// planet or building can be put in use; crystal packs are bought through the host's store. Every
// item but the crystals opens a popup with its pictures, its price and the coins now and after.
// The shop is made once per game scene and only shown and hidden afterwards: the tab, the pages
// and the popups stay as they were while it is hidden, and opening it redraws everything.
// Promises: a purchase happens only when the coins cover the price and never leaves them below
// 0; the not-enough-coins mark always comes back to where it started, however often it shakes.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/NotifierDelegate.h"

class SceneBinder;

class ShopLayer : public engine::LayerColor, public NotifierDelegate {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    static ShopLayer* Create();
    ~ShopLayer() override;
    bool init() override;

    // Redraws everything, shows the shop and plays its timeline from the start.
    void ShowLayer();
    // Redraws the current tab and its popup.
    int RefreshUi();
    void ShowFoodInfo();
    void ShowPlanetInfo();
    void ShowBuildInfo();

    void OnCloseBtnClick(engine::Ref* sender, TouchEventType type);
    void OnPreviousBtnClick(engine::Ref* sender, TouchEventType type);
    void OnNextBtnClick(engine::Ref* sender, TouchEventType type);
    void OnFoodTagBtnClick(engine::Ref* sender, TouchEventType type);
    void OnPlanetTagBtnClick(engine::Ref* sender, TouchEventType type);
    void OnBuildTagBtnClick(engine::Ref* sender, TouchEventType type);
    void OnCrystalTagBtnClick(engine::Ref* sender, TouchEventType type);
    void OnFoodItemBtnClick(engine::Ref* sender, TouchEventType type);
    void OnPlanetItemBtnClick(engine::Ref* sender, TouchEventType type);
    void OnBuildItemBtnClick(engine::Ref* sender, TouchEventType type);
    void OnCrystalItemBtnClick(engine::Ref* sender, TouchEventType type);
    void OnFoodInfoCloseBtnClick(engine::Ref* sender, TouchEventType type);
    void OnPlanetInfoCloseBtnClick(engine::Ref* sender, TouchEventType type);
    void OnBuildInfoCloseBtnClick(engine::Ref* sender, TouchEventType type);
    void OnFoodInfoBuyBtnClick(engine::Ref* sender, TouchEventType type);
    // Buys the planet of the popup, or puts it in use when it is owned.
    void OnPlanetInfoBuyBtnClick(engine::Ref* sender, TouchEventType type);
    // Buys the building of the popup, or puts it in use when it is owned.
    void OnBuildInfoBuyBtnClick(engine::Ref* sender, TouchEventType type);

    virtual engine::ui::Button* getBackground() const { return m_Background; }
    virtual void setBackground(engine::ui::Button* value) { m_Background = value; }
    virtual engine::ui::Button* getCloseBtn() const { return m_CloseBtn; }
    virtual void setCloseBtn(engine::ui::Button* value) { m_CloseBtn = value; }
    virtual engine::ui::Button* getPreviousBtn() const { return m_PreviousBtn; }
    virtual void setPreviousBtn(engine::ui::Button* value) { m_PreviousBtn = value; }
    virtual engine::ui::Button* getNextBtn() const { return m_NextBtn; }
    virtual void setNextBtn(engine::ui::Button* value) { m_NextBtn = value; }
    virtual engine::ui::TextBMFont* getTotalPageLable() const { return m_TotalPageLable; }
    virtual void setTotalPageLable(engine::ui::TextBMFont* value) { m_TotalPageLable = value; }
    virtual engine::ui::TextBMFont* getPageSymbol() const { return m_PageSymbol; }
    virtual void setPageSymbol(engine::ui::TextBMFont* value) { m_PageSymbol = value; }
    virtual engine::ui::TextBMFont* getThisPageLable() const { return m_ThisPageLable; }
    virtual void setThisPageLable(engine::ui::TextBMFont* value) { m_ThisPageLable = value; }
    virtual engine::Node* getFoodNode() const { return m_FoodNode; }
    virtual void setFoodNode(engine::Node* value) { m_FoodNode = value; }
    virtual engine::Node* getPlanetNode() const { return m_PlanetNode; }
    virtual void setPlanetNode(engine::Node* value) { m_PlanetNode = value; }
    virtual engine::ui::PageView* getPlanetPageView() const { return m_PlanetPageView; }
    virtual void setPlanetPageView(engine::ui::PageView* value) { m_PlanetPageView = value; }
    virtual engine::Node* getBuildNode() const { return m_BuildNode; }
    virtual void setBuildNode(engine::Node* value) { m_BuildNode = value; }
    virtual engine::ui::PageView* getBuildPageView() const { return m_BuildPageView; }
    virtual void setBuildPageView(engine::ui::PageView* value) { m_BuildPageView = value; }
    virtual engine::Node* getCrystalNode() const { return m_CrystalNode; }
    virtual void setCrystalNode(engine::Node* value) { m_CrystalNode = value; }
    virtual engine::Node* getCurrentNode() const { return m_CurrentNode; }
    virtual void setCurrentNode(engine::Node* value) { m_CurrentNode = value; }
    virtual engine::ui::PageView* getCurrentPageView() const { return m_CurrentPageView; }
    virtual void setCurrentPageView(engine::ui::PageView* value) { m_CurrentPageView = value; }
    virtual engine::Node* getFoodInfo() const { return m_FoodInfo; }
    virtual void setFoodInfo(engine::Node* value) { m_FoodInfo = value; }
    virtual engine::ui::Button* getFoodBackground() const { return m_FoodBackground; }
    virtual void setFoodBackground(engine::ui::Button* value) { m_FoodBackground = value; }
    virtual engine::ui::Button* getFoodInfoCancelBtn() const { return m_FoodInfoCancelBtn; }
    virtual void setFoodInfoCancelBtn(engine::ui::Button* value) { m_FoodInfoCancelBtn = value; }
    virtual engine::ui::Button* getFoodInfoBuyBtn() const { return m_FoodInfoBuyBtn; }
    virtual void setFoodInfoBuyBtn(engine::ui::Button* value) { m_FoodInfoBuyBtn = value; }
    virtual engine::Sprite* getFoodNoneGemPic() const { return m_FoodNoneGemPic; }
    virtual void setFoodNoneGemPic(engine::Sprite* value) { m_FoodNoneGemPic = value; }
    virtual engine::Node* getFoodCoinBarNode() const { return m_FoodCoinBarNode; }
    virtual void setFoodCoinBarNode(engine::Node* value) { m_FoodCoinBarNode = value; }
    virtual int getSelectedFood() const { return m_SelectedFood; }
    virtual void setSelectedFood(int value) { m_SelectedFood = value; }
    virtual engine::Node* getPlanetInfo() const { return m_PlanetInfo; }
    virtual void setPlanetInfo(engine::Node* value) { m_PlanetInfo = value; }
    virtual engine::ui::Button* getPlanetBackground() const { return m_PlanetBackground; }
    virtual void setPlanetBackground(engine::ui::Button* value) { m_PlanetBackground = value; }
    virtual engine::ui::Button* getPlanetInfoCancelBtn() const { return m_PlanetInfoCancelBtn; }
    virtual void setPlanetInfoCancelBtn(engine::ui::Button* value) { m_PlanetInfoCancelBtn = value; }
    virtual engine::ui::Button* getPlanetInfoBuyBtn() const { return m_PlanetInfoBuyBtn; }
    virtual void setPlanetInfoBuyBtn(engine::ui::Button* value) { m_PlanetInfoBuyBtn = value; }
    virtual engine::ui::Button* getPlanetInfoUseBtn() const { return m_PlanetInfoUseBtn; }
    virtual void setPlanetInfoUseBtn(engine::ui::Button* value) { m_PlanetInfoUseBtn = value; }
    virtual engine::Sprite* getPlanetNoneGemPic() const { return m_PlanetNoneGemPic; }
    virtual void setPlanetNoneGemPic(engine::Sprite* value) { m_PlanetNoneGemPic = value; }
    virtual engine::Node* getPlanetCoinBarNode() const { return m_PlanetCoinBarNode; }
    virtual void setPlanetCoinBarNode(engine::Node* value) { m_PlanetCoinBarNode = value; }
    virtual int getSelectedPlanet() const { return m_SelectedPlanet; }
    virtual void setSelectedPlanet(int value) { m_SelectedPlanet = value; }
    virtual engine::Node* getBuildInfo() const { return m_BuildInfo; }
    virtual void setBuildInfo(engine::Node* value) { m_BuildInfo = value; }
    virtual engine::ui::Button* getBuildBackground() const { return m_BuildBackground; }
    virtual void setBuildBackground(engine::ui::Button* value) { m_BuildBackground = value; }
    virtual engine::ui::Button* getBuildInfoCancelBtn() const { return m_BuildInfoCancelBtn; }
    virtual void setBuildInfoCancelBtn(engine::ui::Button* value) { m_BuildInfoCancelBtn = value; }
    virtual engine::ui::Button* getBuildInfoBuyBtn() const { return m_BuildInfoBuyBtn; }
    virtual void setBuildInfoBuyBtn(engine::ui::Button* value) { m_BuildInfoBuyBtn = value; }
    virtual engine::ui::Button* getBuildInfoUseBtn() const { return m_BuildInfoUseBtn; }
    virtual void setBuildInfoUseBtn(engine::ui::Button* value) { m_BuildInfoUseBtn = value; }
    virtual engine::Sprite* getBuildNoneGemPic() const { return m_BuildNoneGemPic; }
    virtual void setBuildNoneGemPic(engine::Sprite* value) { m_BuildNoneGemPic = value; }
    virtual engine::Node* getBuildCoinBarNode() const { return m_BuildCoinBarNode; }
    virtual void setBuildCoinBarNode(engine::Node* value) { m_BuildCoinBarNode = value; }
    virtual int getSelectedBuild() const { return m_SelectedBuild; }
    virtual void setSelectedBuild(int value) { m_SelectedBuild = value; }
    virtual engine::ui::Button* getCrystal_Btn() const { return m_Crystal_Btn; }
    virtual void setCrystal_Btn(engine::ui::Button* value) { m_Crystal_Btn = value; }
    virtual engine::ui::Button* getBuild_Btn() const { return m_Build_Btn; }
    virtual void setBuild_Btn(engine::ui::Button* value) { m_Build_Btn = value; }
    virtual engine::ui::Button* getPlanet_Btn() const { return m_Planet_Btn; }
    virtual void setPlanet_Btn(engine::ui::Button* value) { m_Planet_Btn = value; }
    virtual engine::ui::Button* getFood_Btn() const { return m_Food_Btn; }
    virtual void setFood_Btn(engine::ui::Button* value) { m_Food_Btn = value; }
    virtual engine::ui::Button* getCurrentTag_Btn() const { return m_CurrentTag_Btn; }
    virtual void setCurrentTag_Btn(engine::ui::Button* value) { m_CurrentTag_Btn = value; }
    virtual const engine::Color3B& getCurrentTag_Color() const { return m_CurrentTag_Color; }
    virtual void setCurrentTag_Color(const engine::Color3B& value) { m_CurrentTag_Color = value; }

    static constexpr const char* kSceneFile = "studio/Shop.csb";
    // A selected tab button's tint, and the tint a deselected one gets back.
    static constexpr engine::Color3B kSelectedTagColor{254, 235, 184};
    static constexpr engine::Color3B kDeselectedTagColor{221, 150, 68};
    static constexpr int kFoodRows = 5;
    static constexpr int kPlaceRows = 9;  // planets and buildings each
    static constexpr int kPlaceSlots = 12;
    static constexpr int kCrystalButtons = 6;

private:
    friend class engine::Creator;
    ShopLayer() = default;

    // The marks of one planet or building slot in a tab's list.
    struct SlotMarks {
        engine::Node* Lock = nullptr;
        engine::Node* LevelNode = nullptr;
        engine::Node* Use = nullptr;
        engine::Node* Have = nullptr;
    };
    // What a popup refreshes besides its bound members.
    struct InfoNodes {
        engine::ui::TextBMFont* HaveLabel = nullptr;  // food: units owned
        engine::ui::TextBMFont* FoodLabel = nullptr;  // food: units per purchase
        engine::ui::TextBMFont* CoinLabel = nullptr;
        engine::ui::TextBMFont* NowCoinLabel = nullptr;
        engine::ui::TextBMFont* AfterCoinLabel = nullptr;
        engine::Sprite* Pic = nullptr;
        engine::Sprite* Name = nullptr;
        engine::Sprite* Conditions[4] = {};
        engine::Node* UseMark = nullptr;  // planets and buildings: "in use" and "owned" captions
        engine::Node* HaveMark = nullptr;
        engine::Node* BuyBtnNode = nullptr;
        engine::Node* UseBtnNode = nullptr;
        engine::Node* NeedLvTag = nullptr;  // planets and buildings: why a locked item cannot be bought
        engine::ui::TextBMFont* NeedLvLabel = nullptr;
    };
    // A planet or building row, and everything in which the two tabs and popups differ.
    struct PlaceRow;
    struct PlaceTab;

    void BindPlaceTab(SceneBinder& file, const PlaceTab& tab, void (ShopLayer::*handler)(engine::Ref*, TouchEventType));
    void BindInfo(SceneBinder& file, engine::Node* info, const char* pic, const char* name, const char* condition,
                  InfoNodes& nodes);
    void SelectTab(engine::Node* node, engine::ui::PageView* pageView, engine::ui::Button* tagButton);
    void RefreshFood();
    void RefreshPlaceTab(const PlaceTab& tab);
    void BuyOrUsePlace(const PlaceTab& tab);
    PlaceTab PlanetTab();
    PlaceTab BuildTab();
    // The number in a button's name read with `pattern`, or nothing for another sender.
    static std::optional<int> ButtonNumber(engine::Ref* sender, const char* pattern);
    // Shakes the not-enough-coins mark; `reset` holds its start position while it shakes.
    void ShakeNoneGemPic(engine::Sprite* mark, std::optional<engine::Vec2>& reset);
    static void RunReset(engine::Sprite* mark, std::optional<engine::Vec2>& reset);

    engine::ui::Button* m_Background = nullptr;
    engine::ui::Button* m_CloseBtn = nullptr;
    engine::ui::Button* m_PreviousBtn = nullptr;
    engine::ui::Button* m_NextBtn = nullptr;
    engine::ui::TextBMFont* m_TotalPageLable = nullptr;
    engine::ui::TextBMFont* m_PageSymbol = nullptr;
    engine::ui::TextBMFont* m_ThisPageLable = nullptr;
    engine::Node* m_FoodNode = nullptr;
    engine::Node* m_PlanetNode = nullptr;
    engine::ui::PageView* m_PlanetPageView = nullptr;
    engine::Node* m_BuildNode = nullptr;
    engine::ui::PageView* m_BuildPageView = nullptr;
    engine::Node* m_CrystalNode = nullptr;
    engine::Node* m_CurrentNode = nullptr;
    engine::ui::PageView* m_CurrentPageView = nullptr;
    engine::Node* m_FoodInfo = nullptr;
    engine::ui::Button* m_FoodBackground = nullptr;
    engine::ui::Button* m_FoodInfoCancelBtn = nullptr;
    engine::ui::Button* m_FoodInfoBuyBtn = nullptr;
    engine::Sprite* m_FoodNoneGemPic = nullptr;
    engine::Node* m_FoodCoinBarNode = nullptr;
    int m_SelectedFood = 0;
    engine::Node* m_PlanetInfo = nullptr;
    engine::ui::Button* m_PlanetBackground = nullptr;
    engine::ui::Button* m_PlanetInfoCancelBtn = nullptr;
    engine::ui::Button* m_PlanetInfoBuyBtn = nullptr;
    engine::ui::Button* m_PlanetInfoUseBtn = nullptr;
    engine::Sprite* m_PlanetNoneGemPic = nullptr;
    engine::Node* m_PlanetCoinBarNode = nullptr;
    int m_SelectedPlanet = 0;
    engine::Node* m_BuildInfo = nullptr;
    engine::ui::Button* m_BuildBackground = nullptr;
    engine::ui::Button* m_BuildInfoCancelBtn = nullptr;
    engine::ui::Button* m_BuildInfoBuyBtn = nullptr;
    engine::ui::Button* m_BuildInfoUseBtn = nullptr;
    engine::Sprite* m_BuildNoneGemPic = nullptr;
    engine::Node* m_BuildCoinBarNode = nullptr;
    int m_SelectedBuild = 0;
    engine::ui::Button* m_Crystal_Btn = nullptr;
    engine::ui::Button* m_Build_Btn = nullptr;
    engine::ui::Button* m_Planet_Btn = nullptr;
    engine::ui::Button* m_Food_Btn = nullptr;
    engine::ui::Button* m_CurrentTag_Btn = nullptr;
    engine::Color3B m_CurrentTag_Color;

    // The tree of the scene file, a child of the layer, and its timeline, kept by the layer.
    engine::Node* m_ShopNode = nullptr;
    engine::RefPtr<engine::Timeline> m_ShopTimeline;
    std::optional<engine::Vec2> m_FoodNoneGemPicReset;
    std::optional<engine::Vec2> m_PlanetNoneGemPicReset;
    std::optional<engine::Vec2> m_BuildNoneGemPicReset;

    engine::ui::TextBMFont* m_FoodNumLabels[kFoodRows] = {};
    SlotMarks m_PlanetSlots[kPlaceRows];
    SlotMarks m_BuildSlots[kPlaceRows];
    InfoNodes m_FoodInfoNodes;
    InfoNodes m_PlanetInfoNodes;
    InfoNodes m_BuildInfoNodes;
};
