/*
 * Builds the alien collection panel from a scene file, fills its cells from the atlas entries and
 * the player's data, and reacts to its buttons. init finds the nodes, wires the touches, builds
 * the cell lists and then fills them, in that order, since filling needs the lists. A tap on a
 * cell goes from its button name to a number, from the number to a cell, and from the cell's type
 * to the info box. The paging and tab handlers share m_Current_Sheet, which also decides what the
 * page labels show. Possession is asked of UserDataMgr each time and not cached, so that data has
 * to be updated before the panel is told of a new type.
 */
#include "game/panels/CollectionLayer.h"

#include <cstdio>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/host/AchievementIds.h"
#include "game/host/AndroidEventMgr.h"
#include "game/ui/SceneBinder.h"
#include "game/ui/UiHelpers.h"
#include "game/user/UserDataMgr.h"

using engine::ui::Widget;

namespace {

// The picture slot that shows nothing, and the name shown for a type not yet obtained.
constexpr const char* kEmptyPicture = "empty.png";
// This picture also fills the name and description sprites of the info box when the shown type is
// not obtained.
constexpr const char* kUnknownName = "word_03.png";
// What the info box shows instead of the sell value of a type not yet obtained.
constexpr const char* kUnknownCoins = "????";

// White leaves a sprite's picture as drawn and black turns it into a silhouette, so one picture
// serves both states. Results must be applied in both cases, because a reused sprite keeps its
// last tint.
engine::Color3B possessedTint(bool possessed) { return possessed ? engine::Color3B::WHITE : engine::Color3B::BLACK; }

// The format must hold exactly one %d. The buffer has room for 47 characters and the terminator,
// and snprintf cuts off anything longer; "Alien_S%d_Btn" with k = 30 gives "Alien_S30_Btn", 13
// characters.
std::string cellName(const char* format, int k) {
    char name[48];
    std::snprintf(name, sizeof name, format, k);
    return name;
}

}  // namespace

CollectionLayer* CollectionLayer::Create() { return engine::create<CollectionLayer>(); }

// The body runs while the members and base parts still exist, so the unregistering call acts on a
// whole object.
CollectionLayer::~CollectionLayer() { NotifyUnRegediter(); }

