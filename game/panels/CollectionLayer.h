// CollectionLayer: the collection panel. Two sheets of alien cells (N: 12 cells on 2 pages,
// S: 30 cells on 5 pages) with page buttons and two tabs, and an info box that a tapped cell
// opens with the type's collection entry: picture, name, recipe, conditions, descriptions,
// development level, sell value and how many of the type the player has obtained.
// Promises: a cell shows its alien and name only once the type is obtained (a black silhouette
// and a placeholder name before); the info box withholds name, descriptions and numbers of a
// type not obtained but shows its recipe and conditions; the current sheet, its page and the
// selected tab persist between openings; every complete collection page is reported to the
// achievements service whenever a type enters the collection.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color3B.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/NotifierDelegate.h"
#include "game/data/DataTypes.h"
#include "game/panels/AlienAtlasUICell.h"

// A forward declaration is enough, because the header names the class only as a reference
// parameter of BuildCells; the source file includes the full definition.
class SceneBinder;

// Holds plain pointers into a node tree made from one scene file, plus the little state that is
// its own: the current sheet, the selected tab and the type of each cell. The pointers are null
// until init has succeeded, so the methods that use nodes must not be called before that.
class CollectionLayer : public engine::LayerColor, public NotifierDelegate {
public:
    static CollectionLayer* Create();
    // Finds the nodes, binds the touches and fills the cells once; the panel comes out of it
    // hidden.
    bool init() override;
    ~CollectionLayer() override;

    // Refreshes the page labels and opens the panel with "SHOW1".
    void ShowLayer();
    // The current sheet's page count and current page (from 1) on the labels.
    void RefreshUi();
    // Fills the cells from the collection entries and the player's collection.
    void InitAltasData();
    // Reveals the cell of a type that has just entered the collection and reports every complete
    // collection page; a type without a cell on that sheet changes nothing.
    void SetAtlasCellGet(eAlienType type, bool isSheetS);
    // Fills the info box with the type's entry and opens it with "SHOW2".
    void ShowAlienInfo(eAlienType type);

