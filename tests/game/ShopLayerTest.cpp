// The shop over a small fixture scene file: tabs and paging, what the lists and popups show
// for the player's coins, level and belongings, buying with too few and with enough coins, the
// not-enough-coins shake, putting a planet or building in use, the ownership achievements,
// crystal packs and the advertisement on closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/PageView.h"
#include "game/app/CustomEvents.h"
#include "game/host/AchievementIds.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/FromAndroidEvent.h"
#include "game/host/PaymentMgr.h"
#include "game/panels/ShopLayer.h"
#include "game/ui/StudioUiExporter.h"
#include "tests/support/PanelFixture.h"

namespace {

using engine::ui::Button;
using engine::ui::TextBMFont;
using engine::ui::Widget;
using testing_support::PanelFixture;

// The tests drive a ShopLayer on the panel fixture's scene, mostly by calling its button handlers
// directly with a sender and a touch type, and compare its widgets with the player's data in
// user_. Side effects are read from the fixture: custom events in events_, host messages in host_,
// sounds from takeSounds() and lines in log_. Helpers take a tab and a key, so food, planets and
// buildings can share table-driven bodies. An item has to be opened before it is bought, because
// the buy call carries no key of its own.
constexpr auto ENDED = Widget::TouchEventType::ENDED;

bool sameColor(const engine::Color3B& a, const engine::Color3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class ShopLayerTest : public PanelFixture {
protected:
    // A failed ASSERT leaves SetUp at once and the test body is then not run, so no test meets a
    // null shop_. The events are cleared last, so those sent while the shop was being built do not
    // count.
    void SetUp() override {
        PanelFixture::SetUp();
        shop_ = ShopLayer::Create();
        ASSERT_NE(shop_, nullptr);
        scene_->addChild(shop_);
        events_.clear();
    }

    template <typename T = engine::Node>
    T* node(engine::Node* within, const std::string& name) const {
        // dynamic_cast turns a node of another type into null, just like a missing one, so callers
        // see one kind of failure for both.
        return dynamic_cast<T*>(StudioUiExporter::GetNodeByName(within, name));
    }
    Button* button(const std::string& name) const { return node<Button>(shop_, name); }
    // A lost label gives a text that matches no expected figure, so the comparison fails with a
    // readable value instead of a crash.
    std::string text(engine::Node* within, const std::string& name) const {
        TextBMFont* label = node<TextBMFont>(within, name);
        return label ? label->getString() : "<missing>";
    }
    // Looks at the node's own flag, not at its ancestors, so a widget can count as shown while its
    // tab is hidden. A missing node counts as not shown.
    bool shown(engine::Node* within, const std::string& name) const {
        engine::Node* found = node(within, name);
        return found && found->isVisible();
    }

    // Food keys count from 1, planet and building keys from 0. The scene names of all three count
    // from 1.
    enum Tab { Food, Planet, Build };

    void open(Tab tab, int key) {
        if (tab == Food) openFood(key);
        if (tab == Planet) openPlanet(key);
        if (tab == Build) openBuild(key);
    }
    // Buys whatever open() selected last on that tab; the button passed is only the sender.
    void buy(Tab tab) {
        if (tab == Food) shop_->OnFoodInfoBuyBtnClick(shop_->getFoodInfoBuyBtn(), ENDED);
        if (tab == Planet) shop_->OnPlanetInfoBuyBtnClick(shop_->getPlanetInfoBuyBtn(), ENDED);
        if (tab == Build) shop_->OnBuildInfoBuyBtnClick(shop_->getBuildInfoBuyBtn(), ENDED);
    }
    // The picture a popup shows in place of the coin bar when the coins do not cover the price.
    engine::Sprite* mark(Tab tab) const {
        return tab == Food     ? shop_->getFoodNoneGemPic()
               : tab == Planet ? shop_->getPlanetNoneGemPic()
                               : shop_->getBuildNoneGemPic();
    }
    void openFood(int key) { shop_->OnFoodItemBtnClick(button("Food" + std::to_string(key) + "Btn"), ENDED); }
    // The tab is pressed before the item, in the order a player would do it. The button's number
    // is one above the key: openPlanet(2) presses Planet3Btn.
    void openPlanet(int key) {
        shop_->OnPlanetTagBtnClick(shop_->getPlanet_Btn(), ENDED);
        shop_->OnPlanetItemBtnClick(button("Planet" + std::to_string(key + 1) + "Btn"), ENDED);
    }
    void openBuild(int key) {
        shop_->OnBuildTagBtnClick(shop_->getBuild_Btn(), ENDED);
        shop_->OnBuildItemBtnClick(button("Build" + std::to_string(key + 1) + "Btn"), ENDED);
    }
    // Names such as Lock, Have and Use repeat in every slot, so they must be searched for within
    // one slot's node. The prefix "Planet" with key 2 gives Planet3BtnNode.
    engine::Node* slot(const char* prefix, int key) const {
        return node(shop_, prefix + std::to_string(key + 1) + "BtnNode");
    }
    void signIn() { AndroidEventMgr::ReceiveHostMessage(FromAndroidEvent_SignedIn, ""); }

    ShopLayer* shop_ = nullptr;
};

TEST_F(ShopLayerTest, StartsHiddenOnTheFoodTabWithTheRowsOfTheTables) {
    EXPECT_FALSE(shop_->isVisible());
    EXPECT_EQ(shop_->getOpacity(), 0);
    EXPECT_EQ(shop_->getCurrentNode(), shop_->getFoodNode());
    EXPECT_TRUE(shop_->getFoodNode()->isVisible());
    for (engine::Node* hidden : {shop_->getPlanetNode(), shop_->getBuildNode(), shop_->getCrystalNode(),
                                 shop_->getFoodInfo(), shop_->getPlanetInfo(), shop_->getBuildInfo()})
        EXPECT_FALSE(hidden->isVisible());
    // Food has no pages, hence the null page view here and the hidden paging widgets below.
    EXPECT_EQ(shop_->getCurrentPageView(), nullptr);
    EXPECT_EQ(shop_->getCurrentTag_Btn(), shop_->getFood_Btn());
    EXPECT_TRUE(sameColor(shop_->getFood_Btn()->getColor(), ShopLayer::kSelectedTagColor));
    // While the food button wears the selected tint, this getter gives the deselected one, so it
    // must not be read as the colour of the current button.
    EXPECT_TRUE(sameColor(shop_->getCurrentTag_Color(), ShopLayer::kDeselectedTagColor));
    const std::vector<engine::Node*> paging = {shop_->getPreviousBtn(), shop_->getNextBtn(), shop_->getTotalPageLable(),
                                               shop_->getPageSymbol(), shop_->getThisPageLable()};
    for (engine::Node* widget : paging) EXPECT_FALSE(widget->isVisible());

    struct Row {
        const char* price;
        const char* units;
    };
    // Entry k - 1 belongs to food k: food 3 costs 300 and gives 5 units a purchase.
    const Row food[] = {{"50", "10"}, {"100", "10"}, {"300", "5"}, {"500", "3"}, {"1000", "1"}};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(text(shop_->getFoodNode(), "Food" + std::to_string(k) + "GemLabel"), food[k - 1].price);
        EXPECT_EQ(text(shop_->getFoodNode(), "Food" + std::to_string(k) + "BuyLabel"), food[k - 1].units);
        EXPECT_EQ(text(shop_->getFoodNode(), "Food" + std::to_string(k) + "NumLabel"),
                  std::to_string(user_->GetFoodNum(k)));
    }
    // The numbers in these names are one above the keys, so Planet9GemLabel and LevelLabel9 belong
    // to planet 8, and Build3GemLabel to building 2.
    EXPECT_EQ(text(shop_->getPlanetNode(), "Planet9GemLabel"), "45000");
    EXPECT_EQ(text(shop_->getPlanetNode(), "LevelLabel9"), "40");
    EXPECT_EQ(text(shop_->getBuildNode(), "Build3GemLabel"), "1000");
    EXPECT_EQ(text(shop_->getBuildNode(), "LevelLabel3"), "10");

    // The three slots after the last planet and building stay empty.
    for (const char* prefix : {"Planet", "Build"})
        for (int n = 10; n <= 12; ++n) {
            // The slot node itself must exist. Without that check the loop below would pass on a
            // missing slot, since nothing in it could be shown.
            engine::Node* empty = node(shop_, prefix + std::to_string(n) + "BtnNode");
            ASSERT_NE(empty, nullptr);
            // Some names carry the slot's number, such as Planet10Icon, and others are the same in
            // each slot, so the search is kept inside this one.
            for (const std::string& name : {prefix + std::to_string(n) + "Icon", prefix + std::to_string(n) + "GemPic",
                                            prefix + std::to_string(n) + "GemLabel", std::string("LevelNode"),
                                            std::string("Have"), std::string("Use"), std::string("Lock")})
                EXPECT_FALSE(shown(empty, name)) << prefix << n << " " << name;
        }
}

TEST_F(ShopLayerTest, TabsSwitchTheNodeThePageViewThePagingWidgetsAndTheTints) {
    // Pointers to members let one loop press each tab and read that tab's own getters.
    struct Step {
        void (ShopLayer::*handler)(engine::Ref*, Widget::TouchEventType);
        engine::Node* (ShopLayer::*node)() const;
        engine::ui::PageView* (ShopLayer::*pageView)() const;  // null member: no page view
        Button* (ShopLayer::*tag)() const;
        bool paged;
    };
    // Paged and unpaged tabs alternate, so the paging widgets are switched on twice and off twice.
    // The walk ends on Food, the starting tab, which must be selectable again after being left.
    const Step steps[] = {
        {&ShopLayer::OnPlanetTagBtnClick, &ShopLayer::getPlanetNode, &ShopLayer::getPlanetPageView,
         &ShopLayer::getPlanet_Btn, true},
        {&ShopLayer::OnCrystalTagBtnClick, &ShopLayer::getCrystalNode, nullptr, &ShopLayer::getCrystal_Btn, false},
        {&ShopLayer::OnBuildTagBtnClick, &ShopLayer::getBuildNode, &ShopLayer::getBuildPageView,
         &ShopLayer::getBuild_Btn, true},
        {&ShopLayer::OnFoodTagBtnClick, &ShopLayer::getFoodNode, nullptr, &ShopLayer::getFood_Btn, false},
    };
    engine::Node* tabs[] = {shop_->getFoodNode(), shop_->getPlanetNode(), shop_->getBuildNode(),
                            shop_->getCrystalNode()};
    // Food is selected at the start, so it is the first button whose tint has to fall back.
    Button* previous = shop_->getFood_Btn();
    for (const Step& step : steps) {
        (shop_->*step.handler)((shop_->*step.tag)(), ENDED);
        engine::Node* current = (shop_->*step.node)();
        EXPECT_EQ(shop_->getCurrentNode(), current);
        // Exactly one tab node may be visible: the new one shown and the old one hidden.
        for (engine::Node* tab : tabs) EXPECT_EQ(tab->isVisible(), tab == current);
        EXPECT_EQ(shop_->getCurrentPageView(), step.pageView ? (shop_->*step.pageView)() : nullptr);
        EXPECT_EQ(shop_->getNextBtn()->isVisible(), step.paged);
        EXPECT_EQ(shop_->getThisPageLable()->isVisible(), step.paged);
        EXPECT_TRUE(sameColor((shop_->*step.tag)()->getColor(), ShopLayer::kSelectedTagColor));
        EXPECT_TRUE(sameColor(previous->getColor(), ShopLayer::kDeselectedTagColor));
        previous = (shop_->*step.tag)();
    }
    // The result is a set, so four presses leave one entry; a press with another sound would add a
    // second.
    EXPECT_EQ(takeSounds(), std::set<int>{1});
}

TEST_F(ShopLayerTest, ATabNeverSelectedKeepsTheTintOfTheSceneFile) {
    shop_->OnPlanetTagBtnClick(shop_->getPlanet_Btn(), ENDED);
    // A tab gets the deselected tint when it is left. Build and Crystal were never entered, so
    // they are still white.
    EXPECT_TRUE(sameColor(shop_->getBuild_Btn()->getColor(), engine::Color3B(255, 255, 255)));
    EXPECT_TRUE(sameColor(shop_->getCrystal_Btn()->getColor(), engine::Color3B(255, 255, 255)));
}

TEST_F(ShopLayerTest, NextWrapsFromTheLastPageAndPreviousStaysOnTheFirst) {
    // +1 presses next, -1 previous; then the page expected.
    const std::vector<std::pair<int, int>> presses = {{-1, 0}, {+1, 1}, {+1, 0}, {+1, 1}, {-1, 0}, {-1, 0}};
    for (bool planets : {true, false}) {
        SCOPED_TRACE(planets);
        // No sender is passed, so the tab handlers may not depend on one.
        if (planets) shop_->OnPlanetTagBtnClick(nullptr, ENDED);
        else shop_->OnBuildTagBtnClick(nullptr, ENDED);
        engine::ui::PageView* pages = planets ? shop_->getPlanetPageView() : shop_->getBuildPageView();
        // With two pages the presses lead through 0, 1, 0, 1, 0, 0. The second next wraps from the
        // last page to the first, while the final previous stays on page 0 instead of wrapping
        // back.
        ASSERT_EQ(pages->getPageCount(), 2u);
        for (const auto& [direction, page] : presses) {
            if (direction > 0) shop_->OnNextBtnClick(shop_->getNextBtn(), ENDED);
            else shop_->OnPreviousBtnClick(shop_->getPreviousBtn(), ENDED);
            EXPECT_EQ(pages->getCurrentPageIndex(), page);
        }
    }
    // Pressing them on a tab without pages changes nothing.
    shop_->OnFoodTagBtnClick(nullptr, ENDED);
    shop_->OnNextBtnClick(nullptr, ENDED);
    EXPECT_EQ(shop_->getPlanetPageView()->getCurrentPageIndex(), 0);
}

// The food popup against the coins the player has: the coins after, the mark or the coin bar,
// and whether buying takes the coins and adds the units.
TEST_F(ShopLayerTest, FoodIsBoughtOnlyWhenTheCoinsCoverThePrice) {
    struct Case {
        int coins;
        int key;
        const char* after;
        bool bought;
    };
    // Food 2 costs 100, and the first two cases stand on either side of that: 99 coins show -1 and
    // buy nothing, 100 show 0 and buy. The figure for the coins after may therefore be negative.
    const Case cases[] = {
        {99, 2, "-1", false}, {100, 2, "0", true}, {0, 1, "-50", false}, {1234, 5, "234", true}, {49, 1, "-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        user_->setCoin(c.coins);
        // Units bought in earlier cases stay with the player, so the starting number is read
        // afresh each time.
        int units = user_->GetFoodNum(c.key);
        openFood(c.key);
        engine::Node* info = shop_->getFoodInfo();
        EXPECT_TRUE(info->isVisible());
        EXPECT_EQ(shop_->getSelectedFood(), c.key);
        EXPECT_EQ(text(info, "NowCoinLabel"), std::to_string(c.coins));
        EXPECT_EQ(text(info, "AfterCoinLabel"), c.after);
        EXPECT_EQ(text(info, "HaveLabel"), std::to_string(units));
        EXPECT_EQ(shop_->getFoodNoneGemPic()->isVisible(), !c.bought);
        EXPECT_EQ(shop_->getFoodCoinBarNode()->isVisible(), c.bought);
        // The food button stays bright and enabled even when the coins fall short; the refusal
        // happens in the handler. The planet popup differs, as it dims its button.
        EXPECT_TRUE(shop_->getFoodInfoBuyBtn()->isBright());
        EXPECT_TRUE(shop_->getFoodInfoBuyBtn()->isEnabled());

        // From here on only the buy press can add events.
        events_.clear();
        shop_->OnFoodInfoBuyBtnClick(shop_->getFoodInfoBuyBtn(), ENDED);
        const ShopData_Food* row = DataDefine::GetInstance()->GetShopData_Food(c.key);
        // Food 5 with 1234 coins: the price of 1000 leaves 234, and the player gains one unit.
        EXPECT_EQ(user_->getCoin(), c.bought ? c.coins - row->Price : c.coins);
        EXPECT_EQ(user_->GetFoodNum(c.key), c.bought ? units + row->Num : units);
        // A purchase asks for one save, and a refused press sends no event.
        EXPECT_EQ(events_, c.bought ? std::vector<std::string>{CustomEvents::SaveData} : std::vector<std::string>{});
        // The popup stays open and shows the new figures.
        EXPECT_TRUE(info->isVisible());
        EXPECT_EQ(text(info, "HaveLabel"), std::to_string(user_->GetFoodNum(c.key)));
        EXPECT_EQ(text(shop_->getFoodNode(), "Food" + std::to_string(c.key) + "NumLabel"),
                  std::to_string(user_->GetFoodNum(c.key)));
        shop_->OnFoodInfoCloseBtnClick(nullptr, ENDED);
        EXPECT_FALSE(info->isVisible());
    }
    // The sounds were gathered over the whole loop, so the set covers opening, closing, refused
    // and successful presses together.
    EXPECT_EQ(takeSounds(), (std::set<int>{1, 2, 3}));
}

TEST_F(ShopLayerTest, RepeatedShakesLeaveTheMarkWhereItStarted) {
    struct Case {
        Tab tab;
        int key;
    };
    const Case cases[] = {{Food, 5}, {Planet, 8}, {Build, 8}};
    // Ten coins cover none of the three items (food 5 costs 1000, planet 8 costs 45000), and level
    // 50 is above the 40 that planet 8 needs, so the presses are refused for the coins.
    user_->setCoin(10);
    user_->setPlayerLv(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        open(c.tab, c.key);
        // The local variable hides the helper of the same name even in its own initialiser, so the
        // call needs this->.
        engine::Sprite* mark = this->mark(c.tab);
        const engine::Vec2 start = mark->getPosition();
        // The next press comes after two frames of 0.05 s, while the mark is still displaced. A
        // shake that took the current position as its home would drift a little further with each
        // press.
        for (int press = 0; press < 3; ++press) {
            buy(c.tab);
            frames(2, 0.05f);
            EXPECT_NE(mark->getPosition().x, start.x);
        }
        // Thirty frames of 0.05 s make 1.5 s, enough for the last shake to end and put the mark
        // back.
        frames(30, 0.05f);
        EXPECT_FLOAT_EQ(mark->getPosition().x, start.x);
        EXPECT_FLOAT_EQ(mark->getPosition().y, start.y);
        EXPECT_EQ(user_->getCoin(), 10);
    }
}

TEST_F(ShopLayerTest, ListsShowLocksAndLevelsBelowTheNeededLevelAndTheBuyButtonFollows) {
    struct Case {
        const char* prefix;
        int key;
        int level;
        bool locked;
    };
    // Planet 2 needs level 6, building 2 level 10.
    const Case cases[] = {{"Planet", 2, 5, true}, {"Planet", 2, 6, false}, {"Planet", 2, 7, false},
                          {"Build", 2, 9, true},  {"Build", 2, 10, false}, {"Build", 0, 1, false}};
    // Coins are plentiful, so the state of the buy button can depend on the level alone.
    user_->setCoin(100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + std::to_string(c.level));
        // The level changes while the shop is already built, and pressing the tab and the item
        // must be enough to bring the locks up to date.
        user_->setPlayerLv(c.level);
        bool planet = std::string(c.prefix) == "Planet";
        planet ? openPlanet(c.key) : openBuild(c.key);
        // The needed level itself unlocks: planet 2 is locked at level 5 and open at 6.
        EXPECT_EQ(shown(slot(c.prefix, c.key), "Lock"), c.locked);
        EXPECT_EQ(shown(slot(c.prefix, c.key), "LevelNode"), c.locked);
        Button* buy = planet ? shop_->getPlanetInfoBuyBtn() : shop_->getBuildInfoBuyBtn();
        // Item 0 belongs to the player from the start, so its buy button is not part of the rule.
        if (c.key != 0) {
            EXPECT_EQ(buy->isEnabled(), !c.locked);
        }
    }
}

TEST_F(ShopLayerTest, BuyingAPlanetOwnsItWithoutUsingItAndThePopupTurnsToUse) {
    // Planet 2 costs 300 and needs level 6, so the level is just reached and 50 coins remain.
    user_->setCoin(350);
    user_->setPlayerLv(6);
    openPlanet(2);  // 300 coins
    engine::Node* info = shop_->getPlanetInfo();
    EXPECT_TRUE(shown(info, "BuyBtnNode"));
    EXPECT_FALSE(shown(info, "UseBtnNode"));
    EXPECT_FALSE(shown(info, "PlanetHave"));
    EXPECT_FALSE(shown(info, "PlanetUse"));
    EXPECT_EQ(text(info, "CoinLabel"), "300");
    EXPECT_EQ(text(info, "AfterCoinLabel"), "50");
    EXPECT_TRUE(shop_->getPlanetInfoBuyBtn()->isBright());
    EXPECT_TRUE(shop_->getPlanetCoinBarNode()->isVisible());
    EXPECT_FALSE(shop_->getPlanetNoneGemPic()->isVisible());

    shop_->OnPlanetInfoBuyBtnClick(shop_->getPlanetInfoBuyBtn(), ENDED);
    EXPECT_EQ(user_->getCoin(), 50);
    EXPECT_TRUE(user_->PossessPlanet(ePlanetType_2));
    // Buying and using are separate steps: the new planet is owned while planet 0 stays in use.
    EXPECT_EQ(user_->getUsingPlanet(), ePlanetType_0);
    EXPECT_EQ(events_, std::vector<std::string>{CustomEvents::SaveData});
    // The popup was not reopened, so the purchase itself has to switch it from Buy to Use.
    EXPECT_TRUE(shown(info, "PlanetHave"));
    EXPECT_TRUE(shown(info, "UseBtnNode"));
    EXPECT_FALSE(shown(info, "BuyBtnNode"));
    EXPECT_TRUE(shop_->getPlanetInfoUseBtn()->isBright());
    EXPECT_FALSE(shop_->getPlanetCoinBarNode()->isVisible());
    EXPECT_TRUE(shown(slot("Planet", 2), "Have"));
    // Have and Use exclude each other within a slot. The bought planet shows Have, and planet 0,
    // owned and in use, shows Use only.
    EXPECT_FALSE(shown(slot("Planet", 2), "Use"));
    EXPECT_TRUE(shown(slot("Planet", 0), "Use"));
    EXPECT_FALSE(shown(slot("Planet", 0), "Have"));
}

TEST_F(ShopLayerTest, OutsideAGameSceneUsingAPlanetChangesNothing) {
    // The planet is put straight into the player's data, so the popup can offer Use without a
    // purchase.
    user_->AddPlanetData(ePlanetType_1);
    openPlanet(1);
    log_.clear();
    // The Use button goes to the same handler as the Buy button. The test's scene is not a game
    // scene, so the handler logs that and planet 0 stays in use.
    shop_->OnPlanetInfoBuyBtnClick(shop_->getPlanetInfoUseBtn(), ENDED);
    EXPECT_EQ(user_->getUsingPlanet(), ePlanetType_0);
    EXPECT_TRUE(log_.contains("no game scene"));
}

TEST_F(ShopLayerTest, TooFewCoinsForAPlanetDimTheBuyButtonAndBuyNothing) {
    user_->setCoin(49);
    user_->setPlayerLv(2);
    openPlanet(1);  // 50 coins
    EXPECT_EQ(text(shop_->getPlanetInfo(), "AfterCoinLabel"), "-1");
    // Dimmed is not disabled: with too few coins the button still takes the press and can answer
    // it, whereas a level that is too low disables it.
    EXPECT_FALSE(shop_->getPlanetInfoBuyBtn()->isBright());
    EXPECT_TRUE(shop_->getPlanetInfoBuyBtn()->isEnabled());
    EXPECT_TRUE(shop_->getPlanetNoneGemPic()->isVisible());
    EXPECT_FALSE(shop_->getPlanetCoinBarNode()->isVisible());
    shop_->OnPlanetInfoBuyBtnClick(shop_->getPlanetInfoBuyBtn(), ENDED);
    EXPECT_EQ(user_->getCoin(), 49);
    EXPECT_FALSE(user_->PossessPlanet(ePlanetType_1));
    EXPECT_TRUE(events_.empty());
}

// Each purchase from three owned on reports the 3-owned achievement, from six on also the
// 6-owned one; the new player owns one planet and one building.
TEST_F(ShopLayerTest, OwnershipAchievementsFollowEveryPurchaseFromThreeAndSixOwned) {
    struct Case {
        Tab tab;
        const char* three;
        const char* six;
    };
    const Case cases[] = {
        {Planet, AchievementIds::OwnThreePlanets, AchievementIds::OwnSixPlanets},
        {Build, AchievementIds::OwnThreeBuildings, AchievementIds::OwnSixBuildings},
    };
    signIn();
    user_->setPlayerLv(50);
    for (const Case& c : cases) {
        // Refilled for each tab, so that all eight purchases succeed.
        user_->setCoin(1000000);
        for (int key = 1; key <= 8; ++key) {
            SCOPED_TRACE(key);
            host_.clear();
            open(c.tab, key);
            buy(c.tab);
            // Item 0 is owned from the start and the keys are bought in order, so buying key 2
            // makes three owned and buying key 5 makes six.
            int owned = key + 1;
            std::vector<std::string> expected;
            if (owned >= 3) expected.push_back(std::string("{\"id\":\"") + c.three + "\",\"inc\":false,\"value\":1}");
            // From six on both reports are expected, the one for three first, because the vectors
            // are compared in order.
            if (owned >= 6) expected.push_back(std::string("{\"id\":\"") + c.six + "\",\"inc\":false,\"value\":1}");
            std::vector<std::string> reported;
            // A purchase may send the host other messages too; only those with id 13 are compared.
            for (const auto& message : host_.messages())
                if (message.id == 13) reported.push_back(message.text);
            EXPECT_EQ(reported, expected);
        }
    }
}

TEST_F(ShopLayerTest, ACrystalButtonAsksForThePackOfItsNumber) {
    // A receiver that ignores the result, so the payment manager has a scene to hold while the
    // requests are checked.
    struct Scene : PaySuccessScene {
        void OnPaySuccess(std::string) override {}
    } payScene;
    PaymentMgr::GetInstance()->SetPayFinishScene(&payScene);
    shop_->OnCrystalTagBtnClick(nullptr, ENDED);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        host_.clear();
        shop_->OnCrystalItemBtnClick(button("Crystal" + std::to_string(n) + "Btn"), ENDED);
        ASSERT_EQ(messageIds(), std::vector<int>{0});
        // Buttons count from 1 and item ids from 0, so Crystal1Btn must ask for ItemID 0 and
        // Crystal6Btn for 5.
        EXPECT_NE(host_.messages()[0].text.find("\"ItemID\":" + std::to_string(n - 1)), std::string::npos);
        EXPECT_TRUE(log_.contains("Pay for Crystal: " + std::to_string(n)));
    }
    // Only a button counts as a sender.
    host_.clear();
    shop_->OnCrystalItemBtnClick(shop_->getCrystalNode(), ENDED);
    EXPECT_TRUE(host_.messages().empty());
    // payScene is a local variable, so the manager's pointer to it is taken back before it goes
    // out of scope.
    PaymentMgr::GetInstance()->SetPayFinishScene(nullptr);
}