// Returns false before any node is looked up if the base layer cannot be set up, which leaves the
// node pointers null. The layer itself is the size of the visible area and fully transparent.
bool CollectionLayer::init() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), visible.width, visible.height)) return false;

    SceneBinder file(kSceneFile);
    m_RootNode = file.getRoot();
    m_Timeline = file.getTimeline();
    // ShowLayer and ShowAlienInfo later play their animations on this same timeline object, which
    // m_Timeline keeps a reference to.
    m_RootNode->runAction(m_Timeline.get());

    engine::Node* root = m_RootNode;
    m_Background = file.Find<Widget>(root, "Background");
    m_CloseBtn = file.Find<engine::ui::Button>(root, "CloseBtn");
    m_PreviousBtn = file.Find<engine::ui::Button>(root, "PreviousBtn");
    m_NextBtn = file.Find<engine::ui::Button>(root, "NextBtn");
    m_TotalPageLable = file.Find<engine::ui::TextBMFont>(root, "TotalPageLable");
    m_ThisPageLable = file.Find<engine::ui::TextBMFont>(root, "ThisPageLable");
    m_Sheet_N_Btn = file.Find<engine::ui::Button>(root, "Sheet_N_Btn");
    m_Sheet_S_Btn = file.Find<engine::ui::Button>(root, "Sheet_S_Btn");
    m_Sheet_N = file.Find<engine::ui::PageView>(root, "Sheet_N");
    m_Sheet_S = file.Find<engine::ui::PageView>(root, "Sheet_S");
    m_AlienInfo = file.Find<engine::Node>(root, "AlienInfo");
    m_Alien_Box = file.Find<engine::Node>(root, "Alien_Box");
    m_AlienBackground = file.Find<Widget>(root, "AlienBackground");
    m_Alien_CloseBtn = file.Find<engine::ui::Button>(root, "Alien_CloseBtn");
    m_Alien_Detailed_Pic = file.Find<engine::Sprite>(root, "Alien_Detailed_Pic");
    m_Alien_Name = file.Find<engine::Sprite>(root, "Alien_Name");
    m_Alien_Description_1 = file.Find<engine::Sprite>(root, "Alien_Description_1");
    m_Alien_Description_2 = file.Find<engine::Sprite>(root, "Alien_Description_2");
    m_Alien_Description_3 = file.Find<engine::Sprite>(root, "Alien_Description_3");
    m_Alien_Description_4 = file.Find<engine::Sprite>(root, "Alien_Description_4");
    m_Alien_Description_5 = file.Find<engine::Sprite>(root, "Alien_Description_5");
    m_Alien_Description_6 = file.Find<engine::Sprite>(root, "Alien_Description_6");
    m_Alien_Description_7 = file.Find<engine::Sprite>(root, "Alien_Description_7");
    m_KnownAlient_Node = file.Find<engine::Node>(root, "KnownAlient_Node");
    m_UnknowAlient_Node = file.Find<engine::Node>(root, "UnknowAlient_Node");
    m_Unknow_Alient_Description_1 = file.Find<engine::Sprite>(root, "Unknow_Alient_Description_1");
    m_Unknow_Alient_Description_2 = file.Find<engine::Sprite>(root, "Unknow_Alient_Description_2");
    m_Unknow_Alient_Description_3 = file.Find<engine::Sprite>(root, "Unknow_Alient_Description_3");
    m_DevelopmentLevelLabel = file.Find<engine::ui::TextBMFont>(root, "DevelopmentLevelLabel");
    m_Alien_Merge1_Node = file.Find<engine::Node>(root, "Alien_Merge1_Node");
    m_Alien_Merge2_Node = file.Find<engine::Node>(root, "Alien_Merge2_Node");
    m_Alien_Merge1_Pic = file.Find<engine::Sprite>(root, "Alien_Merge1_Pic");
    m_Alien_Merge2_Pic = file.Find<engine::Sprite>(root, "Alien_Merge2_Pic");
    m_Alien_CoinLabel = file.Find<engine::ui::TextBMFont>(root, "Alien_CoinLabel");
    m_Alien_Condition1_Node = file.Find<engine::Node>(root, "Alien_Condition1_Node");
    m_Alien_Condition2_Node = file.Find<engine::Node>(root, "Alien_Condition2_Node");
    m_Alien_Condition3_Node = file.Find<engine::Node>(root, "Alien_Condition3_Node");
    m_Alien_Condition1_Pic = file.Find<engine::Sprite>(root, "Alien_Condition1_Pic");
    m_Alien_Condition2_Pic = file.Find<engine::Sprite>(root, "Alien_Condition2_Pic");
    m_Alien_Condition3_Pic = file.Find<engine::Sprite>(root, "Alien_Condition3_Pic");
    m_Alien_SellLabel = file.Find<engine::ui::TextBMFont>(root, "Alien_SellLabel");

    // Cell buttons are numbered from 1 and are not stored. The handler gets the number back from
    // the button's name, so the names in the scene file, this format and the one in the click
    // handler must agree.
    for (int k = 1; k <= kSheetNCellCount; ++k)
        SceneBinder::OnTouch(file.Find<engine::ui::Button>(root, cellName("Alien_N%d_Btn", k)), this,
                             &CollectionLayer::OnAlienInfoNBtnClick);
    for (int k = 1; k <= kSheetSCellCount; ++k)
        SceneBinder::OnTouch(file.Find<engine::ui::Button>(root, cellName("Alien_S%d_Btn", k)), this,
                             &CollectionLayer::OnAlienInfoSBtnClick);
    // BuildCells searches below m_RootNode, so it can run only after the root is set, and
    // InitAltasData further down needs both lists at full length.
    m_SheetNCells = BuildCells(file, 'N', kSheetNCellCount);
    m_SheetSCells = BuildCells(file, 'S', kSheetSCellCount);

    // A tap on the background closes the panel just as the close button does.
    SceneBinder::OnTouch(m_Background, this, &CollectionLayer::OnCloseBtnClick);
    SceneBinder::OnTouch(m_CloseBtn, this, &CollectionLayer::OnCloseBtnClick);
    SceneBinder::OnTouch(m_PreviousBtn, this, &CollectionLayer::OnPreviousBtnClick);
    SceneBinder::OnTouch(m_NextBtn, this, &CollectionLayer::OnNextBtnClick);
    SceneBinder::OnTouch(m_Sheet_N_Btn, this, &CollectionLayer::OnSheet_N_BtnClick);
    SceneBinder::OnTouch(m_Sheet_S_Btn, this, &CollectionLayer::OnSheet_S_BtnClick);
    // This pair closes just the info box and leaves the panel open.
    SceneBinder::OnTouch(m_AlienBackground, this, &CollectionLayer::OnAlienCloseBtnClick);
    SceneBinder::OnTouch(m_Alien_CloseBtn, this, &CollectionLayer::OnAlienCloseBtnClick);

    // A page turned by dragging a sheet settles after the touch's listeners have run, so the
    // page labels follow it on the next frame.
    for (engine::ui::PageView* sheet : {m_Sheet_N, m_Sheet_S}) {
        // CANCELED is handled as well as ENDED, so a drag whose touch is cancelled still gets its
        // labels refreshed.
        sheet->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED || type == Widget::TouchEventType::CANCELED)
                scheduleOnce([this](float) { RefreshUi(); }, 0.0f, "RefreshPageLables");
        });
    }

    // Attaching the tree here ties it to the layer before the local binder goes out of scope; the
    // raw node pointers count on it staying attached.
    addChild(m_RootNode);
    // The sheet, the visibility, the tab button and its stored colour must start out agreeing.
    // SelectSheet gives the stored colour back to the stored button without a null check, so both
    // have to be set before the first tab tap.
    m_Current_Sheet = m_Sheet_N;
    m_Sheet_S->setVisible(false);
    m_CurrentTag_Color = kSheetNColor;
    m_CurrentTag_Btn = m_Sheet_N_Btn;
    m_Sheet_N_Btn->setColor(kSelectedTabColor);

    m_AlienInfo->setVisible(false);
    // Runs after BuildCells, because with empty lists each entry would be logged as having no
    // cell.
    InitAltasData();
    // The panel stays hidden until ShowLayer is called.
    setVisible(false);
    return true;
}

