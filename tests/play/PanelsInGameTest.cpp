// The shop and the level-up panel inside the real game scene: the HUD's shop button opens the
// shop, putting an owned planet or building in use changes the field, closing the shop redraws
// the HUD, and a level-up opens its reward panel whose reward is paid and saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/panels/CollectionLayer.h"
#include "game/panels/ConfigLayer.h"
#include "game/panels/LevelUpLayer.h"
#include "game/panels/ShopLayer.h"
#include "game/ui/StudioUiExporter.h"
#include "tests/play/PlayFixture.h"

namespace {

using engine::ui::Widget;

// Exercises the shop and the level-up panel while they are wired to the running scene, so a click
// must reach the player state, the field and the HUD. SetUp launches once to store that the guide
// is done, then restarts so the scene under test is built from that save. Some tests click widgets
// and run frames in between, while the planet and building test calls the shop's handlers directly
// with the button that would have sent the event.
class PanelsInGameTest : public testing_support::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The baked scene files come first; the fixture ones stand in for any not baked yet.
        engine::FileUtils::getInstance().addSearchPath(std::string(ORBLING_FIXTURE_DIR) + "/panels/");
        // A player past the first-run guide, whose overlay would take the touches.
        Launch();
        // The flag has to be saved before the restart, because the restarted game takes its player
        // state from the file.
        user()->setAlreadyNewPlayerTech(true);
        user()->save();
        Restart();
        // Fetched after the restart, since the first launch's scene has its own shop. The pointer
        // does not own the layer.
        shop_ = scene()->getshopLayer();
        ASSERT_NE(shop_, nullptr);
    }

    ShopLayer* shop_ = nullptr;
};

TEST_F(PanelsInGameTest, PanelsAreAddedAfterTheHudInTheirOrderAndStartHidden) {
    const auto& children = scene()->getChildren();
    // Turns a node into its index among the scene's children, so that order can be compared with a
    // plain less-than.
    auto at = [&children](engine::Node* node) {
        return std::find(children.begin(), children.end(), node) - children.begin();
    };
    EXPECT_LT(at(layer()), at(scene()->getcollectionLayer()));
    EXPECT_LT(at(scene()->getcollectionLayer()), at(scene()->getconfigLayer()));
    EXPECT_LT(at(scene()->getconfigLayer()), at(shop_));
    EXPECT_LT(at(shop_), at(scene()->getlevelUpLayer()));
    EXPECT_FALSE(shop_->isVisible());
    EXPECT_FALSE(scene()->getlevelUpLayer()->isVisible());
}

TEST_F(PanelsInGameTest, TheShopButtonOpensTheShopAndClosingItRedrawsTheHud) {
    Click(layer()->getShopBtn());
    EXPECT_TRUE(shop_->isVisible());
    Frames(30);
    // Set while the shop is open. The purchase costs 100, leaving 900, and the HUD label is
    // checked against that once the shop closes.
    user()->setCoin(1000);
    Click(StudioUiExporter::GetNodeByName(shop_, "Food2Btn"));
    Click(shop_->getFoodInfoBuyBtn());
    EXPECT_EQ(user()->getCoin(), 900);
    // The popup stays open over the shop until it is closed.
    EXPECT_TRUE(shop_->getFoodInfo()->isVisible());
    // The popup is dismissed first, then the shop beneath it.
    Click(shop_->getFoodInfoCancelBtn());
    Click(shop_->getCloseBtn());
    EXPECT_FALSE(shop_->isVisible());
    EXPECT_EQ(layer()->getCoinLable()->getString(), "900");
}

