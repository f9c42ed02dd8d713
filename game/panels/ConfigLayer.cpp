/*
 * Runs the settings panel: sign-in, notifications, sound, language, restoring purchases and gift
 * codes. init binds the buttons and then brings the sound and notification displays in line with
 * the stored settings, so the panel is right before Show first opens it. The notification setting
 * lives in UserDataMgr and the sound setting in PersonalAudioEngine; the panel only mirrors them.
 * Sign-in, purchases and gift codes are handed to the Java side as messages, and the handlers do
 * not wait for a result.
 */
#include "game/panels/ConfigLayer.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/host/AndroidEventMgr.h"
#include "game/panels/ChgLanguageScene.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameScene.h"
#include "game/ui/SceneBinder.h"
#include "game/user/UserDataMgr.h"

using engine::ui::Widget;

ConfigLayer* ConfigLayer::Create() { return engine::create<ConfigLayer>(); }

ConfigLayer::~ConfigLayer() { NotifyUnRegediter(); }

void ConfigLayer::setVisible(bool visible) { engine::LayerColor::setVisible(visible); }

bool ConfigLayer::init() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), visible.width, visible.height)) return false;
    // Matches the scene file, which shows sound on. SetVoiceEnable does nothing when the value is
    // unchanged, so starting from false with sound off would leave the "on" picture showing.
    m_EnableVoice = true;

    SceneBinder file(kSceneFile);
    m_RootNode = file.getRoot();
    m_Timeline = file.getTimeline();
    // Lets the timeline report its frame events to onFrameEvent, which hides the panel at the
    // "HideFinish" event.
    m_Timeline->setFrameEventCallFunc([this](engine::EventFrame* frame) { onFrameEvent(frame); });
    m_RootNode->runAction(m_Timeline.get());
    addChild(m_RootNode);

    m_LogInBtn = file.Find<engine::ui::Button>(m_RootNode, "LogInBtn");
    m_NotificationsBtn = file.Find<engine::ui::Button>(m_RootNode, "NotificationsBtn");
    m_SoundBtn = file.Find<engine::ui::Button>(m_RootNode, "SoundBtn");
    m_ConfigBackBtn = file.Find<engine::ui::Button>(m_RootNode, "CloseBtn");
    m_LanguageBtn = file.Find<engine::ui::Button>(m_RootNode, "LanguageBtn");
    m_RestorePurchasesBtn = file.Find<engine::ui::Button>(m_RootNode, "RestorePurchasesBtn");
    m_SerialBtn = file.Find<engine::ui::Button>(m_RootNode, "SerialBtn");
    m_SoundOn = file.Find<engine::Node>(m_RootNode, "SoundOn");
    m_SoundOff = file.Find<engine::Node>(m_RootNode, "SoundOff");
    m_OnLabel = file.Find<engine::Node>(m_RootNode, "OnLabel");
    m_OffLabel = file.Find<engine::Node>(m_RootNode, "OffLabel");

    SceneBinder::OnTouch(m_LogInBtn, this, &ConfigLayer::OnLogInBtnClick);
    SceneBinder::OnTouch(m_NotificationsBtn, this, &ConfigLayer::OnNotificationsBtnClick);
    SceneBinder::OnTouch(m_SoundBtn, this, &ConfigLayer::OnSoundBtnClick);
    SceneBinder::OnTouch(m_ConfigBackBtn, this, &ConfigLayer::OnConfigBackBtnClick);
    SceneBinder::OnTouch(m_LanguageBtn, this, &ConfigLayer::OnLanguageBtnClick);
    SceneBinder::OnTouch(m_RestorePurchasesBtn, this, &ConfigLayer::OnRestorePurchasesBtnClick);
    SceneBinder::OnTouch(m_SerialBtn, this, &ConfigLayer::OnSerialBtnClick);

    // Writes the stored value back unchanged; the point of the call is to set the two labels.
    SetNoticeEnable(UserDataMgr::GetInstance()->getNotice());
    // The scene file shows sound on. A panel made while sound is off (a game scene started again
    // after the language scene, within the same run) shows it off from the start.
    SetVoiceEnable(PersonalAudioEngine::GetInstance()->getEnableVoice());
    setVisible(false);
    return true;
}