// Collects the three nodes of each cell by name: sheet 'N' and k = 3 give "Alien_N3_BtnNode",
// "Alien_N3_Pic" and "Alien_N3_Lable". Cells are pushed in order from k = 1, which puts cell k at
// index k - 1. No type is assigned yet; that is the work of InitAltasData.
std::vector<AlienAtlasUICell> CollectionLayer::BuildCells(SceneBinder& file, char sheet, int count) const {
    std::vector<AlienAtlasUICell> cells;
    for (int k = 1; k <= count; ++k) {
        // The character is made into a string first, because adding a char to a literal would move
        // the pointer instead of joining text.
        std::string prefix = "Alien_" + std::string(1, sheet) + std::to_string(k);
        AlienAtlasUICell cell;
        cell.BtnNode = file.Find<engine::Node>(m_RootNode, prefix + "_BtnNode");
        cell.Pic = file.Find<engine::Sprite>(m_RootNode, prefix + "_Pic");
        cell.Lable = file.Find<engine::Sprite>(m_RootNode, prefix + "_Lable");
        cells.push_back(cell);
    }
    return cells;
}

// The labels are set before the panel becomes visible, so it does not open with old page numbers.
// Cells are not refilled here; InitAltasData and SetAtlasCellGet keep them up to date.
void CollectionLayer::ShowLayer() {
    RefreshUi();
    setVisible(true);
    m_Timeline->play("SHOW1", false);
}

// Page indexes count from 0 and the label from 1, so index 0 is shown as 1. Both labels follow
// m_Current_Sheet, so this has to run again after the sheet or its page changes.
void CollectionLayer::RefreshUi() {
    m_TotalPageLable->setString(NumberToStdString(m_Current_Sheet->getPageCount()));
    m_ThisPageLable->setString(NumberToStdString(m_Current_Sheet->getCurrentPageIndex() + 1));
}