    // These handlers are bound in init and do their work only for the ENDED phase of a touch, so
    // calling one with another phase has no effect. The sender matters only to the two cell
    // handlers, which read the cell number from its name; the others ignore it.
    void OnCloseBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnPreviousBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnNextBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnSheet_N_BtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnSheet_S_BtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnAlienCloseBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A sender that is not a button, or whose name gives no number of a filled cell, opens
    // nothing. The tap sound plays before these checks.
    void OnAlienInfoNBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnAlienInfoSBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The accessors from here on only read or replace the stored pointer. A setter does not attach
    // the new node to the tree, does not move the touch listener that init bound to the old one,
    // and takes no ownership, so the node must outlive its use here.
    virtual engine::ui::Widget* getBackground() const { return m_Background; }
    virtual void setBackground(engine::ui::Widget* node) { m_Background = node; }
    virtual engine::ui::Button* getCloseBtn() const { return m_CloseBtn; }
    virtual void setCloseBtn(engine::ui::Button* node) { m_CloseBtn = node; }
    virtual engine::ui::Button* getPreviousBtn() const { return m_PreviousBtn; }
    virtual void setPreviousBtn(engine::ui::Button* node) { m_PreviousBtn = node; }
    virtual engine::ui::Button* getNextBtn() const { return m_NextBtn; }
    virtual void setNextBtn(engine::ui::Button* node) { m_NextBtn = node; }
    // A replaced page label stays without the current numbers until RefreshUi runs next.
    virtual engine::ui::TextBMFont* getTotalPageLable() const { return m_TotalPageLable; }
    virtual void setTotalPageLable(engine::ui::TextBMFont* node) { m_TotalPageLable = node; }
    virtual engine::ui::TextBMFont* getThisPageLable() const { return m_ThisPageLable; }
    virtual void setThisPageLable(engine::ui::TextBMFont* node) { m_ThisPageLable = node; }
    virtual engine::ui::Button* getSheet_N_Btn() const { return m_Sheet_N_Btn; }
    virtual void setSheet_N_Btn(engine::ui::Button* node) { m_Sheet_N_Btn = node; }
    virtual engine::ui::Button* getSheet_S_Btn() const { return m_Sheet_S_Btn; }
    virtual void setSheet_S_Btn(engine::ui::Button* node) { m_Sheet_S_Btn = node; }
    virtual engine::ui::PageView* getSheet_N() const { return m_Sheet_N; }
    virtual void setSheet_N(engine::ui::PageView* node) { m_Sheet_N = node; }
    virtual engine::ui::PageView* getSheet_S() const { return m_Sheet_S; }
    virtual void setSheet_S(engine::ui::PageView* node) { m_Sheet_S = node; }
    virtual engine::ui::PageView* getCurrent_Sheet() const { return m_Current_Sheet; }
    // Changes which sheet the page buttons and labels act on, but not which sheet is visible or
    // which tab is highlighted. SelectSheet is the method that changes all of these together.
    virtual void setCurrent_Sheet(engine::ui::PageView* node) { m_Current_Sheet = node; }
    virtual engine::ui::Button* getCurrentTag_Btn() const { return m_CurrentTag_Btn; }
    // The button and the colour of the next setter form a pair: at the next tab change this button
    // is painted with that colour. Replacing one without the other gives a tab the wrong colour.
    virtual void setCurrentTag_Btn(engine::ui::Button* node) { m_CurrentTag_Btn = node; }
    virtual engine::Color3B getCurrentTag_Color() const { return m_CurrentTag_Color; }
    virtual void setCurrentTag_Color(engine::Color3B color) { m_CurrentTag_Color = color; }
    virtual engine::Node* getAlienInfo() const { return m_AlienInfo; }
    // Replacing the info box does not move its inner sprites and labels, which ShowAlienInfo
    // reaches through their own pointers.
    virtual void setAlienInfo(engine::Node* node) { m_AlienInfo = node; }
    virtual engine::Node* getAlien_Box() const { return m_Alien_Box; }
    virtual void setAlien_Box(engine::Node* node) { m_Alien_Box = node; }
    virtual engine::ui::Widget* getAlienBackground() const { return m_AlienBackground; }
    virtual void setAlienBackground(engine::ui::Widget* node) { m_AlienBackground = node; }
    virtual engine::ui::Button* getAlien_CloseBtn() const { return m_Alien_CloseBtn; }
    virtual void setAlien_CloseBtn(engine::ui::Button* node) { m_Alien_CloseBtn = node; }
    virtual engine::Sprite* getAlien_Detailed_Pic() const { return m_Alien_Detailed_Pic; }
    virtual void setAlien_Detailed_Pic(engine::Sprite* node) { m_Alien_Detailed_Pic = node; }
    virtual engine::Sprite* getAlien_Name() const { return m_Alien_Name; }
    virtual void setAlien_Name(engine::Sprite* node) { m_Alien_Name = node; }
    virtual engine::Sprite* getAlien_Description_1() const { return m_Alien_Description_1; }
    virtual void setAlien_Description_1(engine::Sprite* node) { m_Alien_Description_1 = node; }
    virtual engine::Sprite* getAlien_Description_2() const { return m_Alien_Description_2; }
    virtual void setAlien_Description_2(engine::Sprite* node) { m_Alien_Description_2 = node; }
    virtual engine::Sprite* getAlien_Description_3() const { return m_Alien_Description_3; }
    virtual void setAlien_Description_3(engine::Sprite* node) { m_Alien_Description_3 = node; }
    virtual engine::Sprite* getAlien_Description_4() const { return m_Alien_Description_4; }
    virtual void setAlien_Description_4(engine::Sprite* node) { m_Alien_Description_4 = node; }
    virtual engine::Sprite* getAlien_Description_5() const { return m_Alien_Description_5; }
    virtual void setAlien_Description_5(engine::Sprite* node) { m_Alien_Description_5 = node; }
    virtual engine::Sprite* getAlien_Description_6() const { return m_Alien_Description_6; }
    virtual void setAlien_Description_6(engine::Sprite* node) { m_Alien_Description_6 = node; }
    virtual engine::Sprite* getAlien_Description_7() const { return m_Alien_Description_7; }
    virtual void setAlien_Description_7(engine::Sprite* node) { m_Alien_Description_7 = node; }
    virtual engine::Node* getKnownAlient_Node() const { return m_KnownAlient_Node; }
    virtual void setKnownAlient_Node(engine::Node* node) { m_KnownAlient_Node = node; }
    virtual engine::Node* getUnknowAlient_Node() const { return m_UnknowAlient_Node; }
    virtual void setUnknowAlient_Node(engine::Node* node) { m_UnknowAlient_Node = node; }
    virtual engine::Sprite* getUnknow_Alient_Description_1() const { return m_Unknow_Alient_Description_1; }
    virtual void setUnknow_Alient_Description_1(engine::Sprite* node) { m_Unknow_Alient_Description_1 = node; }
    virtual engine::Sprite* getUnknow_Alient_Description_2() const { return m_Unknow_Alient_Description_2; }
    virtual void setUnknow_Alient_Description_2(engine::Sprite* node) { m_Unknow_Alient_Description_2 = node; }
    virtual engine::Sprite* getUnknow_Alient_Description_3() const { return m_Unknow_Alient_Description_3; }
    virtual void setUnknow_Alient_Description_3(engine::Sprite* node) { m_Unknow_Alient_Description_3 = node; }
    virtual engine::ui::TextBMFont* getDevelopmentLevelLabel() const { return m_DevelopmentLevelLabel; }
    virtual void setDevelopmentLevelLabel(engine::ui::TextBMFont* node) { m_DevelopmentLevelLabel = node; }
    virtual engine::Node* getAlien_Merge1_Node() const { return m_Alien_Merge1_Node; }
    virtual void setAlien_Merge1_Node(engine::Node* node) { m_Alien_Merge1_Node = node; }
    virtual engine::Node* getAlien_Merge2_Node() const { return m_Alien_Merge2_Node; }
    virtual void setAlien_Merge2_Node(engine::Node* node) { m_Alien_Merge2_Node = node; }
    virtual engine::Sprite* getAlien_Merge1_Pic() const { return m_Alien_Merge1_Pic; }
    virtual void setAlien_Merge1_Pic(engine::Sprite* node) { m_Alien_Merge1_Pic = node; }
    virtual engine::Sprite* getAlien_Merge2_Pic() const { return m_Alien_Merge2_Pic; }
    virtual void setAlien_Merge2_Pic(engine::Sprite* node) { m_Alien_Merge2_Pic = node; }
    virtual engine::ui::TextBMFont* getAlien_CoinLabel() const { return m_Alien_CoinLabel; }
    virtual void setAlien_CoinLabel(engine::ui::TextBMFont* node) { m_Alien_CoinLabel = node; }
    virtual engine::Node* getAlien_Condition1_Node() const { return m_Alien_Condition1_Node; }
    virtual void setAlien_Condition1_Node(engine::Node* node) { m_Alien_Condition1_Node = node; }
    virtual engine::Node* getAlien_Condition2_Node() const { return m_Alien_Condition2_Node; }
    virtual void setAlien_Condition2_Node(engine::Node* node) { m_Alien_Condition2_Node = node; }
    virtual engine::Node* getAlien_Condition3_Node() const { return m_Alien_Condition3_Node; }
    virtual void setAlien_Condition3_Node(engine::Node* node) { m_Alien_Condition3_Node = node; }
    virtual engine::Sprite* getAlien_Condition1_Pic() const { return m_Alien_Condition1_Pic; }
    virtual void setAlien_Condition1_Pic(engine::Sprite* node) { m_Alien_Condition1_Pic = node; }
    virtual engine::Sprite* getAlien_Condition2_Pic() const { return m_Alien_Condition2_Pic; }
    virtual void setAlien_Condition2_Pic(engine::Sprite* node) { m_Alien_Condition2_Pic = node; }
    virtual engine::Sprite* getAlien_Condition3_Pic() const { return m_Alien_Condition3_Pic; }
    virtual void setAlien_Condition3_Pic(engine::Sprite* node) { m_Alien_Condition3_Pic = node; }
    virtual engine::ui::TextBMFont* getAlien_SellLabel() const { return m_Alien_SellLabel; }
    virtual void setAlien_SellLabel(engine::ui::TextBMFont* node) { m_Alien_SellLabel = node; }

