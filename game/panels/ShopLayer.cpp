/*
 * Runs the shop: four tabs of goods, popups for buying food, planets and buildings, and payment
 * requests for crystals. A tap on a food, planet or building turns the button's number into a
 * selected key, opens the popup and calls RefreshUi, which redraws the current tab and its popup
 * from the player data and the shop tables. Planets and buildings share one code path, driven by a
 * PlaceTab that PlanetTab or BuildTab builds anew for each use. m_CurrentNode decides what is
 * refreshed, so it must be set, and the nodes bound by init, before RefreshUi runs.
 */
#include "game/panels/ShopLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/host/AchievementIds.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/PaymentMgr.h"
#include "game/ui/SceneBinder.h"
#include "game/scene/GameScene.h"
#include "game/ui/UiHelpers.h"
#include "game/user/UserDataMgr.h"

using engine::ui::Button;
using engine::ui::TextBMFont;

namespace {

// The not-enough-coins shake: x moves of 0.1 s each, adding up to nothing.
const float kShakeMoves[] = {+50, -90, +70, -50, +30, -15, +5};
// Seven moves make a shake of 0.7 s. The offsets from the rest position are +50, -40, +30, -20,
// +10, -5 and 0, so a changed list must still sum to 0 or the mark ends beside its place.
constexpr float kShakeStepTime = 0.1f;

// The pattern must hold exactly one %d: "Food%dBtn" with 3 gives "Food3Btn". A result longer than
// 63 characters is cut off, and the lookup would then search for the shortened name.
std::string numbered(const char* pattern, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

void setText(TextBMFont* label, int value) { label->setString(NumberToStdString(value)); }

void post(const char* event) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }

// Touch handlers are called for several phases of one touch; acting on the end alone makes one tap
// count once.
bool ended(ShopLayer::TouchEventType type) { return type == ShopLayer::TouchEventType::ENDED; }

}  // namespace

// A planet or building row as the shop shows it.
struct ShopLayer::PlaceRow {
    // The strings are borrowed from the table row, not copied, so a PlaceRow must not outlive that
    // row. The methods here fetch one, use it and drop it.
    const std::string* PicName;
    const std::string* NamePicName;
    const std::string* ConditionPics[4];
    int Price;
    int NeedPlayerLv;

    // Works for planet and building rows alike because both have fields of these names. A null row
    // becomes an empty optional, which callers test before they read anything.
    template <typename Row>
    static std::optional<PlaceRow> Of(const Row* row) {
        if (!row) return std::nullopt;
        return PlaceRow{&row->PicName,
                        &row->NamePicName,
                        {&row->ConditionPic1, &row->ConditionPic2, &row->ConditionPic3, &row->ConditionPic4},
                        row->Price,
                        row->NeedPlayerLv};
    }
};

// What the planet tab and the building tab, with their popups, do differently.
struct ShopLayer::PlaceTab {
    const char* Prefix;  // of the node names: "Planet" or "Build"
    const char* BuyLogLine;
    engine::Node* TabNode;
    engine::Node* Info;
    Button* BuyBtn;
    Button* UseBtn;
    engine::Sprite* NoneGemPic;
    engine::Node* CoinBarNode;
    // Points to the layer's own member, not to a value inside this short-lived struct, because the
    // shake's last step still needs it after the PlaceTab is gone.
    std::optional<engine::Vec2>* Reset;
    InfoNodes* Nodes;
    // The first element of the layer's array of slot marks, indexed by the zero-based row key.
    // BindPlaceTab fills it once and RefreshPlaceTab reads it on later refreshes through another
    // PlaceTab.
    SlotMarks* Slots;
    // Selected and Using are zero-based keys copied when the PlaceTab is built. They do not follow
    // later changes, so build a new PlaceTab after a purchase or a switch instead of keeping one.
    int Selected;
    int Using;
    const char* OwnThree;  // achievements for owning 3 and 6
    const char* OwnSix;
    std::function<std::optional<PlaceRow>(int key)> Row;
    // Row, Possess, Add, OwnedCount and Use hide the different tables, enums and player-data calls
    // behind a plain int key, so the shared code never names a planet or a building.
    std::function<bool(int key)> Possess;
    std::function<void(int key)> Add;
    std::function<std::size_t()> OwnedCount;
    std::function<void(int key)> Use;
};

ShopLayer* ShopLayer::Create() { return engine::create<ShopLayer>(); }

ShopLayer::~ShopLayer() { NotifyUnRegediter(); }

