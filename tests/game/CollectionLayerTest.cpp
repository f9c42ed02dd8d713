// The collection panel over the baked scene file and atlases: how the cells follow the player's
// collection, the info box of obtained and unknown types, tabs and pages, closing (with the
// interstitial advertisement), and the collection-page achievements.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "game/host/AchievementIds.h"
#include "game/panels/CollectionLayer.h"
#include "game/ui/StudioUiExporter.h"
#include "tests/support/BakedPanelFixture.h"

namespace {

using engine::Color3B;
using engine::ui::Widget;
using testing_support::BakedPanelFixture;

// The types of each sheet's cells, cell 1 first: the collection entries in type order.
const std::vector<int> kSheetN = {0, 1, 2, 3, 4, 6, 7, 11, 13, 19, 20, 21};
const std::vector<int> kSheetS = {5,  8,  9,  10, 12, 14, 15, 16, 17, 18, 22, 23, 24, 25,
                                  26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};

// The panel under test sits in the fixture's scene, and player progress lives in user_. The two
// are separate: a test changes user_ through obtain(), and the panel picks that up when it is
// created, when SetAtlasCellGet is called or when ShowAlienInfo fills the info box. Tests call the
// handlers directly where only the logic matters, and send real touches where hit testing or
// dragging does.
class CollectionLayerTest : public BakedPanelFixture {
protected:
    // The base SetUp has to run first, because create() adds the panel to the scene the base class
    // holds.
    void SetUp() override {
        BakedPanelFixture::SetUp();
        create();
    }

    // Replaces the panel with a newly built one, so that its cells, sheet, page and tab start over
    // from the current user data. The old panel is detached first, otherwise two panels would lie
    // in the scene and compete for the same taps. A failed ASSERT leaves this helper but not a
    // test body that called it.
    void create() {
        if (layer_) layer_->removeFromParent();
        layer_ = CollectionLayer::Create();
        ASSERT_NE(layer_, nullptr);
        scene_->addChild(layer_);
    }

    // Puts the types into the player's collection without telling the panel. Cells already built
    // keep their silhouettes until create() or SetAtlasCellGet runs, and no achievement is
    // reported from here.
    void obtain(std::initializer_list<int> types) {
        for (int type : types) user_->AddAlienAtlas(static_cast<eAlienType>(type));
    }

    // The event kind the handlers act on.
    static constexpr Widget::TouchEventType kEnded = Widget::TouchEventType::ENDED;

    // Gives null both when no node has the name and when the node is not a button, so callers
    // assert on the result before tapping it.
    engine::ui::Button* button(const std::string& name) const {
        return dynamic_cast<engine::ui::Button*>(StudioUiExporter::GetNodeByName(layer_, name));
    }
    // The shown page first, then the page total, both as the text on screen. Pages count from 1
    // here, while the page view's own index counts from 0.
    std::vector<std::string> pageLabels() const {
        return {layer_->getThisPageLable()->getString(), layer_->getTotalPageLable()->getString()};
    }
    // Achievements go to the host only in the signed-in state, so a test that expects them calls
    // this first.
    void signIn() { AndroidEventMgr::GetInstance()->SetSignInState(true); }
    // The achievement ids the host was sent, in order.
    std::vector<std::string> achievements() const {
        // Picks out the unlock messages, so other traffic to the host does not disturb the
        // comparison. The order is kept because the tests expect the pages in ascending order.
        std::vector<std::string> ids;
        for (const auto& message : host_.messages())
            if (message.id == ToAndroidEvent_UnlockAchievement) ids.push_back(message.text);
        return ids;
    }
    // Builds the exact text of the unlock message for a collection page. Pages count from 1 and
    // the table from 0, so page 3 reads CollectionSeries[2]. The comparison is by string, so key
    // order and spacing must match what the panel sends.
    static std::string series(int page) {
        return std::string("{\"id\":\"") + AchievementIds::CollectionSeries[page - 1] + "\",\"inc\":false,\"value\":1}";
    }

