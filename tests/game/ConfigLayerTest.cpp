// The settings panel over the baked scene file and atlases: opening and closing with its five
// buttons, the sound and notice switches and their pictures, the log-in button's pictures and
// requests, the host requests of the other buttons, and leaving for the language scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scenefile/EventFrame.h"
#include "game/panels/ChgLanguageScene.h"
#include "game/panels/ConfigLayer.h"
#include "tests/support/BakedPanelFixture.h"

namespace {

using engine::ui::Widget;
using testing_support::BakedPanelFixture;

// Each test starts with one freshly built panel in the fixture's scene, still hidden. A test that
// needs the panel to pick up some saved state sets that state first and calls create() again, and
// a test that taps buttons calls open() first.
class ConfigLayerTest : public BakedPanelFixture {
protected:
    void SetUp() override {
        BakedPanelFixture::SetUp();
        create();
    }

    // The old panel leaves the scene before the new one joins it, so taps and lookups meet a
    // single panel. The ASSERT ends this helper only. In SetUp a failure there also keeps the test
    // body from running, but a test calling create() itself would carry on.
    void create() {
        if (layer_) layer_->removeFromParent();
        layer_ = ConfigLayer::Create();
        ASSERT_NE(layer_, nullptr);
        scene_->addChild(layer_);
    }

    // Thirty frames of 1/30 s run one second, enough for the opening animation to reach its end
    // before a test taps a button.
    void open() {
        layer_->Show();
        frames(30, 1.0f / 30);
    }

    // The buttons Show enables and Hide disables.
    std::vector<engine::ui::Button*> switchedButtons() const {
        // The notification and serial buttons are left out because Show and Hide do not switch
        // them.
        return {layer_->getLogInBtn(), layer_->getSoundBtn(), layer_->getConfigBackBtn(), layer_->getLanguageBtn(),
                layer_->getRestorePurchasesBtn()};
    }
    // Holds only when exactly one picture is visible and it is the right one. Both visible or both
    // hidden fails for either value of on.
    bool soundPicturesShow(bool on) const {
        return layer_->getSoundOn()->isVisible() == on && layer_->getSoundOff()->isVisible() == !on;
    }
    // Same rule as for the sound pictures, applied to the two labels of the notification switch.
    bool noticePicturesShow(bool on) const {
        return layer_->getOnLabel()->isVisible() == on && layer_->getOffLabel()->isVisible() == !on;
    }

