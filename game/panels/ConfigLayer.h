// ConfigLayer: the settings panel of the game scene. It switches sound (kept by the sound
// manager) and the energy notification (kept in the player state) on and off, signs in to or out
// of the host's achievements service, asks the host to restore purchases or open its gift-code
// entry, and leaves the game scene for the language scene. It keeps no setting of its own.
// Promises: the sound and notice pictures show the switches' states; the log-in button shows
// the host bridge's sign-in state after every UpdateLogInBtnState; Show enables and Hide disables
// the log-in, sound, back, language and restore buttons.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scenefile/EventFrame.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "game/app/NotifierDelegate.h"

class ConfigLayer : public engine::LayerColor, public NotifierDelegate {
public:
    static ConfigLayer* Create();
    bool init() override;
    ~ConfigLayer() override;
    void setVisible(bool visible) override;

    // Opens the panel with "Show" and the five buttons enabled.
    void Show();
    // Closes the panel at once with the five buttons disabled.
    void Hide();
    // The sound state the pictures show; the same value again changes nothing.
    void SetVoiceEnable(bool on);
    // Stores the notice switch in the player state and shows what it then holds.
    void SetNoticeEnable(bool on);
    // The log-in button's pictures for the host bridge's sign-in state.
    void UpdateLogInBtnState();
    void onFrameEvent(engine::EventFrame* frame);

    void OnLogInBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnNotificationsBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnSoundBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnConfigBackBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnLanguageBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnRestorePurchasesBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnSerialBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    virtual bool getEnableVoice() const { return m_EnableVoice; }
    virtual engine::ui::Button* getLogInBtn() const { return m_LogInBtn; }
    virtual engine::ui::Button* getNotificationsBtn() const { return m_NotificationsBtn; }
    virtual engine::ui::Button* getSoundBtn() const { return m_SoundBtn; }
    virtual engine::ui::Button* getConfigBackBtn() const { return m_ConfigBackBtn; }
    virtual engine::ui::Button* getLanguageBtn() const { return m_LanguageBtn; }
    virtual engine::ui::Button* getRestorePurchasesBtn() const { return m_RestorePurchasesBtn; }
    virtual engine::ui::Button* getSerialBtn() const { return m_SerialBtn; }
    engine::Node* getSoundOn() const { return m_SoundOn; }
    engine::Node* getSoundOff() const { return m_SoundOff; }
    engine::Node* getOnLabel() const { return m_OnLabel; }
    engine::Node* getOffLabel() const { return m_OffLabel; }
    engine::Timeline* getTimeline() const { return m_Timeline.get(); }

    static constexpr const char* kSceneFile = "studio/Config.csb";

private:
    friend class engine::Creator;
    ConfigLayer() = default;

    void SetButtonsEnabled(bool enabled);

    bool m_EnableVoice = true;
    // The nodes belong to the panel's tree, which the layer keeps as a child.
    engine::ui::Button* m_LogInBtn = nullptr;
    engine::ui::Button* m_NotificationsBtn = nullptr;
    engine::ui::Button* m_SoundBtn = nullptr;
    engine::ui::Button* m_ConfigBackBtn = nullptr;
    engine::ui::Button* m_LanguageBtn = nullptr;
    engine::ui::Button* m_RestorePurchasesBtn = nullptr;
    engine::ui::Button* m_SerialBtn = nullptr;
    engine::Node* m_SoundOn = nullptr;
    engine::Node* m_SoundOff = nullptr;
    engine::Node* m_OnLabel = nullptr;
    engine::Node* m_OffLabel = nullptr;

    engine::Node* m_RootNode = nullptr;
    engine::RefPtr<engine::Timeline> m_Timeline;
};