    // The scene holds the panel as a child; this is a plain pointer to it, replaced on each
    // create(). It starts as null so that the first create() has nothing to detach.
    CollectionLayer* layer_ = nullptr;
};

// Covers the state before ShowLayer: the panel exists but is invisible and fully transparent, with
// sheet N and its tab already chosen.
TEST_F(CollectionLayerTest, StartsHiddenOnSheetNWithEveryNodeBound) {
    EXPECT_FALSE(layer_->isVisible());
    EXPECT_EQ(layer_->getOpacity(), 0);
    EXPECT_EQ(layer_->getContentSize().width, 720);
    // The order matters only for reading a failure: the message gives the position in this list
    // counted from 0, so "member 3" is the next button.
    const std::vector<engine::Node*> bound = {layer_->getBackground(),
                                              layer_->getCloseBtn(),
                                              layer_->getPreviousBtn(),
                                              layer_->getNextBtn(),
                                              layer_->getTotalPageLable(),
                                              layer_->getThisPageLable(),
                                              layer_->getSheet_N_Btn(),
                                              layer_->getSheet_S_Btn(),
                                              layer_->getSheet_N(),
                                              layer_->getSheet_S(),
                                              layer_->getAlienInfo(),
                                              layer_->getAlien_Box(),
                                              layer_->getAlienBackground(),
                                              layer_->getAlien_CloseBtn(),
                                              layer_->getAlien_Detailed_Pic(),
                                              layer_->getAlien_Name(),
                                              layer_->getAlien_Description_1(),
                                              layer_->getAlien_Description_2(),
                                              layer_->getAlien_Description_3(),
                                              layer_->getAlien_Description_4(),
                                              layer_->getAlien_Description_5(),
                                              layer_->getAlien_Description_6(),
                                              layer_->getAlien_Description_7(),
                                              layer_->getKnownAlient_Node(),
                                              layer_->getUnknowAlient_Node(),
                                              layer_->getUnknow_Alient_Description_1(),
                                              layer_->getUnknow_Alient_Description_2(),
                                              layer_->getUnknow_Alient_Description_3(),
                                              layer_->getDevelopmentLevelLabel(),
                                              layer_->getAlien_Merge1_Node(),
                                              layer_->getAlien_Merge2_Node(),
                                              layer_->getAlien_Merge1_Pic(),
                                              layer_->getAlien_Merge2_Pic(),
                                              layer_->getAlien_CoinLabel(),
                                              layer_->getAlien_Condition1_Node(),
                                              layer_->getAlien_Condition2_Node(),
                                              layer_->getAlien_Condition3_Node(),
                                              layer_->getAlien_Condition1_Pic(),
                                              layer_->getAlien_Condition2_Pic(),
                                              layer_->getAlien_Condition3_Pic(),
                                              layer_->getAlien_SellLabel()};
    for (std::size_t i = 0; i < bound.size(); ++i) EXPECT_NE(bound[i], nullptr) << "member " << i;
    // Cells live in two vectors outside the list above, so their three nodes are checked here,
    // including those of spare cells that hold no type.
    for (const auto* cells : {&layer_->getSheetNCells(), &layer_->getSheetSCells()})
        for (const AlienAtlasUICell& cell : *cells) {
            EXPECT_NE(cell.BtnNode, nullptr);
            EXPECT_NE(cell.Pic, nullptr);
            EXPECT_NE(cell.Lable, nullptr);
        }
    // Looks at the log as well as the pointers, so a node reported as missing fails the test even
    // if it has no entry in the list.
    EXPECT_FALSE(log_.contains("is missing"));

    EXPECT_EQ(layer_->getCurrent_Sheet(), layer_->getSheet_N());
    EXPECT_TRUE(layer_->getSheet_N()->isVisible());
    EXPECT_FALSE(layer_->getSheet_S()->isVisible());
    EXPECT_EQ(layer_->getCurrentTag_Btn(), layer_->getSheet_N_Btn());
    // The current tab is painted in the selected colour, while its own colour is remembered
    // separately. That remembered value is what the tab gets back when another one is chosen.
    EXPECT_EQ(layer_->getCurrentTag_Color(), CollectionLayer::kSheetNColor);
    EXPECT_EQ(layer_->getSheet_N_Btn()->getColor(), CollectionLayer::kSelectedTabColor);
    EXPECT_FALSE(layer_->getAlienInfo()->isVisible());
}

// With nothing obtained every cell is a silhouette with the placeholder name; cells take the
// entries in type order, and sheet S's two spare cells stay hidden.
TEST_F(CollectionLayerTest, CellsFollowTheEntriesInTypeOrderAndHideTheSpareOnes) {
    // Holds references, not copies, so each entry compares the panel's live cells with the
    // constant type list.
    struct Sheet {
        const std::vector<AlienAtlasUICell>& cells;
        const std::vector<int>& types;
    };
    for (const Sheet& sheet : {Sheet{layer_->getSheetNCells(), kSheetN}, Sheet{layer_->getSheetSCells(), kSheetS}}) {
        // Guards the indexing below: every type needs a cell. Sheet S has 30 cells for 28 types,
        // sheet N has 12 for 12.
        ASSERT_GE(sheet.cells.size(), sheet.types.size());
        for (std::size_t i = 0; i < sheet.cells.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const AlienAtlasUICell& cell = sheet.cells[i];
            // Cells past the end of the type list are the spare ones. On sheet S these are indexes
            // 28 and 29, that is cells 29 and 30; sheet N has none.
            if (i >= sheet.types.size()) {
                EXPECT_FALSE(cell.HasType);
                EXPECT_FALSE(cell.BtnNode->isVisible());
                continue;
            }
            ASSERT_TRUE(cell.HasType);
            // Position, not number, ties a cell to its type. Cell 6 of sheet N holds type 6
            // because type 5 belongs to sheet S, and cell 8 holds type 11.
            EXPECT_EQ(cell.AlienType, sheet.types[i]);
            const AlienAtlasData* entry = DataDefine::GetInstance()->GetAlienAtlasData(cell.AlienType);
            EXPECT_TRUE(cell.BtnNode->isVisible());
            EXPECT_EQ(cell.Pic->getSpriteFrame(), frame(entry->PicName));
            // The silhouette is the type's real picture tinted black, so revealing it later takes
            // a change of colour and not another picture.
            EXPECT_EQ(cell.Pic->getColor(), Color3B::BLACK);
            EXPECT_EQ(cell.Lable->getSpriteFrame(), frame("word_03.png"));
        }
    }
    // Fixes the cell counts themselves, which also decide the page totals: at six cells a page, 30
    // cells make 5 pages and 12 make 2.
    EXPECT_EQ(layer_->getSheetSCells().size(), 30u);
    EXPECT_EQ(layer_->getSheetNCells().size(), 12u);
}

TEST_F(CollectionLayerTest, ObtainedTypesShowTheirNameAtCreationAndWhenTheyArrive) {
    // The types must be in the collection before create(), since this part checks how cells are
    // dressed while the panel is being built.
    obtain({0, 5});
    create();
    // Finds a cell by type on one sheet; the type must have a cell there. The cell is returned as
    // a copy, but its nodes are pointers, so a later look at their colour or frame sees the
    // panel's present state.
    auto cellOf = [this](int type, bool sheetS) {
        const auto& cells = sheetS ? layer_->getSheetSCells() : layer_->getSheetNCells();
        return *std::find_if(cells.begin(), cells.end(),
                             [type](const AlienAtlasUICell& c) { return c.AlienType == type; });
    };
    struct Case {
        int type;
        bool sheetS;
        bool known;
    };
    // One known and one unknown type on each sheet, so a mix-up between the sheets would show as a
    // wrong colour or name.
    for (const Case& c : {Case{0, false, true}, Case{5, true, true}, Case{1, false, false}, Case{39, true, false}}) {
        SCOPED_TRACE(c.type);
        AlienAtlasUICell cell = cellOf(c.type, c.sheetS);
        EXPECT_EQ(cell.Pic->getColor(), c.known ? Color3B::WHITE : Color3B::BLACK);
        const AlienAtlasData* entry = DataDefine::GetInstance()->GetAlienAtlasData(cell.AlienType);
        EXPECT_EQ(cell.Lable->getSpriteFrame(), frame(c.known ? entry->NamePicName : "word_03.png"));
    }

    // A type entering the collection later is revealed on its own sheet only.
    obtain({39});
    // Type 39 sits on sheet S, so naming sheet N finds no cell and the silhouette stays, even
    // though the player already owns the type.
    layer_->SetAtlasCellGet(eAlienType_39, false);
    EXPECT_EQ(cellOf(39, true).Pic->getColor(), Color3B::BLACK);
    layer_->SetAtlasCellGet(eAlienType_39, true);
    EXPECT_EQ(cellOf(39, true).Pic->getColor(), Color3B::WHITE);
    EXPECT_EQ(cellOf(39, true).Lable->getSpriteFrame(), frame("AlienName_40.png"));
}

TEST_F(CollectionLayerTest, ShowLayerOpensWithThePageLabelsOfTheCurrentSheet) {
    layer_->ShowLayer();
    EXPECT_TRUE(layer_->isVisible());
    EXPECT_EQ(pageLabels(), (std::vector<std::string>{"1", "2"}));
    // The animation is checked before any frame has run, so it must be playing over exactly the
    // SHOW1 range and must not loop.
    const engine::AnimationInfo* show1 = layer_->getTimeline()->getAnimationInfo("SHOW1");
    ASSERT_NE(show1, nullptr);
    EXPECT_TRUE(layer_->getTimeline()->isPlaying());
    EXPECT_EQ(layer_->getTimeline()->getStartFrame(), show1->startIndex);
    EXPECT_EQ(layer_->getTimeline()->getEndFrame(), show1->endIndex);
    EXPECT_FALSE(layer_->getTimeline()->isLooping());
}

// Next wraps from the last page to the first; Previous stops at the first page.
TEST_F(CollectionLayerTest, PageButtonsWrapForwardAndStopBackward) {
    // Presses are replayed from page 1 of the chosen sheet. On sheet N "npp" goes 2, 1, 1, as the
    // second step back has nowhere to go. On sheet S "nnnnn" goes 2, 3, 4, 5 and wraps to 1, while
    // "nnp" ends on 2.
    struct Case {
        bool sheetS;
        std::string presses;  // n: next, p: previous
        const char* page;
        const char* total;
    };
    const Case cases[] = {
        {false, "", "1", "2"},     {false, "n", "2", "2"},   {false, "nn", "1", "2"}, {false, "p", "1", "2"},
        {false, "np", "1", "2"},   {false, "npp", "1", "2"}, {true, "", "1", "5"},    {true, "nnnn", "5", "5"},
        {true, "nnnnn", "1", "5"}, {true, "nnp", "2", "5"},  {true, "ppp", "1", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses + (c.sheetS ? " on S" : " on N"));
        // Sheets remember their page, so each case needs a new panel to start from page 1.
        create();
        if (c.sheetS) layer_->OnSheet_S_BtnClick(layer_->getSheet_S_Btn(), kEnded);
        for (char press : c.presses) {
            if (press == 'n') layer_->OnNextBtnClick(layer_->getNextBtn(), kEnded);
            else layer_->OnPreviousBtnClick(layer_->getPreviousBtn(), kEnded);
        }
        EXPECT_EQ(pageLabels(), (std::vector<std::string>{c.page, c.total}));
        // Compares the label with the page view itself, so a label that counts correctly over a
        // sheet that did not turn still fails.
        EXPECT_EQ(layer_->getCurrent_Sheet()->getCurrentPageIndex() + 1, std::stoi(c.page));
    }
    // The sounds come back as a set, so the many presses collapse into the single id 1.
    EXPECT_EQ(takeSounds(), std::set<int>{1});
}

TEST_F(CollectionLayerTest, TabsSwapTheSheetsAndGiveTheLeftTabItsColourBack) {
    layer_->OnNextBtnClick(layer_->getNextBtn(), kEnded);  // sheet N on page 2

    layer_->OnSheet_S_BtnClick(layer_->getSheet_S_Btn(), kEnded);
    EXPECT_EQ(layer_->getCurrent_Sheet(), layer_->getSheet_S());
    EXPECT_TRUE(layer_->getSheet_S()->isVisible());
    EXPECT_FALSE(layer_->getSheet_N()->isVisible());
    // Leaving a tab restores that tab's own colour, not a common one: sheet N's tab gets
    // kSheetNColor here, and sheet S's tab gets kSheetSColor further down.
    EXPECT_EQ(layer_->getSheet_N_Btn()->getColor(), CollectionLayer::kSheetNColor);
    EXPECT_EQ(layer_->getSheet_S_Btn()->getColor(), CollectionLayer::kSelectedTabColor);
    EXPECT_EQ(layer_->getCurrentTag_Btn(), layer_->getSheet_S_Btn());
    // Sheet S opens on its own first page, though sheet N was left on page 2. Both labels must be
    // refreshed on a switch, since the total changes from 2 to 5 as well.
    EXPECT_EQ(pageLabels(), (std::vector<std::string>{"1", "5"}));

    layer_->OnSheet_N_BtnClick(layer_->getSheet_N_Btn(), kEnded);
    EXPECT_EQ(layer_->getCurrent_Sheet(), layer_->getSheet_N());
    EXPECT_EQ(layer_->getSheet_S_Btn()->getColor(), CollectionLayer::kSheetSColor);
    EXPECT_EQ(layer_->getSheet_N_Btn()->getColor(), CollectionLayer::kSelectedTabColor);
    // Each sheet kept its own page.
    EXPECT_EQ(pageLabels(), (std::vector<std::string>{"2", "2"}));

    // Selecting the tab already selected keeps it selected.
    layer_->OnSheet_N_BtnClick(layer_->getSheet_N_Btn(), kEnded);
    // Here the tab being left and the tab being chosen are the same button, so the selected colour
    // has to win over the restored one.
    EXPECT_EQ(layer_->getSheet_N_Btn()->getColor(), CollectionLayer::kSelectedTabColor);
    EXPECT_EQ(layer_->getSheet_S_Btn()->getColor(), CollectionLayer::kSheetSColor);

    // The sheet, its page and the tab survive closing and opening again.
    layer_->OnCloseBtnClick(layer_->getCloseBtn(), kEnded);
    // Reopening does not reset anything: ShowLayer reads the sheet and page as they were, so the
    // labels say page 2 and not page 1.
    layer_->ShowLayer();
    EXPECT_EQ(layer_->getCurrent_Sheet(), layer_->getSheet_N());
    EXPECT_EQ(pageLabels(), (std::vector<std::string>{"2", "2"}));
}

TEST_F(CollectionLayerTest, APageTurnedByDraggingShowsOnTheLabelsNextFrame) {
    layer_->ShowLayer();
    // Thirty frames of 1/30 make one second, giving the opening animation time to run before
    // touches are sent.
    frames(30, 1.0f / 30);
    engine::ui::PageView* sheet = layer_->getSheet_N();
    // Between the two rows of cells, dragged leftwards across most of the sheet.
    engine::Vec2 from = sheet->convertToWorldSpace(engine::Vec2(sheet->getContentSize().width * 0.9f, 410));
    // Moves from 90% to 10% of the sheet's width, a drag of 80%, which is enough to turn one page.
    engine::Vec2 to = sheet->convertToWorldSpace(engine::Vec2(sheet->getContentSize().width * 0.1f, 410));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // One touch has to keep the same id, 0 here, through begin, move and end, so that the three
    // events form a single drag.
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 0, from);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::MOVED, 0, to);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 0, to);
    // The sheet has already changed page when the touch ends, but no page button ran to update the
    // labels. They catch up during the next frame, which is why one frame runs before they are
    // read.
    ASSERT_EQ(sheet->getCurrentPageIndex(), 1);
    frames(1, 1.0f / 30);
    EXPECT_EQ(pageLabels(), (std::vector<std::string>{"2", "2"}));
}