// Copies the node pointers as they are at the moment of the call. During init the popup's members
// are still unbound when this is first called, which works because BindPlaceTab reads nothing but
// the prefix, the tab node, the slots and the row lookup.
ShopLayer::PlaceTab ShopLayer::PlanetTab() {
    UserDataMgr* user = UserDataMgr::GetInstance();
    return PlaceTab{"Planet",
                    "buy planet",
                    m_PlanetNode,
                    m_PlanetInfo,
                    m_PlanetInfoBuyBtn,
                    m_PlanetInfoUseBtn,
                    m_PlanetNoneGemPic,
                    m_PlanetCoinBarNode,
                    &m_PlanetNoneGemPicReset,
                    &m_PlanetInfoNodes,
                    m_PlanetSlots,
                    m_SelectedPlanet,
                    user->getUsingPlanet(),
                    AchievementIds::OwnThreePlanets,
                    AchievementIds::OwnSixPlanets,
                    [](int key) { return PlaceRow::Of(DataDefine::GetInstance()->GetShopData_Planet(key)); },
                    [user](int key) { return user->PossessPlanet(static_cast<ePlanetType>(key)); },
                    [user](int key) { user->AddPlanetData(static_cast<ePlanetType>(key)); },
                    [user] { return user->GetPlanetData().size(); },
                    [this](int key) {
                        // Switching is the scene's job, so the shop must be a direct child of a
                        // GameScene; under any other parent the request is logged and nothing
                        // changes.
                        if (auto* scene = dynamic_cast<GameScene*>(getParent()))
                            scene->ChgPlanet(static_cast<ePlanetType>(key));
                        else engine::log("ShopLayer: no game scene to change the planet in");
                    }};
}

// The building counterpart of PlanetTab, with the same field order. The initialiser is positional,
// so a field added to PlaceTab has to be inserted at the same place in both functions.
ShopLayer::PlaceTab ShopLayer::BuildTab() {
    UserDataMgr* user = UserDataMgr::GetInstance();
    return PlaceTab{"Build",
                    "buy build",
                    m_BuildNode,
                    m_BuildInfo,
                    m_BuildInfoBuyBtn,
                    m_BuildInfoUseBtn,
                    m_BuildNoneGemPic,
                    m_BuildCoinBarNode,
                    &m_BuildNoneGemPicReset,
                    &m_BuildInfoNodes,
                    m_BuildSlots,
                    m_SelectedBuild,
                    user->getUsingBuilding(),
                    AchievementIds::OwnThreeBuildings,
                    AchievementIds::OwnSixBuildings,
                    [](int key) { return PlaceRow::Of(DataDefine::GetInstance()->GetShopData_Build(key)); },
                    [user](int key) { return user->PossessBuilding(static_cast<eBuildingType>(key)); },
                    [user](int key) { user->AddBuildingData(static_cast<eBuildingType>(key)); },
                    [user] { return user->GetBuildingData().size(); },
                    [this](int key) {
                        if (auto* scene = dynamic_cast<GameScene*>(getParent()))
                            scene->ChgBuliding(static_cast<eBuildingType>(key));
                        else engine::log("ShopLayer: no game scene to change the building in");
                    }};
}

