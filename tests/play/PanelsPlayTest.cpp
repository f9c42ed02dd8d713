// The collection and settings panels in the running game: where the game scene puts them, the
// HUD buttons that open them, a new alien type reaching the collection, the sign-in state
// reaching the log-in button, and the trip through the language scene back to a new game scene.
#include <algorithm>

#include "engine/events/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/app/CustomEvents.h"
#include "game/host/PaymentMgr.h"
#include "game/panels/ChgLanguageScene.h"
#include "game/panels/CollectionLayer.h"
#include "game/panels/ConfigLayer.h"
#include "game/panels/LevelUpLayer.h"
#include "tests/play/PlayFixture.h"

namespace {

using testing_support::PlayFixture;

class PanelsPlayTest : public PlayFixture {
protected:
    // A player who has finished the first-run guide, whose overlay would take the touches.
    void SetUp() override {
        PlayFixture::SetUp();
        Launch();
        user()->setAlreadyNewPlayerTech(true);
        user()->save();
        Restart();
        Frames(30);
    }

    CollectionLayer* collection() const { return scene()->getcollectionLayer(); }
    ConfigLayer* config() const { return scene()->getconfigLayer(); }

    static std::size_t indexOf(engine::Node* child) {
        const auto& children = child->getParent()->getChildren();
        return static_cast<std::size_t>(std::find(children.begin(), children.end(), child) - children.begin());
    }