    // The cells of each sheet, cell k at index k - 1.
    const std::vector<AlienAtlasUICell>& getSheetNCells() const { return m_SheetNCells; }
    // The returned reference is to the panel's own list, so it is valid only as long as the panel.
    // Cells whose HasType is false are hidden and carry no usable type.
    const std::vector<AlienAtlasUICell>& getSheetSCells() const { return m_SheetSCells; }
    // The panel keeps its own reference, and the caller gets a plain pointer that does not extend
    // the timeline's life.
    engine::Timeline* getTimeline() const { return m_Timeline.get(); }

    // The node names looked up in init must match those in this scene file.
    static constexpr const char* kSceneFile = "studio/Collection.csb";
    // The counts fix how many buttons init binds and how many cells BuildCells collects. The scene
    // file needs a numbered set of nodes for each: raising N to 13 calls for "Alien_N13_Btn",
    // "Alien_N13_BtnNode", "Alien_N13_Pic" and "Alien_N13_Lable".
    static constexpr int kSheetNCellCount = 12;
    // Atlas entries beyond this number on the sheet get no cell; InitAltasData logs and skips
    // them.
    static constexpr int kSheetSCellCount = 30;
    // Tab and info-box colours of the sheets, and the look of the selected tab.
    static constexpr engine::Color3B kSheetNColor{239, 148, 51};
    // Used in two places that should look alike: the S tab while it is not selected, and the info
    // box frame for a type of sheet S.
    static constexpr engine::Color3B kSheetSColor{157, 221, 110};
    // The same for both tabs, which is why the tab's own colour has to be remembered separately in
    // m_CurrentTag_Color.
    static constexpr engine::Color3B kSelectedTabColor{254, 235, 184};

private:
    // The constructor is private, so code elsewhere gets its panel from Create; this friend is
    // what lets the engine's creation code reach the constructor.
    friend class engine::Creator;
    CollectionLayer() = default;