// Binds everything first, then hides the tabs and popups, opens the food tab as the current one
// and refreshes it. The layer itself stays hidden until ShowLayer.
bool ShopLayer::init() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), visible.width, visible.height)) return false;

    m_FoodNoneGemPicReset.reset();
    m_PlanetNoneGemPicReset.reset();
    m_BuildNoneGemPicReset.reset();

    SceneBinder file(kSceneFile);
    m_ShopNode = file.getRoot();
    m_ShopTimeline = file.getTimeline();

    auto bind = [this](Button* button, void (ShopLayer::*handler)(engine::Ref*, TouchEventType)) {
        SceneBinder::OnTouch(button, this, handler);
    };

    m_Background = file.Find<Button>(m_ShopNode, "Background");
    m_CloseBtn = file.Find<Button>(m_ShopNode, "CloseBtn");
    m_PreviousBtn = file.Find<Button>(m_ShopNode, "PreviousBtn");
    m_NextBtn = file.Find<Button>(m_ShopNode, "NextBtn");
    m_TotalPageLable = file.Find<TextBMFont>(m_ShopNode, "TotalPageLable");
    m_PageSymbol = file.Find<TextBMFont>(m_ShopNode, "PageSymbol");
    m_ThisPageLable = file.Find<TextBMFont>(m_ShopNode, "ThisPageLable");
    // The background is a button too: a tap on it closes the shop through the same handler as the
    // close button.
    bind(m_Background, &ShopLayer::OnCloseBtnClick);
    bind(m_CloseBtn, &ShopLayer::OnCloseBtnClick);
    bind(m_PreviousBtn, &ShopLayer::OnPreviousBtnClick);
    bind(m_NextBtn, &ShopLayer::OnNextBtnClick);

    // Food tab.
    m_FoodNode = file.Find<engine::Node>(m_ShopNode, "FoodNode");
    // Food keys start at 1 and match the number in the node names, whereas the label array starts
    // at 0, hence k - 1.
    for (int k = 1; k <= kFoodRows; ++k) {
        bind(file.Find<Button>(m_FoodNode, numbered("Food%dBtn", k)), &ShopLayer::OnFoodItemBtnClick);
        m_FoodNumLabels[k - 1] = file.Find<TextBMFont>(m_FoodNode, numbered("Food%dNumLabel", k));
        const ShopData_Food* row = DataDefine::GetInstance()->GetShopData_Food(k);
        // Without a table row the picture, price and amount keep what the scene file holds; the
        // button and the count label are already bound by then.
        if (!row) continue;
        (file.Find<engine::Sprite>(m_FoodNode, numbered("Food%dIcon", k)))->setSpriteFrame(row->PicName);
        setText(file.Find<TextBMFont>(m_FoodNode, numbered("Food%dGemLabel", k)), row->Price);
        setText(file.Find<TextBMFont>(m_FoodNode, numbered("Food%dBuyLabel", k)), row->Num);
    }

    // Planet and building tabs.
    m_PlanetNode = file.Find<engine::Node>(m_ShopNode, "PlanetNode");
    m_PlanetPageView = file.Find<engine::ui::PageView>(m_PlanetNode, "PlanetPageView");
    // The tab node has to be found before PlanetTab is called, since the PlaceTab copies the
    // pointer. The same order holds for the building tab below.
    BindPlaceTab(file, PlanetTab(), &ShopLayer::OnPlanetItemBtnClick);
    m_BuildNode = file.Find<engine::Node>(m_ShopNode, "BuildNode");
    m_BuildPageView = file.Find<engine::ui::PageView>(m_BuildNode, "BuildPageView");
    BindPlaceTab(file, BuildTab(), &ShopLayer::OnBuildItemBtnClick);

    // Crystal tab.
    m_CrystalNode = file.Find<engine::Node>(m_ShopNode, "CrystalNode");
    for (int n = 1; n <= kCrystalButtons; ++n)
        bind(file.Find<Button>(m_CrystalNode, numbered("Crystal%dBtn", n)), &ShopLayer::OnCrystalItemBtnClick);

    // The popups.
    m_FoodInfo = file.Find<engine::Node>(m_ShopNode, "FoodInfo");
    m_FoodBackground = file.Find<Button>(m_FoodInfo, "FoodBackground");
    m_FoodInfoCancelBtn = file.Find<Button>(m_FoodInfo, "FoodInfoCancelBtn");
    m_FoodInfoBuyBtn = file.Find<Button>(m_FoodInfo, "FoodInfoBuyBtn");
    m_FoodNoneGemPic = file.Find<engine::Sprite>(m_FoodInfo, "NoneGemPic");
    m_FoodCoinBarNode = file.Find<engine::Node>(m_FoodInfo, "CoinBarNode");
    // BindInfo fills the nodes that the three popups have in common; those that one kind of popup
    // needs in addition, such as HaveLabel here, are set right after it.
    BindInfo(file, m_FoodInfo, "Food_Pic", "Food_Name", "Food_Description_%d", m_FoodInfoNodes);
    m_FoodInfoNodes.HaveLabel = file.Find<TextBMFont>(m_FoodInfo, "HaveLabel");
    m_FoodInfoNodes.FoodLabel = file.Find<TextBMFont>(m_FoodInfo, "FoodLabel");
    bind(m_FoodBackground, &ShopLayer::OnFoodInfoCloseBtnClick);
    bind(m_FoodInfoCancelBtn, &ShopLayer::OnFoodInfoCloseBtnClick);
    bind(m_FoodInfoBuyBtn, &ShopLayer::OnFoodInfoBuyBtnClick);

    // The planet and building popups use the same names for many nodes, "BuyBtn" and "CoinBarNode"
    // among them, so each lookup starts from its own popup and not from the shop's root.
    m_PlanetInfo = file.Find<engine::Node>(m_ShopNode, "PlanetInfo");
    m_PlanetBackground = file.Find<Button>(m_PlanetInfo, "PlanetBackground");
    m_PlanetInfoCancelBtn = file.Find<Button>(m_PlanetInfo, "CancelBtn");
    m_PlanetInfoBuyBtn = file.Find<Button>(m_PlanetInfo, "BuyBtn");
    m_PlanetInfoUseBtn = file.Find<Button>(m_PlanetInfo, "UseBtn");
    m_PlanetNoneGemPic = file.Find<engine::Sprite>(m_PlanetInfo, "NoneGemPic");
    m_PlanetCoinBarNode = file.Find<engine::Node>(m_PlanetInfo, "CoinBarNode");
    BindInfo(file, m_PlanetInfo, "Planet_Pic", "Planet_Name", "condition_%d", m_PlanetInfoNodes);
    m_PlanetInfoNodes.UseMark = file.Find<engine::Node>(m_PlanetInfo, "PlanetUse");
    m_PlanetInfoNodes.HaveMark = file.Find<engine::Node>(m_PlanetInfo, "PlanetHave");
    m_PlanetInfoNodes.BuyBtnNode = file.Find<engine::Node>(m_PlanetInfo, "BuyBtnNode");
    m_PlanetInfoNodes.UseBtnNode = file.Find<engine::Node>(m_PlanetInfo, "UseBtnNode");
    m_PlanetInfoNodes.NeedLvTag = file.Find<engine::Node>(m_PlanetInfo, "NeedLvTag");
    m_PlanetInfoNodes.NeedLvLabel = file.Find<TextBMFont>(m_PlanetInfo, "NeedLvLabel");
    bind(m_PlanetBackground, &ShopLayer::OnPlanetInfoCloseBtnClick);
    bind(m_PlanetInfoCancelBtn, &ShopLayer::OnPlanetInfoCloseBtnClick);
    bind(m_PlanetInfoBuyBtn, &ShopLayer::OnPlanetInfoBuyBtnClick);
    // Buy and use share one handler. BuyOrUsePlace decides by ownership which of the two a press
    // means, and RefreshPlaceTab shows the matching button.
    bind(m_PlanetInfoUseBtn, &ShopLayer::OnPlanetInfoBuyBtnClick);

    m_BuildInfo = file.Find<engine::Node>(m_ShopNode, "BuildInfo");
    m_BuildBackground = file.Find<Button>(m_BuildInfo, "BuildBackground");
    m_BuildInfoCancelBtn = file.Find<Button>(m_BuildInfo, "CancelBtn");
    m_BuildInfoBuyBtn = file.Find<Button>(m_BuildInfo, "BuyBtn");
    m_BuildInfoUseBtn = file.Find<Button>(m_BuildInfo, "UseBtn");
    m_BuildNoneGemPic = file.Find<engine::Sprite>(m_BuildInfo, "NoneGemPic");
    m_BuildCoinBarNode = file.Find<engine::Node>(m_BuildInfo, "CoinBarNode");
    BindInfo(file, m_BuildInfo, "Build_Pic", "Build_Name", "condition_%d", m_BuildInfoNodes);
    m_BuildInfoNodes.UseMark = file.Find<engine::Node>(m_BuildInfo, "BuildUse");
    m_BuildInfoNodes.HaveMark = file.Find<engine::Node>(m_BuildInfo, "BuildHave");
    m_BuildInfoNodes.BuyBtnNode = file.Find<engine::Node>(m_BuildInfo, "BuyBtnNode");
    m_BuildInfoNodes.UseBtnNode = file.Find<engine::Node>(m_BuildInfo, "UseBtnNode");
    m_BuildInfoNodes.NeedLvTag = file.Find<engine::Node>(m_BuildInfo, "NeedLvTag");
    m_BuildInfoNodes.NeedLvLabel = file.Find<TextBMFont>(m_BuildInfo, "NeedLvLabel");
    bind(m_BuildBackground, &ShopLayer::OnBuildInfoCloseBtnClick);
    bind(m_BuildInfoCancelBtn, &ShopLayer::OnBuildInfoCloseBtnClick);
    bind(m_BuildInfoBuyBtn, &ShopLayer::OnBuildInfoBuyBtnClick);
    bind(m_BuildInfoUseBtn, &ShopLayer::OnBuildInfoBuyBtnClick);

    // Tab buttons.
    m_Crystal_Btn = file.Find<Button>(m_ShopNode, "Crystal_Btn");
    m_Build_Btn = file.Find<Button>(m_ShopNode, "Build_Btn");
    m_Planet_Btn = file.Find<Button>(m_ShopNode, "Planet_Btn");
    m_Food_Btn = file.Find<Button>(m_ShopNode, "Food_Btn");
    bind(m_Crystal_Btn, &ShopLayer::OnCrystalTagBtnClick);
    bind(m_Build_Btn, &ShopLayer::OnBuildTagBtnClick);
    bind(m_Planet_Btn, &ShopLayer::OnPlanetTagBtnClick);
    bind(m_Food_Btn, &ShopLayer::OnFoodTagBtnClick);

    addChild(m_ShopNode);
    // The tabs and popups all start hidden, whatever state the scene file left them in, so that
    // exactly one tab is visible once the food tab is switched on.
    for (engine::Node* node :
         {m_FoodNode, m_PlanetNode, m_BuildNode, m_CrystalNode, m_FoodInfo, m_PlanetInfo, m_BuildInfo})
        node->setVisible(false);
    // SelectTab hides m_CurrentNode and recolours m_CurrentTag_Btn without a null check, so both
    // must be set here before a tab button can be pressed.
    m_CurrentNode = m_FoodNode;
    m_CurrentNode->setVisible(true);
    m_CurrentPageView = nullptr;
    m_CurrentTag_Btn = m_Food_Btn;
    m_CurrentTag_Btn->setColor(kSelectedTagColor);
    m_CurrentTag_Color = kDeselectedTagColor;
    m_SelectedFood = 1;
    setVisible(false);
    // Comes after m_CurrentNode is set because RefreshUi picks the tab by it. With the food tab
    // open this also hides the page controls.
    RefreshUi();
    return true;
}

