// The level-up reward panel over a small fixture scene file: which rewards open it, what it
// shows, how each get type is claimed, and that a reward is paid at most once and only while
// it is on show.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/SpriteFrameCache.h"
#include "game/app/CustomEvents.h"
#include "game/panels/LevelUpLayer.h"
#include "game/ui/StudioUiExporter.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/UiFrames.h"

namespace {

using engine::ui::Widget;
using testing_support::PanelFixture;

// Every test starts with a newly created panel already attached to the scene. The player, host,
// event and log recorders used below are inherited, so the base SetUp has to run first.
class LevelUpLayerTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // The case table compares frames by these names, so they are registered before the panel
        // exists. That lets the panel and the expectations look them up in the same cache.
        for (const char* name : {"coin.png", "Food_01.png", "Food_02.png", "Food_03.png", "Food_04.png", "Food_05.png",
                                 "Food_06.png", "word_34.png", "word_35.png", "word_36.png", "word_37.png"})
            testing_support::addFrame(name, 8, 8);
        layer_ = LevelUpLayer::Create();
        ASSERT_NE(layer_, nullptr);
        scene_->addChild(layer_);
    }
    void TearDown() override {
        // The frame cache is a singleton, so frames left in it would still be there for the next
        // test.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        PanelFixture::TearDown();
    }

    // Returns the cached object itself. The comparisons below are by pointer, so they hold when
    // the panel took its frame from this same cache.
    static engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::getInstance().findSpriteFrame(name);
    }
    // Drops ShowLayer's result; tests that check whether the panel opened call it directly.
    void reachLevel(int level) {
        user_->setPlayerLv(level);
        layer_->ShowLayer();
    }
    // Calls the handler without going through touch dispatch, so it works while the opening
    // animation is still running.
    void get() { layer_->OnGetBtnClick(layer_->getGetBtn(), Widget::TouchEventType::ENDED); }

    LevelUpLayer* layer_ = nullptr;
};

TEST_F(LevelUpLayerTest, StartsHiddenWithEveryWidgetBound) {
    EXPECT_FALSE(layer_->isVisible());
    // -1 stands for no reward on show. The same value is expected after a payment and for a level
    // without a reward.
    EXPECT_EQ(layer_->getLevelUpRewardIndex(), -1);
    EXPECT_EQ(layer_->getOpacity(), 0);
    const std::vector<engine::Node*> bound = {layer_->getBackground(),   layer_->getCloseBtn(), layer_->getGetBtn(),
                                              layer_->getGetBtnSprite(), layer_->getItemPic(),  layer_->getItemNum(),
                                              layer_->getRewardLabel()};
    for (engine::Node* node : bound) EXPECT_NE(node, nullptr);
}