// What the info box shows of a type, known or not: the recipe and conditions always, the name,
// descriptions and numbers only once obtained.
TEST_F(CollectionLayerTest, InfoBoxShowsTheEntryAndWithholdsWhatIsNotYetKnown) {
    // The strings are the expected label texts: selling price, number sold and development level.
    // The flags say which recipe and condition nodes show, and whether each ingredient is in
    // colour.
    struct Case {
        int type;
        std::vector<int> obtained;  // the shown type, when among them, sold once
        bool merges;
        bool conditions[3];
        bool firstIngredientKnown, secondIngredientKnown;
        const char* coins;
        const char* count;
        const char* level;
    };
    const Case cases[] = {
        {0, {}, false, {false, false, false}, false, false, "????", "0", "1"},
        {0, {0}, false, {false, false, false}, false, false, "1", "1", "1"},
        {1, {}, false, {true, false, false}, false, false, "????", "0", "1"},
        {13, {}, true, {true, true, true}, false, false, "????", "0", "19"},
        {13, {11, 13}, true, {true, true, true}, true, false, "5", "1", "19"},
        {9, {3, 5, 9}, true, {true, true, true}, true, true, "10", "1", "13"},
        {16, {}, true, {true, true, false}, false, false, "????", "0", "22"},
        {35, {35}, true, {true, true, false}, false, false, "50", "1", "41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A fresh player state for each case.
        UserDataMgr::DestroyInstance();
        // The old instance is gone after DestroyInstance, so user_ must be fetched again before
        // anything uses it.
        user_ = UserDataMgr::GetInstance();
        for (int type : c.obtained) user_->AddAlienAtlas(static_cast<eAlienType>(type));
        // Sells one of the shown type only, and only if it was obtained. The count in the box is
        // therefore "1" for known types and "0" for the others, and ingredients such as 11 do not
        // add to it.
        if (std::count(c.obtained.begin(), c.obtained.end(), c.type))
            user_->AddAlienAtlasNum(static_cast<eAlienType>(c.type), 1);

        layer_->ShowAlienInfo(static_cast<eAlienType>(c.type));
        const AlienAtlasData* entry = DataDefine::GetInstance()->GetAlienAtlasData(static_cast<eAlienType>(c.type));
        // Asks the user data rather than the case table, so the expectations below follow the
        // state the panel itself reads.
        bool known = user_->PossessAlien(static_cast<eAlienType>(c.type));

        EXPECT_TRUE(layer_->getAlienInfo()->isVisible());
        // These two nodes stay the same for known and unknown types alike. What differs is the
        // pictures, colours and texts inside the box, checked below.
        EXPECT_FALSE(layer_->getKnownAlient_Node()->isVisible());
        EXPECT_TRUE(layer_->getUnknowAlient_Node()->isVisible());
        EXPECT_EQ(layer_->getAlien_Box()->getColor(),
                  entry->IsSheetS ? CollectionLayer::kSheetSColor : CollectionLayer::kSheetNColor);
        EXPECT_EQ(layer_->getAlien_Detailed_Pic()->getSpriteFrame(), frame(entry->PicName));
        EXPECT_EQ(layer_->getAlien_Detailed_Pic()->getColor(), known ? Color3B::WHITE : Color3B::BLACK);

        EXPECT_EQ(layer_->getAlien_Merge1_Node()->isVisible(), c.merges);
        EXPECT_EQ(layer_->getAlien_Merge2_Node()->isVisible(), c.merges);
        // Types without a recipe hide both ingredient nodes, so their pictures are compared only
        // when the nodes show.
        if (c.merges) {
            EXPECT_EQ(layer_->getAlien_Merge1_Pic()->getSpriteFrame(), frame(entry->Merge1PicName));
            EXPECT_EQ(layer_->getAlien_Merge2_Pic()->getSpriteFrame(), frame(entry->Merge2PicName));
            EXPECT_EQ(layer_->getAlien_Merge1_Pic()->getColor(),
                      c.firstIngredientKnown ? Color3B::WHITE : Color3B::BLACK);
            EXPECT_EQ(layer_->getAlien_Merge2_Pic()->getColor(),
                      c.secondIngredientKnown ? Color3B::WHITE : Color3B::BLACK);
        }
        engine::Node* conditionNodes[] = {layer_->getAlien_Condition1_Node(), layer_->getAlien_Condition2_Node(),
                                          layer_->getAlien_Condition3_Node()};
        engine::Sprite* conditionPics[] = {layer_->getAlien_Condition1_Pic(), layer_->getAlien_Condition2_Pic(),
                                           layer_->getAlien_Condition3_Pic()};
        // Pointers to the entry's names, in the same order as the nodes and pictures above, so
        // that one index serves all three arrays.
        const std::string* conditionNames[] = {&entry->Condition1PicName, &entry->Condition2PicName,
                                               &entry->Condition3PicName};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(conditionNodes[i]->isVisible(), c.conditions[i]) << "condition " << i + 1;
            // A hidden condition has no expected picture; checking it would tie the test to
            // whatever an earlier type left there.
            if (c.conditions[i]) {
                EXPECT_EQ(conditionPics[i]->getSpriteFrame(), frame(*conditionNames[i]));
            }
        }

        EXPECT_EQ(layer_->getDevelopmentLevelLabel()->getString(), c.level);
        EXPECT_EQ(layer_->getAlien_CoinLabel()->getString(), c.coins);
        EXPECT_EQ(layer_->getAlien_SellLabel()->getString(), c.count);
        EXPECT_EQ(layer_->getAlien_Name()->getSpriteFrame(), frame(known ? entry->NamePicName : "word_03.png"));
        // The first three description pictures stand for the rule: the entry's own pictures once
        // known, the placeholder before that.
        engine::Sprite* descriptions[] = {layer_->getAlien_Description_1(), layer_->getAlien_Description_2(),
                                          layer_->getAlien_Description_3()};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(descriptions[i]->getSpriteFrame(), frame(known ? entry->DescriptionPicName[i] : "word_03.png"))
                << "description " << i + 1;
        // The node for unknown types stays visible, so for a known type its text is blanked with
        // an empty picture instead.
        EXPECT_EQ(layer_->getUnknow_Alient_Description_1()->getSpriteFrame(),
                  frame(known ? "empty.png" : "word_03.png"));

        const engine::AnimationInfo* show2 = layer_->getTimeline()->getAnimationInfo("SHOW2");
        ASSERT_NE(show2, nullptr);
        EXPECT_EQ(layer_->getTimeline()->getStartFrame(), show2->startIndex);
        // Closes the box so that the next case begins with it hidden; otherwise the visibility
        // check at its start would pass without ShowAlienInfo doing anything.
        layer_->OnAlienCloseBtnClick(layer_->getAlien_CloseBtn(), kEnded);
        EXPECT_FALSE(layer_->getAlienInfo()->isVisible());
    }
}