// Called once per tab from init. It connects the item buttons, remembers the marks that change
// later, and writes the pictures, prices and levels, which RefreshPlaceTab does not touch again.
void ShopLayer::BindPlaceTab(SceneBinder& file, const PlaceTab& tab,
                             void (ShopLayer::*handler)(engine::Ref*, TouchEventType)) {
    const std::string prefix = tab.Prefix;
    for (int k = 0; k < kPlaceRows; ++k) {
        // Row keys start at 0 but node names at 1: key 0 belongs to "Planet1Btn" or "Build1Btn".
        // The item handlers subtract the 1 again.
        int n = k + 1;
        file.BindTouch(tab.TabNode, numbered((prefix + "%dBtn").c_str(), n), this, handler);
        engine::Node* slot = file.Find<engine::Node>(tab.TabNode, numbered((prefix + "%dBtnNode").c_str(), n));
        // "Lock", "LevelNode", "Use" and "Have" are named alike in the slots, so they are searched
        // under this slot's node; a search from the tab could return another slot's mark.
        tab.Slots[k] = SlotMarks{file.Find<engine::Node>(slot, "Lock"), file.Find<engine::Node>(slot, "LevelNode"),
                                 file.Find<engine::Node>(slot, "Use"), file.Find<engine::Node>(slot, "Have")};
        std::optional<PlaceRow> row = tab.Row(k);
        if (!row) continue;
        (file.Find<engine::Sprite>(tab.TabNode, numbered((prefix + "%dIcon").c_str(), n)))
            ->setSpriteFrame(*row->PicName);
        setText(file.Find<TextBMFont>(tab.TabNode, numbered((prefix + "%dGemLabel").c_str(), n)), row->Price);
        setText(file.Find<TextBMFont>(tab.TabNode, numbered("LevelLabel%d", n)), row->NeedPlayerLv);
    }
    // The slots after the last row stay empty.
    for (int n = kPlaceRows + 1; n <= kPlaceSlots; ++n) {
        // These slots get no handler and no entry in Slots. Their pictures and marks are hidden
        // once here, and since RefreshPlaceTab stops at kPlaceRows nothing shows them again.
        engine::Node* slot = file.Find<engine::Node>(tab.TabNode, numbered((prefix + "%dBtnNode").c_str(), n));
        for (const std::string& name :
             {numbered((prefix + "%dIcon").c_str(), n), numbered((prefix + "%dGemPic").c_str(), n),
              numbered((prefix + "%dGemLabel").c_str(), n), std::string("LevelNode"), std::string("Have"),
              std::string("Use"), std::string("Lock")})
            (file.Find<engine::Node>(slot, name))->setVisible(false);
    }
}