// Null entries are skipped, so a button that was not found does no harm here.
void ConfigLayer::SetButtonsEnabled(bool enabled) {
    for (engine::ui::Button* button : {m_LogInBtn, m_SoundBtn, m_ConfigBackBtn, m_LanguageBtn, m_RestorePurchasesBtn})
        if (button) button->setEnabled(enabled);
}

void ConfigLayer::Show() {
    setVisible(true);
    // Needed on each opening, because Hide leaves these buttons disabled.
    SetButtonsEnabled(true);
    m_Timeline->play("Show", false);
}

// Hides at once, without playing an animation, and disables the buttons so that they take no taps
// until Show.
void ConfigLayer::Hide() {
    SetButtonsEnabled(false);
    setVisible(false);
}

// Changes only the panel's pictures; OnSoundBtnClick switches the audio engine itself.
void ConfigLayer::SetVoiceEnable(bool on) {
    if (on == m_EnableVoice) return;
    m_EnableVoice = on;
    m_SoundOn->setVisible(on);
    m_SoundOff->setVisible(!on);
}

void ConfigLayer::SetNoticeEnable(bool on) {
    UserDataMgr* user = UserDataMgr::GetInstance();
    user->setNotice(on);
    // Read back after the write, so the labels show what is actually stored and not merely what
    // was asked for.
    bool notice = user->getNotice();
    m_OnLabel->setVisible(notice);
    m_OffLabel->setVisible(!notice);
}

// Uses the same getIsSignIn test as OnLogInBtnClick, so the picture and the message sent by a tap
// follow the same state.
void ConfigLayer::UpdateLogInBtnState() {
    if (AndroidEventMgr::GetInstance()->getIsSignIn())
        m_LogInBtn->loadTextures("Gout_2.png", "Gout_1.png", "Gout_2.png");
    else m_LogInBtn->loadTextures("Gin_2.png", "Gin_1.png", "Gin_2.png");
}

void ConfigLayer::onFrameEvent(engine::EventFrame* frame) {
    if (frame && frame->getEvent() == "HideFinish") setVisible(false);
}

void ConfigLayer::OnLogInBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    AndroidEventMgr* host = AndroidEventMgr::GetInstance();
    // The message is chosen by the state at the moment of the tap: signed in asks for sign-out,
    // otherwise for sign-in. The state itself is not changed here.
    host->SendMessageToJava(host->getIsSignIn() ? ToAndroidEvent_SignOut : ToAndroidEvent_SignIn, "");
    PlaySound(SoundId::Button);
}

void ConfigLayer::OnNotificationsBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    PlaySound(SoundId::Button);
    SetNoticeEnable(!UserDataMgr::GetInstance()->getNotice());
}

void ConfigLayer::OnSoundBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    PersonalAudioEngine* audio = PersonalAudioEngine::GetInstance();
    // The new value comes from the audio engine and not from m_EnableVoice, so the tap always
    // reverses the real setting.
    bool on = !audio->getEnableVoice();
    audio->SetVoiceEnable(on);
    SetVoiceEnable(on);
    // Played after the switch: silent when sound has just been turned off.
    PlaySound(SoundId::Button);
}

void ConfigLayer::OnConfigBackBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    Hide();
    PlaySound(SoundId::Button);
}

void ConfigLayer::OnLanguageBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    engine::Director* director = engine::Director::getInstance();
    // The game scene is left for good: sales still flying would end with it, so they are
    // credited before the save.
    if (auto* game = dynamic_cast<GameScene*>(director->getRunningScene())) game->getgameLayer()->CreditPendingSales();
    // Must come before the listeners are removed, since after that nobody would receive the save
    // event.
    director->getEventDispatcher()->dispatchCustomEvent(CustomEvents::SaveData);
    director->getEventDispatcher()->removeAllEventListeners();
    if (ChgLanguageScene* scene = ChgLanguageScene::create()) director->replaceScene(scene);
    else engine::log("ConfigLayer: the language scene could not be made");
    PlaySound(SoundId::Button);
}

void ConfigLayer::OnRestorePurchasesBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_RestorePurchases, "");
    PlaySound(SoundId::Button);
}

void ConfigLayer::OnSerialBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    PlaySound(SoundId::Button);
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_OpenGiftCode, "");
}