    // The two sheets must differ: the first is made visible and then the second hidden, so passing
    // the same one twice would leave it hidden. Also plays the button sound and refreshes the page
    // labels.
    void SelectSheet(engine::ui::PageView* show, engine::ui::PageView* hide, engine::ui::Button* tab,
                     engine::Color3B tabColor);
    // nameFormat is read with sscanf and logFormat is written with the result, so each needs one
    // %d that matches an int.
    void OnCellBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type, const char* nameFormat,
                        const char* logFormat, const std::vector<AlienAtlasUICell>& cells);
    // Reads m_RootNode, so the root must be set first. It returns the list instead of storing it,
    // which lets init use it for both sheets.
    std::vector<AlienAtlasUICell> BuildCells(SceneBinder& file, char sheet, int count) const;
    // Asks the player's data about each page and not the cells, so its result does not depend on
    // what the panel shows.
    void ReportCompletePages() const;

    // The nodes belong to the panel's tree, which the layer keeps as a child.
    engine::ui::Widget* m_Background = nullptr;
    engine::ui::Button* m_CloseBtn = nullptr;
    engine::ui::Button* m_PreviousBtn = nullptr;
    engine::ui::Button* m_NextBtn = nullptr;
    // Text is written by RefreshUi from the sheet in m_Current_Sheet, never from the hidden sheet.
    engine::ui::TextBMFont* m_TotalPageLable = nullptr;
    engine::ui::TextBMFont* m_ThisPageLable = nullptr;
    engine::ui::Button* m_Sheet_N_Btn = nullptr;
    engine::ui::Button* m_Sheet_S_Btn = nullptr;
    engine::ui::PageView* m_Sheet_N = nullptr;
    engine::ui::PageView* m_Sheet_S = nullptr;
    // Points to one of the two sheets above, and is set in init before anything pages through it.
    engine::ui::PageView* m_Current_Sheet = nullptr;
    // The tab now drawn in kSelectedTabColor, remembered so that SelectSheet can restore it.
    engine::ui::Button* m_CurrentTag_Btn = nullptr;
    // The colour to give back to the selected tab when another is chosen, not the colour it shows
    // now. With the N tab selected it holds kSheetNColor while the button is drawn in
    // kSelectedTabColor.
    engine::Color3B m_CurrentTag_Color = kSheetNColor;
    // Root of the info box: hidden in init, shown by ShowAlienInfo and hidden again by the box's
    // own close handler.
    engine::Node* m_AlienInfo = nullptr;
    engine::Node* m_Alien_Box = nullptr;
    engine::ui::Widget* m_AlienBackground = nullptr;
    engine::ui::Button* m_Alien_CloseBtn = nullptr;
    // Shared by all types, so its picture and its tint are both set each time the box opens.
    engine::Sprite* m_Alien_Detailed_Pic = nullptr;
    engine::Sprite* m_Alien_Name = nullptr;
    engine::Sprite* m_Alien_Description_1 = nullptr;
    engine::Sprite* m_Alien_Description_2 = nullptr;
    engine::Sprite* m_Alien_Description_3 = nullptr;
    engine::Sprite* m_Alien_Description_4 = nullptr;
    engine::Sprite* m_Alien_Description_5 = nullptr;
    engine::Sprite* m_Alien_Description_6 = nullptr;
    engine::Sprite* m_Alien_Description_7 = nullptr;
    engine::Node* m_KnownAlient_Node = nullptr;
    engine::Node* m_UnknowAlient_Node = nullptr;
    // Despite its name it is filled in both states: with the entry's UnknowPicName for an obtained
    // type and with the placeholder picture for one that is not.
    engine::Sprite* m_Unknow_Alient_Description_1 = nullptr;
    engine::Sprite* m_Unknow_Alient_Description_2 = nullptr;
    engine::Sprite* m_Unknow_Alient_Description_3 = nullptr;
    // Shows the entry's NeedPlayerLv, whether or not the type has been obtained.
    engine::ui::TextBMFont* m_DevelopmentLevelLabel = nullptr;
    // The merge and condition nodes are each hidden as a whole when the entry's picture for that
    // slot is the empty one.
    engine::Node* m_Alien_Merge1_Node = nullptr;
    engine::Node* m_Alien_Merge2_Node = nullptr;
    engine::Sprite* m_Alien_Merge1_Pic = nullptr;
    engine::Sprite* m_Alien_Merge2_Pic = nullptr;
    // Shows the sell value, or question marks for a type not obtained.
    engine::ui::TextBMFont* m_Alien_CoinLabel = nullptr;
    engine::Node* m_Alien_Condition1_Node = nullptr;
    engine::Node* m_Alien_Condition2_Node = nullptr;
    engine::Node* m_Alien_Condition3_Node = nullptr;
    engine::Sprite* m_Alien_Condition1_Pic = nullptr;
    engine::Sprite* m_Alien_Condition2_Pic = nullptr;
    engine::Sprite* m_Alien_Condition3_Pic = nullptr;
    // Shows how many of the type the player has obtained, not a price; the price is on
    // m_Alien_CoinLabel. A type not obtained shows 0.
    engine::ui::TextBMFont* m_Alien_SellLabel = nullptr;

    // Filled once in init and not resized afterwards, so an index taken from a button name keeps
    // pointing to the same cell.
    std::vector<AlienAtlasUICell> m_SheetNCells;
    std::vector<AlienAtlasUICell> m_SheetSCells;

    // Plain pointer like the other nodes; it stays valid because init adds the tree to the layer
    // as a child.
    engine::Node* m_RootNode = nullptr;
    // Held by reference count, unlike the nodes, because the timeline is an action and not part of
    // the node tree. Opening the panel and opening the info box both play on it.
    engine::RefPtr<engine::Timeline> m_Timeline;
};