// The condition pattern is numbered from 1 to 4 and stored at 0 to 3, for example "condition_1" in
// Conditions[0]. Food passes "Food_Description_%d" to fill the same four places.
void ShopLayer::BindInfo(SceneBinder& file, engine::Node* info, const char* pic, const char* name,
                         const char* condition, InfoNodes& nodes) {
    nodes.CoinLabel = file.Find<TextBMFont>(info, "CoinLabel");
    nodes.NowCoinLabel = file.Find<TextBMFont>(info, "NowCoinLabel");
    nodes.AfterCoinLabel = file.Find<TextBMFont>(info, "AfterCoinLabel");
    nodes.Pic = file.Find<engine::Sprite>(info, pic);
    nodes.Name = file.Find<engine::Sprite>(info, name);
    for (int i = 0; i < 4; ++i) nodes.Conditions[i] = file.Find<engine::Sprite>(info, numbered(condition, i + 1));
}

// Refreshes before showing, so coins or levels gained while the shop was closed are already in the
// picture. The current tab is not reset: the shop opens on the one used last.
void ShopLayer::ShowLayer() {
    RefreshUi();
    setVisible(true);
    // The timeline may still be running from an earlier opening. Stopping it first keeps the same
    // action from being added to the node twice.
    m_ShopNode->stopAction(m_ShopTimeline.get());
    m_ShopNode->runAction(m_ShopTimeline.get());
    m_ShopTimeline->gotoFrameAndPlay(0, false);
}

// Redraws the current tab alone; the others catch up when SelectTab makes them current. The result
// is 0 in all cases and carries no information.
int ShopLayer::RefreshUi() {
    // Food and crystals have no page view, so the page labels and the previous and next buttons
    // are shown for planets and buildings alone.
    bool paged = m_CurrentNode != m_FoodNode && m_CurrentNode != m_CrystalNode;
    for (engine::Node* node : {static_cast<engine::Node*>(m_TotalPageLable), static_cast<engine::Node*>(m_PageSymbol),
                               static_cast<engine::Node*>(m_ThisPageLable), static_cast<engine::Node*>(m_PreviousBtn),
                               static_cast<engine::Node*>(m_NextBtn)})
        node->setVisible(paged);
    if (m_CurrentNode == m_FoodNode) RefreshFood();
    if (m_CurrentNode == m_PlanetNode) RefreshPlaceTab(PlanetTab());
    if (m_CurrentNode == m_BuildNode) RefreshPlaceTab(BuildTab());
    return 0;
}

void ShopLayer::RefreshFood() {
    UserDataMgr* user = UserDataMgr::GetInstance();
    for (int k = 1; k <= kFoodRows; ++k) setText(m_FoodNumLabels[k - 1], user->GetFoodNum(k));
    // The counts in the tab are refreshed in any case, the popup's nodes just while it is open. A
    // popup must therefore be made visible before the refresh that is to fill it.
    if (!m_FoodInfo->isVisible()) return;
    const ShopData_Food* row = DataDefine::GetInstance()->GetShopData_Food(m_SelectedFood);
    if (!row) return;
    const InfoNodes& nodes = m_FoodInfoNodes;
    // The balance after the purchase decides what is shown. With 120 coins and a price of 150 it
    // is -30, so the missing-coins mark replaces the coin bar; with exactly 150 coins it is 0,
    // which is enough.
    int after = user->getCoin() - row->Price;
    setText(nodes.HaveLabel, user->GetFoodNum(m_SelectedFood));
    setText(nodes.CoinLabel, row->Price);
    setText(nodes.FoodLabel, row->Num);
    setText(nodes.NowCoinLabel, user->getCoin());
    setText(nodes.AfterCoinLabel, after);
    m_FoodNoneGemPic->setVisible(after < 0);
    m_FoodCoinBarNode->setVisible(!(after < 0));
    nodes.Pic->setSpriteFrame(row->PicName);
    nodes.Name->setSpriteFrame(row->NamePicName);
    const std::string* conditions[4] = {&row->ConditionPic1, &row->ConditionPic2, &row->ConditionPic3,
                                        &row->ConditionPic4};
    for (int i = 0; i < 4; ++i) nodes.Conditions[i]->setSpriteFrame(*conditions[i]);
}

