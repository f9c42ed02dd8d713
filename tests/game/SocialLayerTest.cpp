// The social panel over a small fixture scene file: the host messages of its buttons with the
// player signed in and out, and opening and closing through its timeline animations.
#include <gtest/gtest.h>

#include "game/host/AndroidEventMgr.h"
#include "game/host/FromAndroidEvent.h"
#include "game/panels/SocialLayer.h"
#include "tests/support/PanelFixture.h"

namespace {

using engine::ui::Widget;
using testing_support::PanelFixture;

class SocialLayerTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        layer_ = SocialLayer::Create();
        ASSERT_NE(layer_, nullptr);
        scene_->addChild(layer_);
    }

    // Presses each button once and returns the host messages sent.
    std::vector<int> pressAll(Widget::TouchEventType type = Widget::TouchEventType::ENDED) {
        // Emptying the record first makes the result cover this round alone. The handlers are
        // called directly, so the panel need not be shown.
        host_.clear();
        layer_->OnMoreGameBtnBtnClick(layer_->getMoreGameBtn(), type);
        layer_->OnShareBtnClick(layer_->getShareBtn(), type);
        layer_->OnAchievementBtnClick(layer_->getAchievementBtn(), type);
        layer_->OnRankingBtnClick(layer_->getRankingBtn(), type);
        return messageIds();
    }

    SocialLayer* layer_ = nullptr;
};

// The ids follow the press order: share sends 23, achievements 10 or 12, ranking 11 or 12,
// depending on the sign-in state. The first press, on the more-games button, sends nothing, so
// four presses give three ids.
TEST_F(SocialLayerTest, AchievementsAndLeaderboardsAskForSignInWhileSignedOut) {
    EXPECT_EQ(pressAll(), (std::vector<int>{23, 12, 12}));
    AndroidEventMgr::ReceiveHostMessage(FromAndroidEvent_SignedIn, "");
    EXPECT_EQ(pressAll(), (std::vector<int>{23, 10, 11}));
    AndroidEventMgr::ReceiveHostMessage(FromAndroidEvent_SignedOut, "");
    EXPECT_EQ(pressAll(), (std::vector<int>{23, 12, 12}));
    for (const auto& message : host_.messages()) EXPECT_EQ(message.text, "");
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(SocialLayerTest, ButtonsActOnlyWhenTheTouchEnds) {
    for (auto type : {Widget::TouchEventType::BEGAN, Widget::TouchEventType::MOVED, Widget::TouchEventType::CANCELED})
        EXPECT_TRUE(pressAll(type).empty());
}

// Unlike pressAll, this goes through real taps, so it also checks that each button is bound to its
// handler. The second of frames after Show comes before the first tap.
TEST_F(SocialLayerTest, TouchesReachTheBoundButtons) {
    layer_->Show();
    frames(30, 1.0f / 30);
    tap(layer_->getShareBtn());
    tap(layer_->getRankingBtn());
    tap(layer_->getMoreGameBtn());
    EXPECT_EQ(messageIds(), (std::vector<int>{23, 12}));
}

TEST_F(SocialLayerTest, ClosingHidesThePanelOnlyWhenTheHideAnimationEnds) {
    EXPECT_FALSE(layer_->isVisible());
    layer_->Show();
    EXPECT_TRUE(layer_->isVisible());
    frames(30, 1.0f / 30);
    tap(layer_->getCloseBtn());
    // "Hide" runs 19 frames of a 60-a-second timeline; its last frame carries "HideFinish".
    frames(9, 1.0f / 30);
    // Nine frames of 1/30 s make 0.3 s, which is 18 of the 19 timeline frames, so the panel still
    // shows. Two more reach 22 and pass the end.
    EXPECT_TRUE(layer_->isVisible());
    frames(2, 1.0f / 30);
    EXPECT_FALSE(layer_->isVisible());
    // A finished hide must not be final: the same panel can be shown again.
    layer_->Show();
    EXPECT_TRUE(layer_->isVisible());
}

TEST_F(SocialLayerTest, WithoutAHideAnimationClosingHidesAtOnce) {
    // With no search paths the scene file cannot be found, so this second panel is built without
    // its nodes and timelines.
    engine::FileUtils::getInstance().setSearchPaths({});
    SocialLayer* bare = SocialLayer::Create();
    ASSERT_NE(bare, nullptr);
    scene_->addChild(bare);
    ASSERT_NE(bare->getCloseBtn(), nullptr) << "a hidden stand-in takes the missing button's place";
    EXPECT_FALSE(bare->getCloseBtn()->getParent()->isVisible());
    bare->Show();
    bare->OnColseBtnClick(nullptr, Widget::TouchEventType::ENDED);
    EXPECT_FALSE(bare->isVisible());
    EXPECT_TRUE(log_.contains("studio/Social.csb"));
}

}  // namespace