TEST_F(ShopLayerTest, ClosingRefreshesTheHudAndShowsAnAdvertisementAtMostEveryFiveMinutes) {
    struct Case {
        int secondsAfterStart;
        bool advertisement;
    };
    AndroidEventMgr::GetInstance();  // the advertisement clock starts with the host bridge
    const std::time_t start = now_;
    // The interval runs from the last advertisement shown, and exactly 300 seconds are enough.
    // After the one at 300, the closes at 450 and 599 come 150 and 299 seconds later and show
    // none; 600 is due again. Closes without an advertisement do not restart the wait.
    const Case cases[] = {{0, false}, {299, false}, {300, true}, {450, false}, {599, false}, {600, true}, {2000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAfterStart);
        setNow(start + c.secondsAfterStart);
        host_.clear();
        events_.clear();
        // An advertisement leaves the director paused, so it is resumed here, or isPaused() would
        // still hold the answer of the previous case.
        engine::Director::getInstance()->resume();
        shop_->ShowLayer();
        shop_->OnCloseBtnClick(shop_->getCloseBtn(), ENDED);
        EXPECT_FALSE(shop_->isVisible());
        EXPECT_EQ(events_, std::vector<std::string>{CustomEvents::RefreshUI});
        EXPECT_EQ(messageIds(), c.advertisement ? std::vector<int>{17} : std::vector<int>{});
        EXPECT_EQ(engine::Director::getInstance()->isPaused(), c.advertisement);
    }
    // Seven openings and closings leave sound 2 alone, so ShowLayer() adds no other sound.
    EXPECT_EQ(takeSounds(), std::set<int>{2});
}