// Updates the marks of the slots first and then, if the popup is open, its contents for the
// selected key. Both parts take ownership and use from the same PlaceTab, so slot and popup agree.
void ShopLayer::RefreshPlaceTab(const PlaceTab& tab) {
    UserDataMgr* user = UserDataMgr::GetInstance();
    int level = user->getPlayerLv();
    for (int k = 0; k < kPlaceRows; ++k) {
        std::optional<PlaceRow> row = tab.Row(k);
        const SlotMarks& slot = tab.Slots[k];
        // The needed level itself is enough: with NeedPlayerLv 5, level 4 is locked and level 5 is
        // not. A key without a row is never shown as locked.
        bool locked = row && level < row->NeedPlayerLv;
        slot.Lock->setVisible(locked);
        slot.LevelNode->setVisible(locked);
        slot.Use->setVisible(tab.Using == k);
        // The item in use is normally owned as well, so it is excluded here and its slot carries
        // the "Use" mark alone.
        slot.Have->setVisible(tab.Using != k && tab.Possess(k));
    }
    if (!tab.Info->isVisible()) return;
    std::optional<PlaceRow> row = tab.Row(tab.Selected);
    if (!row) return;
    const InfoNodes& nodes = *tab.Nodes;
    bool inUse = tab.Using == tab.Selected;
    bool owned = tab.Possess(tab.Selected);
    // An owned item offers the use button and hides everything about affording it. The branches
    // must set the same marks and buttons both ways, because the popup's nodes are reused for the
    // next item.
    if (inUse || owned) {
        nodes.UseMark->setVisible(inUse);
        nodes.HaveMark->setVisible(!inUse);
        nodes.UseBtnNode->setVisible(true);
        nodes.BuyBtnNode->setVisible(false);
        tab.UseBtn->setBright(!inUse);
        nodes.NeedLvTag->setVisible(false);
        tab.NoneGemPic->setVisible(false);
        tab.CoinBarNode->setVisible(false);
    } else {
        int after = user->getCoin() - row->Price;
        nodes.UseMark->setVisible(false);
        nodes.HaveMark->setVisible(false);
        nodes.UseBtnNode->setVisible(false);
        nodes.BuyBtnNode->setVisible(true);
        setText(nodes.NowCoinLabel, user->getCoin());
        setText(nodes.AfterCoinLabel, after);
        tab.NoneGemPic->setVisible(after < 0);
        tab.CoinBarNode->setVisible(!(after < 0));
        tab.BuyBtn->setBright(!(after < 0));
        // The level alone disables the button. A player short of coins can still press it and gets
        // the shake from BuyOrUsePlace. That method does not compare levels itself and relies on
        // this state.
        tab.BuyBtn->setEnabled(level >= row->NeedPlayerLv);
        // A locked item says which level it needs; the disabled buy button alone does not.
        nodes.NeedLvTag->setVisible(level < row->NeedPlayerLv);
        setText(nodes.NeedLvLabel, row->NeedPlayerLv);
    }
    setText(nodes.CoinLabel, row->Price);
    nodes.Pic->setSpriteFrame(*row->PicName);
    nodes.Name->setSpriteFrame(*row->NamePicName);
    for (int i = 0; i < 4; ++i) nodes.Conditions[i]->setSpriteFrame(*row->ConditionPics[i]);
}

void ShopLayer::ShowFoodInfo() {
    // Visible first: RefreshFood skips a hidden popup, so in the opposite order it would open with
    // the texts of the item shown before.
    m_FoodInfo->setVisible(true);
    RefreshUi();
}

void ShopLayer::ShowPlanetInfo() {
    // Shown before the refresh for the same reason as in ShowFoodInfo, here because of the
    // visibility check in RefreshPlaceTab.
    m_PlanetInfo->setVisible(true);
    RefreshUi();
}

void ShopLayer::ShowBuildInfo() {
    m_BuildInfo->setVisible(true);
    RefreshUi();
}

// Moves the current node, page view and tab button together, since RefreshUi and the page buttons
// rely on them matching. A null page view means a tab without pages.
void ShopLayer::SelectTab(engine::Node* node, engine::ui::PageView* pageView, Button* tagButton) {
    PlaySound(SoundId::Button);
    m_CurrentNode->setVisible(false);
    m_CurrentNode = node;
    m_CurrentNode->setVisible(true);
    m_CurrentPageView = pageView;
    // The old button gets its colour back before the new one is marked. Tapping the tab that is
    // already open therefore ends with the selected colour, as both steps then act on the same
    // button.
    m_CurrentTag_Btn->setColor(m_CurrentTag_Color);
    m_CurrentTag_Color = kDeselectedTagColor;
    m_CurrentTag_Btn = tagButton;
    m_CurrentTag_Btn->setColor(kSelectedTagColor);
    RefreshUi();
}