// Hands out cells in the order the map is walked, with a separate counter for each sheet: entries
// for S, N, S land in S1, N1, S2. A type's place therefore depends on the entries before it on its
// sheet and is not stored in the entry.
void CollectionLayer::InitAltasData() {
    const UserDataMgr* user = UserDataMgr::GetInstance();
    std::size_t nextN = 0;
    std::size_t nextS = 0;
    for (const auto& [type, entry] : DataDefine::GetInstance()->GetAlienAtlasDataMap()) {
        std::vector<AlienAtlasUICell>& cells = entry.IsSheetS ? m_SheetSCells : m_SheetNCells;
        // A reference, so that the increment below reaches the counter of the right sheet.
        std::size_t& next = entry.IsSheetS ? nextS : nextN;
        // Checked before indexing: a thirteenth N entry finds next = 12 with 12 cells, is logged
        // and skipped, and the loop goes on because the other sheet may still have room.
        if (next >= cells.size()) {
            engine::log("CollectionLayer: no cell left on sheet %c for alien type %d", entry.IsSheetS ? 'S' : 'N',
                        static_cast<int>(type));
            continue;
        }
        // The post-increment takes the current cell and leaves the counter at the next free one.
        AlienAtlasUICell& cell = cells[next++];
        cell.HasType = true;
        cell.AlienType = type;
        cell.Pic->setSpriteFrame(entry.PicName);
        // The obtained branch sets no tint and relies on the picture sprite still having its own
        // colour, as it does when init calls this.
        if (user->PossessAlien(type)) {
            cell.Lable->setSpriteFrame(entry.NamePicName);
        } else {
            cell.Lable->setSpriteFrame(kUnknownName);
            cell.Pic->setColor(engine::Color3B::BLACK);
        }
    }
    // Cells that received no type are hidden with their whole button node. Ten N types, for
    // example, leave cells N11 and N12 hidden.
    for (std::vector<AlienAtlasUICell>* cells : {&m_SheetNCells, &m_SheetSCells})
        for (const AlienAtlasUICell& cell : *cells)
            if (!cell.HasType) cell.BtnNode->setVisible(false);
}

// Call this after the type has been recorded in UserDataMgr: the page check at the end asks
// PossessAlien, so a type not yet recorded would keep its page incomplete.
void CollectionLayer::SetAtlasCellGet(eAlienType type, bool isSheetS) {
    // The caller's flag alone picks the list to search. If it differs from the sheet on which
    // InitAltasData placed the type, nothing is found.
    const std::vector<AlienAtlasUICell>& cells = isSheetS ? m_SheetSCells : m_SheetNCells;
    const AlienAtlasUICell* found = nullptr;
    for (const AlienAtlasUICell& cell : cells)
        if (cell.HasType && cell.AlienType == type) found = &cell;
    // Leaving here also skips the page report.
    if (!found) return;
    if (const AlienAtlasData* entry = DataDefine::GetInstance()->GetAlienAtlasData(type))
        found->Lable->setSpriteFrame(entry->NamePicName);
    // The tint is lifted even when the entry lookup finds nothing; only the name then stays as it
    // was.
    found->Pic->setColor(engine::Color3B::WHITE);
    ReportCompletePages();
}

// Goes through all pages on each call and keeps no record of what was sent, so a page completed
// earlier is reported again.
void CollectionLayer::ReportCompletePages() const {
    const UserDataMgr* user = UserDataMgr::GetInstance();
    for (const auto& [page, types] : DataDefine::GetInstance()->GetPageAlienMap()) {
        // Pages count from 1 and the achievement list from 0: page 1 uses index 0. Pages outside
        // the list are skipped before the index is used.
        if (page < 1 || page > static_cast<int>(AchievementIds::CollectionSeries.size())) continue;
        bool complete = true;
        // One missing type makes the page incomplete, and after that the && no longer asks about
        // the rest. A page with no types counts as complete.
        for (eAlienType type : types) complete = complete && user->PossessAlien(type);
        if (complete)
            AndroidEventMgr::GetInstance()->NotifyUnlockAchievement(AchievementIds::CollectionSeries[page - 1], false,
                                                                    1);
    }
}