    // Null until the first create(), which tells from this whether there is an old panel to take
    // out.
    ConfigLayer* layer_ = nullptr;
};

TEST_F(ConfigLayerTest, StartsHiddenWithEveryNodeBoundAndSoundShownOn) {
    EXPECT_FALSE(layer_->isVisible());
    EXPECT_EQ(layer_->getOpacity(), 0);
    EXPECT_TRUE(layer_->getEnableVoice());
    const std::vector<engine::Node*> bound = {
        layer_->getLogInBtn(),      layer_->getNotificationsBtn(), layer_->getSoundBtn(),
        layer_->getConfigBackBtn(), layer_->getLanguageBtn(),      layer_->getRestorePurchasesBtn(),
        layer_->getSerialBtn(),     layer_->getSoundOn(),          layer_->getSoundOff(),
        layer_->getOnLabel(),       layer_->getOffLabel()};
    // The number in the failure message is the position in the list above, counted from 0: 0 is
    // the log-in button and 10 the off label.
    for (std::size_t i = 0; i < bound.size(); ++i) EXPECT_NE(bound[i], nullptr) << "member " << i;
    // A node that was not found would also be reported in the log, so the log is searched as well
    // as the getters.
    EXPECT_FALSE(log_.contains("is missing"));
    // The getter's name differs from the node's: the node behind it is called CloseBtn in the
    // scene.
    EXPECT_EQ(layer_->getConfigBackBtn()->getName(), "CloseBtn");
    EXPECT_TRUE(soundPicturesShow(true));
}

// The notice pictures show the saved switch from the start, which is written back unchanged.
TEST_F(ConfigLayerTest, NoticePicturesStartFromThePlayersSwitch) {
    for (bool notice : {false, true}) {
        SCOPED_TRACE(notice);
        // The switch is set before the panel is built, since the pictures are expected to be right
        // without Show or a tap.
        user_->setNotice(notice);
        create();
        // Building the panel must not flip the switch while it sets the pictures from it.
        EXPECT_EQ(user_->getNotice(), notice);
        EXPECT_TRUE(noticePicturesShow(notice));
    }
}

TEST_F(ConfigLayerTest, ShowEnablesFiveButtonsAndHideDisablesThemAndClosesAtOnce) {
    open();
    EXPECT_TRUE(layer_->isVisible());
    const engine::AnimationInfo* show = layer_->getTimeline()->getAnimationInfo("Show");
    ASSERT_NE(show, nullptr);
    // Compares the timeline's end frame with that of the clip named Show, to prove that this clip
    // was the one played.
    EXPECT_EQ(layer_->getTimeline()->getEndFrame(), show->endIndex);
    for (engine::ui::Button* button : switchedButtons()) EXPECT_TRUE(button->isEnabled()) << button->getName();

    tap(layer_->getConfigBackBtn());
    // No frame runs between the tap and this check, so the panel has to close within the click
    // handler and not at the end of an animation.
    EXPECT_FALSE(layer_->isVisible());
    for (engine::ui::Button* button : switchedButtons()) EXPECT_FALSE(button->isEnabled()) << button->getName();
    // The notification and serial buttons stay enabled; the hidden panel keeps touches off them.
    EXPECT_TRUE(layer_->getNotificationsBtn()->isEnabled());
    EXPECT_TRUE(layer_->getSerialBtn()->isEnabled());
    // The notification button is still enabled here, so an unchanged switch shows that hiding the
    // panel is enough to stop the tap.
    bool notice = user_->getNotice();
    tap(layer_->getNotificationsBtn());
    EXPECT_EQ(user_->getNotice(), notice);
    EXPECT_TRUE(host_.messages().empty());
    // A set of sound ids, so it tells which sounds played but not how often. Here only the click,
    // id 1, is expected.
    EXPECT_EQ(takeSounds(), std::set<int>{1});

    // Opening a second time shows that the disabling done by Hide is undone by the next Show.
    open();
    for (engine::ui::Button* button : switchedButtons()) EXPECT_TRUE(button->isEnabled()) << button->getName();
}

// Calls the handler directly with events built by hand, so the test does not depend on the
// animation reaching them. The Show event must leave the panel open and only HideFinish closes it.
TEST_F(ConfigLayerTest, AHideFinishFrameEventClosesThePanel) {
    open();
    engine::EventFrame other("Show", 0, "");
    layer_->onFrameEvent(&other);
    EXPECT_TRUE(layer_->isVisible());
    engine::EventFrame hideFinish("HideFinish", 14, "");
    layer_->onFrameEvent(&hideFinish);
    EXPECT_FALSE(layer_->isVisible());
}

// The log-in button follows the sign-in state and asks for the opposite.
TEST_F(ConfigLayerTest, LogInButtonShowsTheSignInStateAndAsksForTheOther) {
    struct Case {
        bool signedIn;
        const char* normal;
        const char* pressed;
        int request;
    };
    // Signed out, signed in and signed out again, so the pictures are seen changing in both
    // directions. The disabled picture is the normal one in each state.
    const Case cases[] = {{false, "Gin_2.png", "Gin_1.png", ToAndroidEvent_SignIn},
                          {true, "Gout_2.png", "Gout_1.png", ToAndroidEvent_SignOut},
                          {false, "Gin_2.png", "Gin_1.png", ToAndroidEvent_SignIn}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signedIn);
        // Without this the ids of the previous case would still be listed, and the comparison with
        // a single request would fail.
        host_.clear();
        // Host message 7 sets the signed-in state and 8 the signed-out one. The button's pictures
        // are brought in line by the update call that follows.
        AndroidEventMgr::ReceiveHostMessage(c.signedIn ? 7 : 8, "");
        layer_->UpdateLogInBtnState();
        engine::ui::Button* button = layer_->getLogInBtn();
        EXPECT_EQ(button->getNormalFrame(), frame(c.normal));
        EXPECT_EQ(button->getPressedFrame(), frame(c.pressed));
        EXPECT_EQ(button->getDisabledFrame(), frame(c.normal));
        tap(button);
        EXPECT_EQ(messageIds(), std::vector<int>{c.request});
        EXPECT_EQ(host_.messages()[0].text, "");
    }
    EXPECT_EQ(takeSounds(), std::set<int>{1});
}

TEST_F(ConfigLayerTest, SoundButtonSwitchesSoundAndItsPicturesBackAndForth) {
    open();
    PersonalAudioEngine* audio = PersonalAudioEngine::GetInstance();
    // Sound starts on, so the first tap gives false. Four taps go through both changes twice.
    for (bool on : {false, true, false, true}) {
        SCOPED_TRACE(on);
        tap(layer_->getSoundBtn());
        EXPECT_EQ(audio->getEnableVoice(), on);
        EXPECT_EQ(audio->GetSoundVolumeOnState(), on);
        EXPECT_EQ(audio->GetMusicVolumeOnState(), on);
        EXPECT_EQ(layer_->getEnableVoice(), on);
        EXPECT_TRUE(soundPicturesShow(on));
        // The click is played after the switch, at the effects volume it set: silent when sound
        // has just gone off.
        EXPECT_EQ(audio->GetLoopEffects().count(1), 1u);
        EXPECT_EQ(audio->getEngine()->getEffectsVolume(), on ? 1.0f : 0.0f);
    }
}

TEST_F(ConfigLayerTest, APanelMadeWhileSoundIsOffShowsItOff) {
    // The audio engine is switched off before create(), because a new panel takes its starting
    // state from the engine.
    PersonalAudioEngine::GetInstance()->SetVoiceEnable(false);
    create();
    EXPECT_FALSE(layer_->getEnableVoice());
    EXPECT_TRUE(soundPicturesShow(false));
    open();
    // One tap has to turn sound on. A panel that wrongly started from "on" would turn it off again
    // here.
    tap(layer_->getSoundBtn());
    EXPECT_TRUE(PersonalAudioEngine::GetInstance()->getEnableVoice());
    EXPECT_TRUE(soundPicturesShow(true));
}