TEST_F(PanelsInGameTest, UsingAnOwnedPlanetOrBuildingChangesTheField) {
    // Level and coins are set high so that neither holds up the purchases below.
    user()->setPlayerLv(50);
    user()->setCoin(100000);
    shop_->ShowLayer();
    shop_->OnPlanetTagBtnClick(nullptr, Widget::TouchEventType::ENDED);
    // Widget names count from one and the enum from zero, so Planet4Btn stands for ePlanetType_3
    // and Build2Btn for eBuildingType_1.
    shop_->OnPlanetItemBtnClick(StudioUiExporter::GetNodeByName(shop_, "Planet4Btn"), Widget::TouchEventType::ENDED);
    // One handler serves both buttons and tells them apart by the sender. Buying leaves planet 0
    // in use; only the second call, with the use button, switches to the new one.
    shop_->OnPlanetInfoBuyBtnClick(shop_->getPlanetInfoBuyBtn(), Widget::TouchEventType::ENDED);
    EXPECT_EQ(user()->getUsingPlanet(), ePlanetType_0);
    shop_->OnPlanetInfoBuyBtnClick(shop_->getPlanetInfoUseBtn(), Widget::TouchEventType::ENDED);
    EXPECT_EQ(user()->getUsingPlanet(), ePlanetType_3);
    EXPECT_FLOAT_EQ(scene()->getgravity(), DataDefine::GetInstance()->GetPlanetData(ePlanetType_3)->Gravity);
    engine::Node* slot = StudioUiExporter::GetNodeByName(shop_, "Planet4BtnNode");
    EXPECT_TRUE(StudioUiExporter::GetNodeByName(slot, "Use")->isVisible());
    EXPECT_FALSE(shop_->getPlanetInfoUseBtn()->isBright());

    shop_->OnBuildTagBtnClick(nullptr, Widget::TouchEventType::ENDED);
    shop_->OnBuildItemBtnClick(StudioUiExporter::GetNodeByName(shop_, "Build2Btn"), Widget::TouchEventType::ENDED);
    shop_->OnBuildInfoBuyBtnClick(shop_->getBuildInfoBuyBtn(), Widget::TouchEventType::ENDED);
    shop_->OnBuildInfoBuyBtnClick(shop_->getBuildInfoUseBtn(), Widget::TouchEventType::ENDED);
    EXPECT_EQ(user()->getUsingBuilding(), eBuildingType_1);
}

TEST_F(PanelsInGameTest, ALevelUpOpensItsRewardAndTheRewardIsPaidAndSaved) {
    LevelUpLayer* levelUp = scene()->getlevelUpLayer();
    user()->setCoin(0);
    user()->setPlayerLv(1);
    user()->setPlayerExp(0);
    while (user()->getPlayerLv() < 2) user()->AddExp(10);
    EXPECT_TRUE(levelUp->isVisible());
    // With no close button showing, taking the reward is the way out of the panel.
    EXPECT_FALSE(levelUp->getCloseBtn()->isVisible());
    Frames(30);
    Click(levelUp->getGetBtn());
    EXPECT_FALSE(levelUp->isVisible());
    EXPECT_EQ(user()->getCoin(), 50);
    // The next user() call builds the manager again from the file, so the 50 coins must have been
    // saved when they were paid.
    UserDataMgr::DestroyInstance();
    EXPECT_EQ(user()->getCoin(), 50);
}

TEST_F(PanelsInGameTest, TheHostsAnswerPaysARewardThatAskedTheHostFirst) {
    LevelUpLayer* levelUp = scene()->getlevelUpLayer();
    user()->setCoin(0);
    // Reaching level 3 brings a reward that needs the host: the click sends one message and leaves
    // the panel open, and the 100 coins come with the host's answer.
    user()->setPlayerLv(2);
    user()->setPlayerExp(0);
    while (user()->getPlayerLv() < 3) user()->AddExp(10);
    ASSERT_TRUE(levelUp->isVisible());
    Frames(30);
    // Drops earlier messages so that the count below covers this click alone.
    host_.clear();
    Click(levelUp->getGetBtn());
    EXPECT_EQ(MessagesWithId(24), 1);
    EXPECT_TRUE(levelUp->isVisible());
    HostMessage(FromAndroidEvent_LevelUpGiveReward);
    EXPECT_FALSE(levelUp->isVisible());
    EXPECT_EQ(user()->getCoin(), 100);
    // A repeated answer finds no reward waiting and must not pay another 100.
    HostMessage(FromAndroidEvent_LevelUpGiveReward);
    EXPECT_EQ(user()->getCoin(), 100);
}

}  // namespace