TEST_F(CollectionLayerTest, TappingACellOpensTheInfoBoxOfItsType) {
    struct Case {
        const char* button;
        const char* logLine;
        int type;
    };
    // Cell numbers count from 1 and index the sheet's type list: N10 is kSheetN[9], type 19, and
    // S28 is kSheetS[27], type 39. The first and last filled cells of both sheets are included.
    const Case cases[] = {
        {"Alien_N1_Btn", "AlienInfo: N = 1", 0},    {"Alien_N10_Btn", "AlienInfo: N = 10", 19},
        {"Alien_N12_Btn", "AlienInfo: N = 12", 21}, {"Alien_S1_Btn", "AlienInfo: S = 1", 5},
        {"Alien_S28_Btn", "AlienInfo: S = 28", 39},
    };
    layer_->ShowLayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::ui::Button* cell = button(c.button);
        ASSERT_NE(cell, nullptr);
        // "Alien_" takes characters 0 to 5, so character 6 is the sheet letter and the number
        // starts at 7, where stoi stops at the underscore.
        bool sheetS = c.button[6] == 'S';
        if (sheetS) layer_->OnSheet_S_BtnClick(layer_->getSheet_S_Btn(), kEnded);
        else layer_->OnSheet_N_BtnClick(layer_->getSheet_N_Btn(), kEnded);
        // Bring the cell's page into view, then tap the cell itself.
        int k = std::stoi(std::string(c.button + 7));
        // Six cells a page, counted from 0: cell 10 gives 9 / 6 = 1, the second page, and cell 28
        // gives 27 / 6 = 4, the fifth.
        layer_->getCurrent_Sheet()->setCurrentPageIndex((k - 1) / 6);
        frames(30, 1.0f / 30);
        tap(cell);
        EXPECT_TRUE(layer_->getAlienInfo()->isVisible());
        EXPECT_TRUE(log_.contains(c.logLine));
        const AlienAtlasData* entry = DataDefine::GetInstance()->GetAlienAtlasData(static_cast<eAlienType>(c.type));
        EXPECT_EQ(layer_->getAlien_Detailed_Pic()->getSpriteFrame(), frame(entry->PicName));
        // The info box's backdrop closes it.
        tap(layer_->getAlienBackground());
        EXPECT_FALSE(layer_->getAlienInfo()->isVisible());
    }
    // Five rounds of tabs, cells and closing leave just these two ids, since a set keeps each
    // sound once.
    EXPECT_EQ(takeSounds(), (std::set<int>{1, 2}));
}