// The notification switch changes the player state at once; the host's energy-time question
// then answers 0, and the next save carries the switch.
TEST_F(ConfigLayerTest, NotificationButtonSwitchesTheSavedNotice) {
    // Energy is set to run for 600 seconds from now, so the remaining time is not 0 by itself. An
    // answer of 0 can then only come from the switch being off.
    user_->setEnergyStartTime(static_cast<std::uint32_t>(now_));
    user_->setEnergyLengthOfTime(600);
    open();
    for (bool on : {false, true, false}) {
        SCOPED_TRACE(on);
        tap(layer_->getNotificationsBtn());
        EXPECT_EQ(user_->getNotice(), on);
        EXPECT_TRUE(noticePicturesShow(on));
        EXPECT_EQ(AndroidEventMgr::GetNativeEnergyRemainingTime() == 0, !on);
    }
    // The last tap left the switch off, the opposite of where it began, so the reloaded value must
    // come from the save and not from a default.
    user_->save();
    EXPECT_FALSE(reload()->getNotice());
    EXPECT_EQ(takeSounds(), std::set<int>{1});
}

TEST_F(ConfigLayerTest, RestoreAndSerialButtonsAskTheHost) {
    struct Case {
        std::function<engine::ui::Button*()> button;
        int message;
    };
    // The buttons are given as functions, so each is asked of the panel at the moment its case
    // runs.
    const Case cases[] = {{[this] { return layer_->getRestorePurchasesBtn(); }, ToAndroidEvent_RestorePurchases},
                          {[this] { return layer_->getSerialBtn(); }, ToAndroidEvent_OpenGiftCode}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host_.clear();
        tap(c.button());
        EXPECT_EQ(messageIds(), std::vector<int>{c.message});
        EXPECT_EQ(host_.messages()[0].text, "");
        EXPECT_EQ(takeSounds(), std::set<int>{1});
    }
}

// Seven handlers are each called with three touch kinds and a null sender. None of the 21 calls
// may change the panel, the player, the sound, the host's messages, the events or the scene.
TEST_F(ConfigLayerTest, HandlersIgnoreEveryTouchKindButTheEnd) {
    open();
    ConfigLayer* layer = layer_;
    const std::function<void(Widget::TouchEventType)> handlers[] = {
        [layer](Widget::TouchEventType kind) { layer->OnLogInBtnClick(nullptr, kind); },
        [layer](Widget::TouchEventType kind) { layer->OnNotificationsBtnClick(nullptr, kind); },
        [layer](Widget::TouchEventType kind) { layer->OnSoundBtnClick(nullptr, kind); },
        [layer](Widget::TouchEventType kind) { layer->OnConfigBackBtnClick(nullptr, kind); },
        [layer](Widget::TouchEventType kind) { layer->OnLanguageBtnClick(nullptr, kind); },
        [layer](Widget::TouchEventType kind) { layer->OnRestorePurchasesBtnClick(nullptr, kind); },
        [layer](Widget::TouchEventType kind) { layer->OnSerialBtnClick(nullptr, kind); },
    };
    bool notice = user_->getNotice();
    for (Widget::TouchEventType kind :
         {Widget::TouchEventType::BEGAN, Widget::TouchEventType::MOVED, Widget::TouchEventType::CANCELED})
        for (const auto& handler : handlers) handler(kind);
    // A scene change takes effect on the next frame, so one is run before the running scene is
    // compared.
    frames(1, 1.0f / 30);
    EXPECT_TRUE(layer_->isVisible());
    EXPECT_EQ(user_->getNotice(), notice);
    EXPECT_TRUE(PersonalAudioEngine::GetInstance()->getEnableVoice());
    EXPECT_TRUE(host_.messages().empty());
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene_);
}

// The language button saves, drops every listener and leaves for the language scene.
TEST_F(ConfigLayerTest, LanguageButtonSavesDropsTheListenersAndOpensTheLanguageScene) {
    open();
    tap(layer_->getLanguageBtn());
    EXPECT_EQ(events_, std::vector<std::string>{CustomEvents::SaveData});
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The fixture records events through listeners on this same dispatcher. The count staying at 1
    // shows that they were removed along with the others.
    dispatcher->dispatchCustomEvent(CustomEvents::RefreshUI);
    EXPECT_EQ(events_.size(), 1u);
    EXPECT_EQ(takeSounds(), std::set<int>{1});

    // The new scene becomes the running one only after a frame.
    frames(1, 1.0f / 30);
    auto* language = dynamic_cast<ChgLanguageScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(language, nullptr);
    // The language scene opens with the current language already chosen.
    EXPECT_EQ(language->getlanguageLayer()->getChooseLangeage(), DataDefine::GetInstance()->getLangeage());
}

}  // namespace