// What each kind of reward shows and how the get button claims it.
TEST_F(LevelUpLayerTest, EachRewardShowsItsItemAndIsClaimedByItsGetType) {
    struct Case {
        int level;
        const char* picture;
        const char* amount;
        bool mustTake;    // get type 1: paid on the button, no close button
        int hostMessage;  // -1: none, the reward is paid through "LevelUpGiveReward"
    };
    // Level 3, for example, shows coin.png with "100". It may be declined, so the close button is
    // visible and the words are word_35 and word_37. Pressing get sends host message 24 with empty
    // text and fires no event.
    const Case cases[] = {
        {2, "coin.png", "50", true, -1},    {3, "coin.png", "100", false, 24},  {4, "Food_01.png", "10", true, -1},
        {5, "coin.png", "50", false, 31},   {6, "Food_02.png", "10", true, -1}, {8, "Food_05.png", "1", true, -1},
        {12, "Food_04.png", "3", true, -1}, {15, "coin.png", "50", false, 32},  {17, "coin.png", "50", false, 33},
        {20, "Food_03.png", "5", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Both recorders are emptied per case because the checks after get() compare their whole
        // contents.
        host_.clear();
        events_.clear();
        user_->setPlayerLv(c.level);
        ASSERT_TRUE(layer_->ShowLayer());
        EXPECT_TRUE(layer_->isVisible());
        EXPECT_EQ(layer_->getLevelUpRewardIndex(), c.level);
        EXPECT_EQ(layer_->getItemPic()->getSpriteFrame(), frame(c.picture));
        EXPECT_EQ(layer_->getItemNum()->getString(), c.amount);
        EXPECT_EQ(layer_->getGetBtnSprite()->getSpriteFrame(), frame(c.mustTake ? "word_36.png" : "word_37.png"));
        EXPECT_EQ(layer_->getRewardLabel()->getSpriteFrame(), frame(c.mustTake ? "word_34.png" : "word_35.png"));
        EXPECT_EQ(layer_->getCloseBtn()->isVisible(), !c.mustTake);

        get();
        if (c.hostMessage < 0) {
            EXPECT_EQ(events_, std::vector<std::string>{CustomEvents::LevelUpGiveReward});
            EXPECT_TRUE(host_.messages().empty());
        } else {
            EXPECT_EQ(messageIds(), std::vector<int>{c.hostMessage});
            EXPECT_EQ(host_.messages()[0].text, "");
            EXPECT_TRUE(events_.empty());
        }
        // Asking is not paying: the panel waits for the answer.
        EXPECT_TRUE(layer_->isVisible());
        // Hidden by hand because the get button leaves the panel open. The next case then proves
        // that ShowLayer makes it visible again.
        layer_->setVisible(false);
    }
    // Ten presses collapse into one set entry, so this shows that all of them played sound 1 and
    // no other.
    EXPECT_EQ(takeSounds(), std::set<int>{1});
}

TEST_F(LevelUpLayerTest, ALevelWithoutARewardOpensNothing) {
    // 0 and 1 lie below the first reward, 9 falls in the gap between 8 and 12, and 21 and 99 lie
    // past the last one at 20.
    for (int level : {0, 1, 9, 21, 99}) {
        SCOPED_TRACE(level);
        user_->setPlayerLv(level);
        EXPECT_FALSE(layer_->ShowLayer());
        EXPECT_FALSE(layer_->isVisible());
        EXPECT_EQ(layer_->getLevelUpRewardIndex(), -1);
    }
}

TEST_F(LevelUpLayerTest, GiveRewardPaysTheRewardOnShowOnceAndCloses) {
    struct Case {
        int level;
        int coins;
        int food;  // food key paid, 0 for coins
        int units;
    };
    // A row pays either coins or food. Level 8 leaves the balance at 1000 and adds 1 unit of food
    // 5, while level 3 brings the coins to 1100.
    const Case cases[] = {{2, 50, 0, 0}, {3, 100, 0, 0}, {4, 0, 1, 10}, {8, 0, 5, 1}, {20, 0, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        user_->setCoin(1000);
        // Coins are reset for each case but food is not, so food is measured as a difference from
        // the stock held before.
        int foodBefore = c.food ? user_->GetFoodNum(c.food) : 0;
        events_.clear();
        reachLevel(c.level);
        // Called without pressing get first: payment depends on the reward on show, not on an
        // earlier click.
        layer_->GiveReward();
        EXPECT_EQ(user_->getCoin(), 1000 + c.coins);
        if (c.food) {
            EXPECT_EQ(user_->GetFoodNum(c.food), foodBefore + c.units);
        }
        EXPECT_FALSE(layer_->isVisible());
        EXPECT_EQ(layer_->getLevelUpRewardIndex(), -1);
        EXPECT_EQ(events_, std::vector<std::string>{CustomEvents::RefreshUI});

        // A repeated or late answer from the host finds the panel closed.
        layer_->GiveReward();
        EXPECT_EQ(user_->getCoin(), 1000 + c.coins);
        if (c.food) {
            EXPECT_EQ(user_->GetFoodNum(c.food), foodBefore + c.units);
        }
        // Still the single RefreshUI from the first call, so the repeated answer must not announce
        // anything either.
        EXPECT_EQ(events_.size(), 1u);
    }
}

TEST_F(LevelUpLayerTest, ClosingPaysNothingNowOrWhenTheHostAnswersLater) {
    user_->setCoin(10);
    // Level 3 is paid through the host, so get() merely asks for the reward and leaves it unpaid
    // when the panel closes.
    reachLevel(3);
    get();
    layer_->OnCloseBtnClick(layer_->getCloseBtn(), Widget::TouchEventType::ENDED);
    EXPECT_FALSE(layer_->isVisible());
    // Plays the part of the late answer. The balance must stay at 10 instead of becoming 110.
    layer_->GiveReward();
    EXPECT_EQ(user_->getCoin(), 10);
    // Sound 1 comes from the get button and 2 from the close button. The outer parentheses keep
    // the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(takeSounds(), (std::set<int>{1, 2}));
}

TEST_F(LevelUpLayerTest, ASecondLevelUpWhileOpenOffersOnlyTheNewerReward) {
    user_->setCoin(0);
    // The starting stock is read rather than assumed, since the final check is relative to it.
    int food = user_->GetFoodNum(1);
    reachLevel(3);  // 100 coins through the host
    reachLevel(4);  // 10 units of food 1 on the button
    // The newer level replaces the index instead of queueing behind it, so the 100 coins of level
    // 3 can no longer be paid.
    EXPECT_EQ(layer_->getLevelUpRewardIndex(), 4);
    // Level 3 had shown the close button, so reopening has to hide it again on a panel that is
    // already visible.
    EXPECT_FALSE(layer_->getCloseBtn()->isVisible());
    layer_->GiveReward();
    EXPECT_EQ(user_->getCoin(), 0);
    EXPECT_EQ(user_->GetFoodNum(1), food + 10);
}

TEST_F(LevelUpLayerTest, HandlersActOnlyWhenTheTouchEnds) {
    for (auto type : {Widget::TouchEventType::BEGAN, Widget::TouchEventType::MOVED, Widget::TouchEventType::CANCELED}) {
        // Level 3 offers both buttons, and a handler that acted too early would leave a trace: a
        // host message, a sound or a hidden panel.
        reachLevel(3);
        layer_->OnGetBtnClick(layer_->getGetBtn(), type);
        layer_->OnCloseBtnClick(layer_->getCloseBtn(), type);
        EXPECT_TRUE(layer_->isVisible());
    }
    EXPECT_TRUE(host_.messages().empty());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(LevelUpLayerTest, TouchesReachTheButtonsOnlyWhileTheyAreShown) {
    reachLevel(5);
    // Thirty steps of 1/30 s make one second, after which the panel is at full scale and the
    // buttons are at their final positions.
    frames(30, 1.0f / 30);  // the opening animation settles
    tap(layer_->getGetBtn());
    EXPECT_EQ(messageIds(), std::vector<int>{31});
    tap(layer_->getCloseBtn());
    EXPECT_FALSE(layer_->isVisible());

    // A reward that must be taken has no close button to touch.
    reachLevel(2);
    frames(30, 1.0f / 30);
    engine::Size size = layer_->getCloseBtn()->getContentSize();
    // Aims at the middle of the hidden button's area, converted from the button's own coordinates
    // to world coordinates. The panel staying open shows that the touch did not close it.
    tapAt(layer_->getCloseBtn()->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    EXPECT_TRUE(layer_->isVisible());
}

TEST_F(LevelUpLayerTest, OpeningPlaysTheTimelineFromItsFirstFrame) {
    engine::Node* panel = StudioUiExporter::GetNodeByName(layer_, "Panel");
    ASSERT_NE(panel, nullptr);
    reachLevel(2);
    // No frame has run since ShowLayer, so the first keyframe's scale must be applied by the call
    // itself.
    EXPECT_FLOAT_EQ(panel->getScaleX(), 0.8f);
    frames(30, 1.0f / 30);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.0f);
    // Reopened without closing, after the timeline has reached 1.0. The scale must drop back to
    // 0.8 rather than stay where the last run ended.
    reachLevel(4);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 0.8f);
}

TEST_F(LevelUpLayerTest, AMissingSceneFileLeavesAPanelThatStillPays) {
    // With no search paths the scene file cannot be found. The fixture's own panel has already
    // been created, so a second one is made under this condition.
    engine::FileUtils::getInstance().setSearchPaths({});
    log_.clear();
    LevelUpLayer* layer = LevelUpLayer::Create();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(log_.contains("studio/LevelUp.csb"));
    scene_->addChild(layer);
    user_->setPlayerLv(2);
    user_->setCoin(0);
    EXPECT_TRUE(layer->ShowLayer());
    // A null sender is passed, so the claim has to work from the handler's own state and the touch
    // type.
    layer->OnGetBtnClick(nullptr, Widget::TouchEventType::ENDED);
    EXPECT_EQ(events_, std::vector<std::string>{CustomEvents::LevelUpGiveReward});
    layer->GiveReward();
    EXPECT_EQ(user_->getCoin(), 50);
    EXPECT_FALSE(layer->isVisible());
}

}  // namespace