    const AlienAtlasUICell& cellOf(eAlienType type) const {
        const AlienAtlasData* entry = DataDefine::GetInstance()->GetAlienAtlasData(type);
        const auto& cells = entry->IsSheetS ? collection()->getSheetSCells() : collection()->getSheetNCells();
        return *std::find_if(cells.begin(), cells.end(),
                             [type](const AlienAtlasUICell& c) { return c.AlienType == type; });
    }
};

TEST_F(PanelsPlayTest, TheGameSceneHoldsBothPanelsHiddenBetweenTheHudAndTheLevelUpPanel) {
    ASSERT_NE(collection(), nullptr);
    ASSERT_NE(config(), nullptr);
    EXPECT_FALSE(collection()->isVisible());
    EXPECT_FALSE(config()->isVisible());
    EXPECT_EQ(collection()->getParent(), scene());
    EXPECT_LT(indexOf(layer()), indexOf(collection()));
    EXPECT_EQ(indexOf(collection()) + 1, indexOf(config()));
    ASSERT_NE(scene()->getlevelUpLayer(), nullptr);
    EXPECT_LT(indexOf(config()), indexOf(scene()->getlevelUpLayer()));
    // Signed out at start: the log-in button asks to sign in.
    EXPECT_EQ(config()->getLogInBtn()->getNormalFrame(),
              engine::SpriteFrameCache::getInstance().findSpriteFrame("Gin_2.png"));
}

TEST_F(PanelsPlayTest, HudButtonsOpenThePanelsAndTheirCloseButtonsReturnToTheField) {
    layer()->getAtlasNewIcon()->setVisible(true);
    Click(layer()->getCollectionBtn());
    EXPECT_TRUE(collection()->isVisible());
    EXPECT_FALSE(layer()->getAtlasNewIcon()->isVisible());
    Frames(30);
    Click(collection()->getCloseBtn());
    EXPECT_FALSE(collection()->isVisible());

    Click(layer()->getConfigBtn());
    EXPECT_TRUE(config()->isVisible());
    Frames(30);
    Click(config()->getConfigBackBtn());
    EXPECT_FALSE(config()->isVisible());
}

TEST_F(PanelsPlayTest, ANewAlienTypeIsRevealedInTheCollectionAndReported) {
    HostMessage(7);  // signed in, so achievements are sent
    for (eAlienType type : {eAlienType_5, eAlienType_8, eAlienType_9, eAlienType_10, eAlienType_12})
        user()->AddAlienAtlasNum(type, 1);
    host_.clear();
    user()->AddAlienAtlasNum(eAlienType_14, 1);
    const AlienData* alien = DataDefine::GetInstance()->GetAlienData(eAlienType_14);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::GetNewAlien,
                                                                               const_cast<AlienData*>(alien));
    EXPECT_EQ(MessagesWithId(ToAndroidEvent_GetNewAlien), 1);
    EXPECT_EQ(cellOf(eAlienType_14).Pic->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(MessagesWithId(ToAndroidEvent_UnlockAchievement), 1);
    EXPECT_EQ(cellOf(eAlienType_15).Pic->getColor(), engine::Color3B::BLACK);
}

TEST_F(PanelsPlayTest, TheSignInStateReachesTheOpenSettingsPanel) {
    Click(layer()->getConfigBtn());
    Frames(30);
    auto& frames = engine::SpriteFrameCache::getInstance();
    HostMessage(7);
    EXPECT_EQ(config()->getLogInBtn()->getNormalFrame(), frames.findSpriteFrame("Gout_2.png"));
    host_.clear();
    Click(config()->getLogInBtn());
    EXPECT_EQ(MessagesWithId(ToAndroidEvent_SignOut), 1);
    HostMessage(8);
    EXPECT_EQ(config()->getLogInBtn()->getNormalFrame(), frames.findSpriteFrame("Gin_2.png"));
}

// A sale still flying when the player leaves for the language scene is credited in the save
// made on the way, since its label ends with the old game scene.
TEST_F(PanelsPlayTest, ASaleStillFlyingIsCreditedBeforeTheLanguageTripSaves) {
    const AlienData* data = DataDefine::GetInstance()->GetAlienData(eAlienType_5);
    const int reward = data->SellValue * DataDefine::GetInstance()->GetExpRate(2);
    user()->setPlayerLv(10);  // no level-up in between
    const int coins = user()->getCoin();
    Click(layer()->getConfigBtn());
    Frames(30);
    layer()->SellAlien(data, 2, engine::Vec2(300.0f, 500.0f));
    Frames(5);
    Click(config()->getLanguageBtn());
    Frames(30);
    UserDataMgr::DestroyInstance();
    EXPECT_EQ(user()->getCoin(), coins + reward);
    EXPECT_EQ(user()->getPlayerExp(), reward);
}

// Settings, language, a new language ticked, back: the game is saved, the new language's
// atlases replace the old ones and a new game scene with its own panels runs.
TEST_F(PanelsPlayTest, TheLanguageTripSavesAndComesBackToANewGameSceneInTheNewLanguage) {
    user()->setCoin(1234);
    Click(layer()->getConfigBtn());
    Frames(30);
    Click(config()->getLanguageBtn());
    Frames(30);
    auto* language = dynamic_cast<ChgLanguageScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->getlanguageLayer()->getChooseLangeage(), eLangeage_English);
    EXPECT_EQ(PaymentMgr::GetInstance()->getNowScene(), nullptr) << "the old game scene is gone";
    // The game was saved on the way.
    UserDataMgr::DestroyInstance();
    EXPECT_EQ(user()->getCoin(), 1234);

    Click(language->getlanguageLayer()->getSimplifiedChineseBtn());
    host_.clear();
    Click(language->getlanguageLayer()->getChgLanguageBackBtn());
    Frames(1);
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(MessagesWithId(ToAndroidEvent_ChooseLanguage), 1);
    EXPECT_EQ(host_.messages()[0].text, "1");
    EXPECT_EQ(DataDefine::GetInstance()->getLangeage(), eLangeage_SimplifiedChinese);
    auto& frames = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("image/common_ui_cn.plist"));
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("image/common_ui_eng.plist"));

    // The new game scene listens again: its panels open and the host's messages reach it.
    Frames(30);
    Click(layer()->getConfigBtn());
    EXPECT_TRUE(config()->isVisible());
    HostMessage(7);
    EXPECT_EQ(config()->getLogInBtn()->getNormalFrame(), frames.findSpriteFrame("Gout_2.png"));
    EXPECT_EQ(PaymentMgr::GetInstance()->getNowScene(), static_cast<PaySuccessScene*>(scene()));
}

}  // namespace