TEST_F(ShopLayerTest, HandlersActOnlyWhenTheTouchEnds) {
    user_->setCoin(100000);
    openFood(1);
    shop_->ShowLayer();
    int coins = user_->getCoin();
    // Throws away the sounds made by opening the popup, so the empty set at the end speaks for the
    // loop alone.
    takeSounds();
    // CANCELED matters as much as the other two: a finger that slides off a button must neither
    // buy nor close.
    for (auto type : {Widget::TouchEventType::BEGAN, Widget::TouchEventType::MOVED, Widget::TouchEventType::CANCELED}) {
        shop_->OnFoodInfoBuyBtnClick(nullptr, type);
        shop_->OnFoodInfoCloseBtnClick(nullptr, type);
        shop_->OnPlanetTagBtnClick(nullptr, type);
        shop_->OnPlanetItemBtnClick(button("Planet1Btn"), type);
        shop_->OnCrystalItemBtnClick(button("Crystal1Btn"), type);
        shop_->OnCloseBtnClick(nullptr, type);
    }
    EXPECT_EQ(user_->getCoin(), coins);
    EXPECT_TRUE(shop_->isVisible());
    EXPECT_TRUE(shop_->getFoodInfo()->isVisible());
    EXPECT_FALSE(shop_->getPlanetInfo()->isVisible());
    EXPECT_EQ(shop_->getCurrentNode(), shop_->getFoodNode());
    // Nothing has cleared the events since SetUp, so this also shows that opening the popup and
    // the shop sends none.
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(ShopLayerTest, TouchesReachTheBoundWidgets) {
    user_->setCoin(1000);
    shop_->ShowLayer();
    // One second of frames lets the opening finish before the first tap, as the layer starts out
    // hidden with opacity 0.
    frames(30, 1.0f / 30);
    tap(shop_->getPlanet_Btn());
    EXPECT_EQ(shop_->getCurrentNode(), shop_->getPlanetNode());
    tap(button("Planet2Btn"));
    EXPECT_TRUE(shop_->getPlanetInfo()->isVisible());
    // Planet2Btn carries the number 2 but selects key 1.
    EXPECT_EQ(shop_->getSelectedPlanet(), 1);
    tap(shop_->getPlanetInfoCancelBtn());
    EXPECT_FALSE(shop_->getPlanetInfo()->isVisible());
    tap(shop_->getFood_Btn());
    tap(button("Food3Btn"));
    EXPECT_EQ(shop_->getSelectedFood(), 3);
    tap(shop_->getFoodInfoBuyBtn());
    // Food 3 costs 300, so 1000 coins become 700.
    EXPECT_EQ(user_->getCoin(), 700);
    // The popup's backdrop closes the popup, the shop's backdrop the shop.
    tapAt(engine::Vec2(20, 20));
    EXPECT_FALSE(shop_->getFoodInfo()->isVisible());
    // Both taps land on the same point. The popup has to keep the first one to itself, or the shop
    // would close along with it.
    EXPECT_TRUE(shop_->isVisible());
    tapAt(engine::Vec2(20, 20));
    EXPECT_FALSE(shop_->isVisible());
}

TEST_F(ShopLayerTest, OpeningRedrawsWhatChangedWhileHiddenAndKeepsTheTab) {
    user_->setCoin(500);
    // The popup is opened and left open on purpose, to see below that it survives a change of tab
    // and a closing.
    openFood(4);
    shop_->OnBuildTagBtnClick(nullptr, ENDED);
    shop_->getBuildPageView()->scrollToPage(1);
    shop_->OnCloseBtnClick(nullptr, ENDED);
    // The level rises while the shop is closed and without a call to it, so only ShowLayer() can
    // bring the locks up to date.
    user_->setPlayerLv(50);
    shop_->ShowLayer();
    EXPECT_EQ(shop_->getCurrentNode(), shop_->getBuildNode());
    EXPECT_EQ(shop_->getBuildPageView()->getCurrentPageIndex(), 1);
    EXPECT_TRUE(shop_->getFoodInfo()->isVisible());
    // Key 8 is slot Build9BtnNode, whose lock must be gone at level 50.
    EXPECT_FALSE(shown(slot("Build", 8), "Lock"));
}

TEST_F(ShopLayerTest, AMissingSceneFileLeavesAShopThatOpensAndCloses) {
    // Without search paths the scene file cannot be found. The fixture's own shop_ was built
    // before this, so only the second layer is affected.
    engine::FileUtils::getInstance().setSearchPaths({});
    log_.clear();
    ShopLayer* bare = ShopLayer::Create();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(log_.contains("studio/Shop.csb"));
    scene_->addChild(bare);
    bare->ShowLayer();
    EXPECT_TRUE(bare->isVisible());
    // The presses go through buying, a paged tab and paging, all with null senders and no loaded
    // nodes, and none of them may crash or keep the layer from closing.
    bare->OnFoodInfoBuyBtnClick(nullptr, ENDED);
    bare->OnPlanetTagBtnClick(nullptr, ENDED);
    bare->OnNextBtnClick(nullptr, ENDED);
    bare->OnCloseBtnClick(nullptr, ENDED);
    EXPECT_FALSE(bare->isVisible());
}

}  // namespace