void ShopLayer::OnFoodTagBtnClick(engine::Ref*, TouchEventType type) {
    if (ended(type)) SelectTab(m_FoodNode, nullptr, m_Food_Btn);
}

void ShopLayer::OnPlanetTagBtnClick(engine::Ref*, TouchEventType type) {
    if (ended(type)) SelectTab(m_PlanetNode, m_PlanetPageView, m_Planet_Btn);
}

void ShopLayer::OnBuildTagBtnClick(engine::Ref*, TouchEventType type) {
    if (ended(type)) SelectTab(m_BuildNode, m_BuildPageView, m_Build_Btn);
}

void ShopLayer::OnCrystalTagBtnClick(engine::Ref*, TouchEventType type) {
    if (ended(type)) SelectTab(m_CrystalNode, nullptr, m_Crystal_Btn);
}

void ShopLayer::OnPreviousBtnClick(engine::Ref*, TouchEventType type) {
    if (!ended(type)) return;
    PlaySound(SoundId::Button);
    // On the first page this asks for page -1, which the page view ignores.
    if (m_CurrentPageView) m_CurrentPageView->scrollToPage(m_CurrentPageView->getCurrentPageIndex() - 1);
    RefreshUi();
}

void ShopLayer::OnNextBtnClick(engine::Ref*, TouchEventType type) {
    if (!ended(type)) return;
    PlaySound(SoundId::Button);
    if (m_CurrentPageView) {
        int next = m_CurrentPageView->getCurrentPageIndex() + 1;
        // Wraps from the last page to the first: with 3 pages and index 2, next is 3, which is not
        // below 3, so page 0 is shown. The previous button does not wrap.
        m_CurrentPageView->scrollToPage(next < static_cast<int>(m_CurrentPageView->getPageCount()) ? next : 0);
    }
    RefreshUi();
}

// Reads the item number back out of the button's node name, so "Food3Btn" with "Food%dBtn" gives
// 3. This lets one handler serve a whole row of buttons, but ties it to the names in the scene
// file. A sender that is no button, or a name without the number, gives an empty result.
std::optional<int> ShopLayer::ButtonNumber(engine::Ref* sender, const char* pattern) {
    auto* button = dynamic_cast<Button*>(sender);
    int n = 0;
    if (!button || std::sscanf(button->getName().c_str(), pattern, &n) != 1) return std::nullopt;
    return n;
}

void ShopLayer::OnFoodItemBtnClick(engine::Ref* sender, TouchEventType type) {
    if (!ended(type)) return;
    std::optional<int> n = ButtonNumber(sender, "Food%dBtn");
    if (!n) return;
    PlaySound(SoundId::Button);
    // The number is used as it stands because food keys start at 1, unlike the planet and building
    // keys.
    m_SelectedFood = *n;
    ShowFoodInfo();
}

void ShopLayer::OnPlanetItemBtnClick(engine::Ref* sender, TouchEventType type) {
    if (!ended(type)) return;
    std::optional<int> n = ButtonNumber(sender, "Planet%dBtn");
    if (!n) return;
    PlaySound(SoundId::Button);
    // "Planet4Btn" selects key 3, the reverse of the numbering in BindPlaceTab.
    m_SelectedPlanet = *n - 1;
    ShowPlanetInfo();
}

void ShopLayer::OnBuildItemBtnClick(engine::Ref* sender, TouchEventType type) {
    if (!ended(type)) return;
    std::optional<int> n = ButtonNumber(sender, "Build%dBtn");
    if (!n) return;
    PlaySound(SoundId::Button);
    // Zero-based like the planets: "Build1Btn" selects key 0. The selection must be stored before
    // the popup opens, as BuildTab copies it during the refresh.
    m_SelectedBuild = *n - 1;
    ShowBuildInfo();
}

void ShopLayer::OnCrystalItemBtnClick(engine::Ref* sender, TouchEventType type) {
    if (!ended(type)) return;
    std::optional<int> n = ButtonNumber(sender, "Crystal%dBtn");
    if (!n) return;
    PlaySound(SoundId::Button);
    engine::logInfo("Pay for Crystal: %d", *n);
    // Payment items count from 0, so "Crystal1Btn" asks for item 0. Nothing is credited here; the
    // handler just starts the payment.
    PaymentMgr::GetInstance()->internalPay(static_cast<PayDataItemID>(*n - 1));
}

void ShopLayer::OnFoodInfoCloseBtnClick(engine::Ref*, TouchEventType type) {
    if (!ended(type)) return;
    PlaySound(SoundId::Cancel);
    // Hides the popup and keeps m_SelectedFood; the next tap on an item overwrites it before the
    // popup is shown again.
    m_FoodInfo->setVisible(false);
}

void ShopLayer::OnPlanetInfoCloseBtnClick(engine::Ref*, TouchEventType type) {
    if (!ended(type)) return;
    PlaySound(SoundId::Cancel);
    m_PlanetInfo->setVisible(false);
}

void ShopLayer::OnBuildInfoCloseBtnClick(engine::Ref*, TouchEventType type) {
    if (!ended(type)) return;
    PlaySound(SoundId::Cancel);
    m_BuildInfo->setVisible(false);
}