void CollectionLayer::ShowAlienInfo(eAlienType type) {
    const AlienAtlasData* entry = DataDefine::GetInstance()->GetAlienAtlasData(type);
    // Tested before any node is touched, so an unknown type leaves the info box as it was, open or
    // closed.
    if (!entry) {
        engine::log("CollectionLayer: no collection entry for alien type %d", static_cast<int>(type));
        return;
    }
    const UserDataMgr* user = UserDataMgr::GetInstance();
    m_KnownAlient_Node->setVisible(false);
    m_UnknowAlient_Node->setVisible(true);
    m_AlienInfo->setVisible(true);
    // The frame takes the colour of the sheet the type belongs to, the same colour its tab has
    // when not selected.
    m_Alien_Box->setColor(entry->IsSheetS ? kSheetSColor : kSheetNColor);

    m_Alien_Detailed_Pic->setSpriteFrame(entry->PicName);
    m_Alien_Merge1_Pic->setSpriteFrame(entry->Merge1PicName);
    m_Alien_Merge2_Pic->setSpriteFrame(entry->Merge2PicName);
    m_Alien_Condition1_Pic->setSpriteFrame(entry->Condition1PicName);
    m_Alien_Condition2_Pic->setSpriteFrame(entry->Condition2PicName);
    // The merge and condition slots use the empty picture as the mark for "not used", and the
    // whole node of such a slot is hidden, not just its sprite.
    m_Alien_Merge1_Node->setVisible(entry->Merge1PicName != kEmptyPicture);
    m_Alien_Merge2_Node->setVisible(entry->Merge2PicName != kEmptyPicture);
    m_Alien_Condition1_Node->setVisible(entry->Condition1PicName != kEmptyPicture);
    m_Alien_Condition2_Node->setVisible(entry->Condition2PicName != kEmptyPicture);
    m_Alien_Condition3_Node->setVisible(entry->Condition3PicName != kEmptyPicture);
    // The ingredients are tinted by their own possession, not by that of the type shown, so an
    // obtained type can still show a black ingredient and the other way round.
    m_Alien_Merge1_Pic->setColor(possessedTint(user->PossessAlien(entry->Merge1Type)));
    m_Alien_Merge2_Pic->setColor(possessedTint(user->PossessAlien(entry->Merge2Type)));
    m_Alien_Condition3_Pic->setSpriteFrame(entry->Condition3PicName);
    m_DevelopmentLevelLabel->setString(NumberToStdString(entry->NeedPlayerLv));

    engine::Sprite* descriptions[] = {m_Alien_Description_1, m_Alien_Description_2, m_Alien_Description_3};
    bool possessed = user->PossessAlien(type);
    if (possessed) {
        m_Alien_Name->setSpriteFrame(entry->NamePicName);
        // Bounded by the three sprites and by the entry's own list, so a shorter list is not read
        // past its end and a fourth name is ignored.
        for (std::size_t i = 0; i < std::size(descriptions) && i < entry->DescriptionPicName.size(); ++i)
            descriptions[i]->setSpriteFrame(entry->DescriptionPicName[i]);
        m_Unknow_Alient_Description_1->setSpriteFrame(entry->UnknowPicName);
        m_Alien_CoinLabel->setString(NumberToStdString(entry->SellValue));
        m_Alien_SellLabel->setString(NumberToStdString(user->GetAlienGetNum(type)));
    } else {
        m_Alien_Name->setSpriteFrame(kUnknownName);
        for (engine::Sprite* description : descriptions) description->setSpriteFrame(kUnknownName);
        m_Unknow_Alient_Description_1->setSpriteFrame(kUnknownName);
        m_Alien_CoinLabel->setString(kUnknownCoins);
        m_Alien_SellLabel->setString("0");
    }
    // Set for both states because one sprite serves all types: after a type not obtained it is
    // still black and must be turned white again for an obtained one.
    m_Alien_Detailed_Pic->setColor(possessedTint(possessed));
    m_Timeline->play("SHOW2", false);
}