TEST_F(CollectionLayerTest, ACellButtonThatSelectsNoCellShowsNothing) {
    engine::ui::Button* stray = engine::ui::Button::create();
    engine::Node* notAButton = engine::Node::create();
    struct Case {
        const char* name;
        engine::Ref* sender;
        bool sheetS;
    };
    // Covers a name without a number, numbers below and above the cells (N has 12, S has 30), the
    // spare cell S29 that has no type, and a valid name on a node that is not a button.
    const Case cases[] = {
        {"Bogus", stray, false},        {"Alien_N0_Btn", stray, false}, {"Alien_N13_Btn", stray, false},
        {"Alien_S29_Btn", stray, true}, {"Alien_S31_Btn", stray, true}, {"Alien_S1_Btn", notAButton, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same stray button is renamed from case to case, as the handlers take the cell number
        // from the sender's name.
        dynamic_cast<engine::Node*>(c.sender)->setName(c.name);
        if (c.sheetS) layer_->OnAlienInfoSBtnClick(c.sender, kEnded);
        else layer_->OnAlienInfoNBtnClick(c.sender, kEnded);
        EXPECT_FALSE(layer_->getAlienInfo()->isVisible());
    }
}

// Only the end of a touch acts.
TEST_F(CollectionLayerTest, HandlersIgnoreEveryTouchKindButTheEnd) {
    layer_->ShowLayer();
    // A real cell with a valid name, so that a handler which overlooked the touch kind would have
    // something to act on.
    engine::ui::Button* cell = button("Alien_N1_Btn");
    // A lambda cannot capture a member by name, so the pointer is copied to a local first.
    CollectionLayer* layer = layer_;
    const std::function<void(Widget::TouchEventType)> handlers[] = {
        [layer, cell](Widget::TouchEventType kind) { layer->OnCloseBtnClick(cell, kind); },
        [layer, cell](Widget::TouchEventType kind) { layer->OnPreviousBtnClick(cell, kind); },
        [layer, cell](Widget::TouchEventType kind) { layer->OnNextBtnClick(cell, kind); },
        [layer, cell](Widget::TouchEventType kind) { layer->OnSheet_N_BtnClick(cell, kind); },
        [layer, cell](Widget::TouchEventType kind) { layer->OnSheet_S_BtnClick(cell, kind); },
        [layer, cell](Widget::TouchEventType kind) { layer->OnAlienCloseBtnClick(cell, kind); },
        [layer, cell](Widget::TouchEventType kind) { layer->OnAlienInfoNBtnClick(cell, kind); },
        [layer, cell](Widget::TouchEventType kind) { layer->OnAlienInfoSBtnClick(cell, kind); },
    };
    // With both the panel and the info box open, a wrongly accepted close would be visible in the
    // checks below.
    layer_->ShowAlienInfo(eAlienType_0);
    for (Widget::TouchEventType kind :
         {Widget::TouchEventType::BEGAN, Widget::TouchEventType::MOVED, Widget::TouchEventType::CANCELED})
        for (const auto& handler : handlers) handler(kind);
    EXPECT_TRUE(layer_->isVisible());
    EXPECT_TRUE(layer_->getAlienInfo()->isVisible());
    EXPECT_EQ(layer_->getCurrent_Sheet(), layer_->getSheet_N());
    EXPECT_EQ(pageLabels(), (std::vector<std::string>{"1", "2"}));
    // Catches a handler that changes nothing on screen but still plays its sound, such as Previous
    // on page 1.
    EXPECT_TRUE(takeSounds().empty());
}

// Closing hides the panel; once the advertisement is due the engine pauses and the host is
// asked to show it, at most once per 300 seconds.
TEST_F(CollectionLayerTest, ClosingAsksForTheAdvertisementOnlyWhenItIsDue) {
    // Seconds are counted from the fixed start time, not from the case before.
    struct Case {
        int secondsLater;
        bool advertisement;
    };
    // The cases share one history. 299 is a second short, 300 is due, 301 comes one second after
    // that advertisement, and 600 is due again because 300 seconds have passed since it.
    const Case cases[] = {{0, false}, {299, false}, {300, true}, {301, false}, {600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsLater);
        host_.clear();
        // An advertisement leaves the director paused. Without resuming, the case at 301 would
        // still find it paused from the one at 300.
        engine::Director::getInstance()->resume();
        setNow(afternoon() + c.secondsLater);
        layer_->ShowLayer();
        frames(30, 1.0f / 30);
        tap(layer_->getCloseBtn());
        EXPECT_FALSE(layer_->isVisible());
        EXPECT_EQ(engine::Director::getInstance()->isPaused(), c.advertisement);
        // Compares the whole list of message ids, so closing without an advertisement must send
        // the host nothing at all.
        EXPECT_EQ(messageIds(), c.advertisement ? std::vector<int>{ToAndroidEvent_InsertAD} : std::vector<int>{});
    }
    EXPECT_EQ(takeSounds(), std::set<int>{2});

    // The dimmed backdrop closes the panel too.
    engine::Director::getInstance()->resume();
    // The clock still stands at 600, where the advertisement was just shown, so this round looks
    // at the closing alone.
    layer_->ShowLayer();
    frames(30, 1.0f / 30);
    tapAt(engine::Vec2(20, 20));
    EXPECT_FALSE(layer_->isVisible());
}

// Every complete collection page is reported whenever a type enters the collection, and only
// while signed in.
TEST_F(CollectionLayerTest, CompletePagesUnlockTheirAchievementOnEveryNewType) {
    signIn();
    // Five of the six types on sheet S's first page. One missing type, 14, is enough to hold the
    // report back.
    obtain({5, 8, 9, 10, 12});
    layer_->SetAtlasCellGet(eAlienType_12, true);
    EXPECT_TRUE(achievements().empty());

    obtain({14});
    // The report comes from this call and not from the collection itself, so each step adds the
    // types first and then announces one of them.
    layer_->SetAtlasCellGet(eAlienType_14, true);
    // Page numbers run on across the sheets: sheet N takes 1 and 2, so sheet S's first page is
    // page 3.
    EXPECT_EQ(achievements(), std::vector<std::string>{series(3)});

    host_.clear();
    obtain({0, 1, 2, 3, 4, 6});
    layer_->SetAtlasCellGet(eAlienType_6, false);
    // Page 3 is sent again although it was complete before, and page 2 is left out because its
    // types, 7 to 21, are still missing.
    EXPECT_EQ(achievements(), (std::vector<std::string>{series(1), series(3)}));

    host_.clear();
    // The last four types fill cells 25 to 28 of sheet S. The two spare cells after them hold no
    // type and do not keep the page from being complete, which makes it page 7.
    obtain({36, 37, 38, 39});
    layer_->SetAtlasCellGet(eAlienType_39, true);
    EXPECT_EQ(achievements(), (std::vector<std::string>{series(1), series(3), series(7)}));

    // A type without a cell on the sheet given reports nothing.
    host_.clear();
    layer_->SetAtlasCellGet(eAlienType_39, false);
    EXPECT_TRUE(host_.messages().empty());

    // Signed out nothing is sent.
    AndroidEventMgr::GetInstance()->SetSignInState(false);
    // Type 0 does have a cell on sheet N and three pages are complete, so the silence can only
    // come from being signed out.
    layer_->SetAtlasCellGet(eAlienType_0, false);
    EXPECT_TRUE(host_.messages().empty());
}

}  // namespace