void ShopLayer::OnFoodInfoBuyBtnClick(engine::Ref*, TouchEventType type) {
    if (!ended(type)) return;
    PlaySound(SoundId::Buy);
    engine::logInfo("buy food");
    const ShopData_Food* row = DataDefine::GetInstance()->GetShopData_Food(m_SelectedFood);
    if (!row) return;
    UserDataMgr* user = UserDataMgr::GetInstance();
    int after = user->getCoin() - row->Price;
    // Coins are compared before anything changes, so a refused purchase leaves the player data
    // alone and just shakes the mark. A balance of exactly 0 is allowed.
    if (after < 0) {
        ShakeNoneGemPic(m_FoodNoneGemPic, m_FoodNoneGemPicReset);
        return;
    }
    user->setCoin(after);
    user->AddFoodNum(m_SelectedFood, row->Num);
    // Posted after both the coins and the food have changed, so that a save cannot hold one
    // without the other. The popup stays open and the refresh shows the new amounts, ready for
    // another purchase.
    post(CustomEvents::SaveData);
    RefreshUi();
}

void ShopLayer::OnPlanetInfoBuyBtnClick(engine::Ref*, TouchEventType type) {
    if (ended(type)) BuyOrUsePlace(PlanetTab());
}

void ShopLayer::OnBuildInfoBuyBtnClick(engine::Ref*, TouchEventType type) {
    if (ended(type)) BuyOrUsePlace(BuildTab());
}

// An owned item is put to use, any other is bought. Buying does not switch to the item: the
// refresh swaps the buy button for the use button, and a second press then uses it. A key with
// neither ownership nor a row changes nothing.
void ShopLayer::BuyOrUsePlace(const PlaceTab& tab) {
    engine::logInfo("%s", tab.BuyLogLine);
    if (tab.Possess(tab.Selected)) {
        PlaySound(SoundId::Button);
        tab.Use(tab.Selected);
    } else if (std::optional<PlaceRow> row = tab.Row(tab.Selected)) {
        PlaySound(SoundId::Buy);
        UserDataMgr* user = UserDataMgr::GetInstance();
        int after = user->getCoin() - row->Price;
        if (after < 0) {
            ShakeNoneGemPic(tab.NoneGemPic, *tab.Reset);
        } else {
            // The price is taken and the item added before the save is requested, so the saved
            // state contains both.
            user->setCoin(after);
            tab.Add(tab.Selected);
            post(CustomEvents::SaveData);
            AndroidEventMgr* host = AndroidEventMgr::GetInstance();
            // Counted after Add, so the item just bought is included. The tests use >= and not ==,
            // so a fourth purchase reports the first achievement again, and at six or more both
            // are reported.
            if (tab.OwnedCount() >= 3) host->NotifyUnlockAchievement(tab.OwnThree, false, 1);
            if (tab.OwnedCount() >= 6) host->NotifyUnlockAchievement(tab.OwnSix, false, 1);
        }
    }
    // Builds a new PlaceTab inside, which is needed because this one still holds the Using key
    // from before the switch.
    RefreshUi();
}

void ShopLayer::OnCloseBtnClick(engine::Ref*, TouchEventType type) {
    if (!ended(type)) return;
    PlaySound(SoundId::Cancel);
    // Hides the layer without closing an open popup or changing the tab, then tells the rest of
    // the game to redraw, as coins and possessions may have changed in the shop.
    setVisible(false);
    post(CustomEvents::RefreshUI);
    AndroidEventMgr* host = AndroidEventMgr::GetInstance();
    if (host->CheckInsertAD()) {
        // The host's answer to the advertisement resumes the engine.
        engine::Director::getInstance()->pause();
        // Sent after the pause on purpose: if the host answered before it, the resume would come
        // first and the engine would then stay paused.
        host->SendMessageToJava(ToAndroidEvent_InsertAD, "");
    }
}

// Puts the mark back and empties the optional, which is how ShakeNoneGemPic knows that no shake is
// running. An empty optional means there is nothing to restore.
void ShopLayer::RunReset(engine::Sprite* mark, std::optional<engine::Vec2>& reset) {
    if (!reset) return;
    mark->setPosition(*reset);
    reset.reset();
}

void ShopLayer::ShakeNoneGemPic(engine::Sprite* mark, std::optional<engine::Vec2>& reset) {
    // A second press during a shake stops it and restores the mark first. Otherwise the position
    // read below could be a displaced one, say 50 to the right, and the mark would stay there for
    // good.
    if (reset) {
        mark->stopAllActions();
        RunReset(mark, reset);
    }
    // Holding a value from here until the last step marks the shake as running.
    reset = mark->getPosition();
    std::vector<engine::FiniteTimeAction*> steps;
    for (float dx : kShakeMoves) steps.push_back(engine::MoveBy::create(kShakeStepTime, engine::Vec2(dx, 0)));
    // Runs after the last move and sets the exact position, which also removes rounding left by
    // the moves. The optional is captured by reference, so callers must pass one that outlives the
    // action, as the layer's members do.
    steps.push_back(engine::CallFunc::create([mark, &reset] { RunReset(mark, reset); }));
    mark->runAction(engine::Sequence::createWithActions(steps));
}