// Shared by both sheets; the caller supplies the name pattern and the cell list, which must belong
// to the same sheet. For "Alien_N7_Btn" the pattern yields k = 7 and the type is read from
// cells[6].
void CollectionLayer::OnCellBtnClick(engine::Ref* sender, Widget::TouchEventType type, const char* nameFormat,
                                     const char* logFormat, const std::vector<AlienAtlasUICell>& cells) {
    // The listener is called for each phase of a touch, and acting on ENDED alone gives one
    // reaction per tap.
    if (type != Widget::TouchEventType::ENDED) return;
    PlaySound(SoundId::Button);
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    // A name that does not parse leaves 0, which selects no cell.
    int k = 0;
    std::sscanf(button->getName().c_str(), nameFormat, &k);
    engine::log(logFormat, k);
    // The upper limit guards the index, and HasType keeps out cells that InitAltasData never
    // filled, whose AlienType means nothing.
    if (k < 1 || k > static_cast<int>(cells.size()) || !cells[k - 1].HasType) return;
    ShowAlienInfo(cells[k - 1].AlienType);
}

void CollectionLayer::OnAlienInfoNBtnClick(engine::Ref* sender, Widget::TouchEventType type) {
    OnCellBtnClick(sender, type, "Alien_N%d_Btn", "AlienInfo: N = %d", m_SheetNCells);
}

void CollectionLayer::OnAlienInfoSBtnClick(engine::Ref* sender, Widget::TouchEventType type) {
    OnCellBtnClick(sender, type, "Alien_S%d_Btn", "AlienInfo: S = %d", m_SheetSCells);
}

// The previous tab gets its colour back before the members are overwritten. Going from N to S
// paints the N tab (239, 148, 51), stores the S tab with (157, 221, 110), then paints the S tab
// (254, 235, 184). Tapping the tab already selected ends with it highlighted again.
void CollectionLayer::SelectSheet(engine::ui::PageView* shown, engine::ui::PageView* hidden, engine::ui::Button* tab,
                                  engine::Color3B tabColor) {
    PlaySound(SoundId::Button);
    shown->setVisible(true);
    hidden->setVisible(false);
    m_Current_Sheet = shown;
    m_CurrentTag_Btn->setColor(m_CurrentTag_Color);
    m_CurrentTag_Color = tabColor;
    m_CurrentTag_Btn = tab;
    tab->setColor(kSelectedTabColor);
    RefreshUi();
}

void CollectionLayer::OnSheet_N_BtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    SelectSheet(m_Sheet_N, m_Sheet_S, m_Sheet_N_Btn, kSheetNColor);
}

void CollectionLayer::OnSheet_S_BtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    SelectSheet(m_Sheet_S, m_Sheet_N, m_Sheet_S_Btn, kSheetSColor);
}

// Wraps round: on the last of 5 pages the index is 4, and (4 + 1) % 5 = 0 leads back to the first.
// The page count test prevents a division by zero on an empty sheet.
void CollectionLayer::OnNextBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    PlaySound(SoundId::Button);
    if (m_Current_Sheet->getPageCount() > 0) {
        int pages = static_cast<int>(m_Current_Sheet->getPageCount());
        m_Current_Sheet->scrollToPage((m_Current_Sheet->getCurrentPageIndex() + 1) % pages);
    }
    RefreshUi();
}

// Unlike the next button this does not wrap; on the first page only the sound and the label
// refresh remain.
void CollectionLayer::OnPreviousBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    PlaySound(SoundId::Button);
    if (m_Current_Sheet->getCurrentPageIndex() > 0)
        m_Current_Sheet->scrollToPage(m_Current_Sheet->getCurrentPageIndex() - 1);
    RefreshUi();
}

void CollectionLayer::OnAlienCloseBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    PlaySound(SoundId::Cancel);
    m_AlienInfo->setVisible(false);
}

// Only hides the panel. The sheet, page and tab are not reset, which is how they persist until the
// next opening.
void CollectionLayer::OnCloseBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    PlaySound(SoundId::Cancel);
    setVisible(false);
    AndroidEventMgr* host = AndroidEventMgr::GetInstance();
    if (host->CheckInsertAD()) {
        // The director is paused before the request goes to the Java side and is still paused when
        // this handler returns.
        engine::Director::getInstance()->pause();
        host->SendMessageToJava(ToAndroidEvent_InsertAD, "");
    }
}
