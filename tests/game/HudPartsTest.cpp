// The main screen's parts, each built on its own over its baked scene file as the HUD builds it:
// the message box's pictures, the energy list's prices and its change dialog, the energy list
// kept shut while the food list is open, sell mode's switch, and the social box's buttons with
// the share capture.
#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/CustomEvents.h"
#include "game/field/AlienMgr.h"
#include "game/host/ToAndroidEvent.h"
#include "game/scene/HudEnergy.h"
#include "game/scene/HudFoodList.h"
#include "game/scene/HudMessageBox.h"
#include "game/scene/HudSelling.h"
#include "game/scene/HudSocial.h"
#include "tests/support/BakedPanelFixture.h"

namespace {

using testing_support::BakedPanelFixture;

// Builds the parts on demand under owner_, which takes the place of the HUD node, with an AlienMgr
// as their field. The base fixture supplies the scene, the player data, the recorded sounds and
// the messages to the host.
class HudPartsTest : public BakedPanelFixture {
protected:
    void SetUp() override {
        BakedPanelFixture::SetUp();
        owner_ = engine::Node::create();
        scene_->addChild(owner_);
        field_ = AlienMgr::create();
        owner_->addChild(field_);
    }

    // A part's scene file added to the owner, its timeline running, as the HUD adds it.
    SceneBinder overlay(const char* file) {
        SceneBinder binder(file);
        binder.addTo(owner_);
        binder.runTimeline();
        return binder;
    }
    // Built on the first call and reused after that, so a test and energy() work on the same box.
    // A test that needs neither doesn't load its scene file.
    HudMessageBox& messageBox() {
        if (!messageBox_) {
            SceneBinder file = overlay("studio/SeedPrompt.csb");
            messageBox_ = std::make_unique<HudMessageBox>(file);
        }
        return *messageBox_;
    }
    HudFoodList& foodList() {
        if (!foodList_) {
            SceneBinder file = overlay("studio/FoodChoose.csb");
            foodList_ = std::make_unique<HudFoodList>(file, field_, 1000.0f, [this] { ++refreshes_; });
        }
        return *foodList_;
    }
    HudEnergy& energy() {
        if (!energy_) {
            SceneBinder list = overlay("studio/EnergyChoose.csb");
            SceneBinder change = overlay("studio/EnergyChange.csb");
            auto* bar = engine::ui::LoadingBar::create();
            auto* time = engine::ui::TextBMFont::create();
            owner_->addChild(bar);
            owner_->addChild(time);
            // The message box and the food list come from their accessors, which build them if the
            // test has not done so yet. The energy list therefore knows the same food list that a
            // test opens, which is what lets one keep the other shut.
            energy_ = std::make_unique<HudEnergy>(list, change, owner_, HudEnergy::HudWidgets{bar, time}, field_,
                                                  messageBox(), foodList(), [this] { ++refreshes_; });
        }
        return *energy_;
    }
    // A HUD widget of the kind asked, as the HUD's own scene file would give it.
    template <typename T>
    T* hudWidget() {
        T* widget = T::create();
        owner_->addChild(widget);
        return widget;
    }
    static engine::SpriteFrame* frameNamed(const char* name) {
        return engine::SpriteFrameCache::getInstance().findSpriteFrame(name);
    }

    engine::Node* owner_ = nullptr;
    AlienMgr* field_ = nullptr;
    std::unique_ptr<HudMessageBox> messageBox_;
    std::unique_ptr<HudFoodList> foodList_;
    // Declared after the box and the food list it is given, so it is destroyed before them.
    std::unique_ptr<HudEnergy> energy_;
    int refreshes_ = 0;
};

TEST_F(HudPartsTest, MessageBoxPicturesAndItsExtraButton) {
    HudMessageBox& box = messageBox();
    EXPECT_FALSE(box.getRoot()->isVisible());
    engine::Sprite* word = box.getWord();
    // This message brings up the extra button, and the next one has to hide it again: the box is
    // reused, so state from an earlier Show could otherwise remain.
    box.Show(MsgType_CannotSeed);
    EXPECT_TRUE(box.getRoot()->isVisible());
    EXPECT_TRUE(box.getExtraButton()->isVisible());
    EXPECT_EQ(word->getSpriteFrame(), frameNamed("word_08.png"));
    box.Show(MsgType_NotEnoughCoin);
    EXPECT_FALSE(box.getExtraButton()->isVisible());
    EXPECT_EQ(word->getSpriteFrame(), frameNamed("word_15.png"));
    box.Hide();
    // The box opens for this value too, with the picture of the previous message still showing.
    box.Show(static_cast<MsgType>(5));
    EXPECT_TRUE(box.getRoot()->isVisible());
    EXPECT_EQ(word->getSpriteFrame(), frameNamed("word_15.png"));
    // Discard the sounds so far, so that the set below holds just those of the close click.
    takeSounds();
    box.OnCloseBtnClick(nullptr);
    EXPECT_FALSE(box.getRoot()->isVisible());
    EXPECT_EQ(takeSounds(), std::set<int>{2});
}

TEST_F(HudPartsTest, EnergyListShowsTheFivePrices) {
    // Items are numbered from 1. The expected label comes from the loaded energy table, so a new
    // price there needs no change here.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(energy().getItemLable(i)->getString(),
                  std::to_string(DataDefine::GetInstance()->GetEnergyData(i)->Coin));
    EXPECT_FALSE(energy().getListRoot()->isVisible());
    EXPECT_FALSE(energy().getChangeRoot()->isVisible());
}

TEST_F(HudPartsTest, ChangeDialogShowsHoursOrMinutes) {
    struct Case {
        EnergyData row;
        const char* label;
        const char* picture;
    };
    // The second number of a row is the time in minutes. From 60 up it is shown as hours with
    // word_07.png, so 480 gives 8 and 60 gives 1; below that it is shown as minutes with
    // word_06.png. The 59 in the third field of one row doesn't round the label up to an hour.
    const Case cases[] = {
        {{500, 480, 0}, "8", "word_07.png"},
        {{0, 15, 0}, "15", "word_06.png"},
        {{0, 59, 59}, "59", "word_06.png"},
        {{0, 60, 0}, "1", "word_07.png"},
    };
    user_->setCoin(700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The dialog is handed the address of the row inside cases, which outlives each showing.
        energy().ShowEnergyChangeDialog(&c.row);
        EXPECT_TRUE(energy().getChangeRoot()->isVisible());
        EXPECT_EQ(energy().getChangeTimeLabel()->getString(), c.label);
        EXPECT_EQ(energy().getChangeTimeSprite()->getSpriteFrame(), frameNamed(c.picture));
        EXPECT_EQ(energy().getNowCoinLabel()->getString(), "700");
        // The coins left are worked out for display. The balance is set once and must still read
        // 700 in every row, as cancelling charges nothing.
        EXPECT_EQ(energy().getAfterCoinLabel()->getString(), std::to_string(700 - c.row.Coin));
        energy().OnChangeCancelBtnClick(nullptr);
        EXPECT_FALSE(energy().getChangeRoot()->isVisible());
    }
}

TEST_F(HudPartsTest, EnergyButtonDoesNothingWhileTheFoodListIsOpen) {
    HudEnergy& list = energy();
    foodList().OnMainBtnClick(nullptr);
    takeSounds();
    list.OnMainBtnClick(nullptr);
    EXPECT_FALSE(list.getListRoot()->isVisible());
    // The click sound still plays, although the list stays shut until the food list is closed.
    EXPECT_EQ(takeSounds(), std::set<int>{1});
    foodList().OnCloseBtnClick(nullptr);
    list.OnMainBtnClick(nullptr);
    EXPECT_TRUE(list.getListRoot()->isVisible());
}

TEST_F(HudPartsTest, SellModeSwitchesTheButtonsAndSaves) {
    SceneBinder file = overlay("studio/Sell.csb");
    // The values fill HudWidgets in its declaration order. The first two are both buttons, so the
    // compiler would not notice if they were swapped.
    const HudSelling::HudWidgets hud{hudWidget<engine::ui::Button>(),     hudWidget<engine::ui::Button>(),
                                     hudWidget<engine::Node>(),           hudWidget<engine::ui::LoadingBar>(),
                                     hudWidget<engine::ui::TextBMFont>(), hudWidget<engine::Sprite>()};
    HudSelling selling(file, owner_, hud, field_, [this] { ++refreshes_; });
    // Counts the save events, which are expected when sell mode ends and not when it begins.
    int saves = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        CustomEvents::SaveData, [&saves](engine::EventCustom*) { ++saves; });
    EXPECT_FALSE(selling.getSellBackground()->isVisible());

    selling.setSellState(true);
    EXPECT_TRUE(selling.getSellState());
    EXPECT_FALSE(hud.FoodBtn->isEnabled());
    EXPECT_FALSE(hud.EnergyMainBtn->isEnabled());
    EXPECT_TRUE(selling.getSellBackground()->isVisible());
    EXPECT_EQ(selling.getSellBtn()->getNormalFrame(), frameNamed("Cancel.png"));
    // Repeating the current state must not count as leaving it, so no save has been asked for up
    // to here.
    selling.setSellState(true);
    EXPECT_EQ(saves, 0);
    selling.setSellState(false);
    EXPECT_TRUE(hud.FoodBtn->isEnabled());
    EXPECT_TRUE(hud.EnergyMainBtn->isEnabled());
    EXPECT_FALSE(selling.getSellBackground()->isVisible());
    EXPECT_EQ(selling.getSellBtn()->getNormalFrame(), frameNamed("button_06.png"));
    EXPECT_EQ(saves, 1);
}

TEST_F(HudPartsTest, SocialBoxButtonsAndTheShareCapture) {
    SceneBinder file("studio/Social.csb");
    file.addTo(owner_);
    HudSocial social(file, owner_);
    EXPECT_FALSE(social.getRoot()->isVisible());
    social.OnOpenBtnClick(nullptr);
    EXPECT_TRUE(social.getRoot()->isVisible());
    // The open button doesn't toggle: a second click leaves the box open.
    social.OnOpenBtnClick(nullptr);
    EXPECT_TRUE(social.getRoot()->isVisible());
    social.OnMoreGameBtnClick(nullptr);
    social.OnAchievementBtnClick(nullptr);
    social.OnRankingBtnClick(nullptr);
    EXPECT_EQ(messageIds(), (std::vector<int>{ToAndroidEvent_MoreGames, ToAndroidEvent_ShowAchievements,
                                              ToAndroidEvent_ShowLeaderboards}));

    // No renderer here: the capture fails, and the main loop still runs again.
    host_.clear();
    social.OnShareBtnClick(nullptr);
    // Two frames give the capture time to run and fail. After that the director must not be left
    // paused, and no share message may have gone out.
    frames(2, 1.0f / 30);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(messageIds().empty());
    // Reports a successful capture by hand, since a real one can't succeed here; now the share
    // message is sent.
    social.capture(true, "screenshot.png");
    EXPECT_EQ(messageIds(), std::vector<int>{ToAndroidEvent_Share});
    EXPECT_TRUE(log_.contains("capture"));

    social.OnCloseBtnClick(nullptr);
    EXPECT_FALSE(social.getRoot()->isVisible());
}

}  // namespace
