/*
 * Shows a panel of social buttons over a fully transparent layer and turns finished taps into
 * requests to the Android host. The init step loads the scene file, starts its timeline and wires
 * the buttons, leaving the panel hidden until Show is called. Closing is asynchronous: Hide only
 * starts an animation, and a frame event from that same timeline later makes the layer invisible.
 * Share goes straight to the host, while achievements and leaderboards first pass a sign-in check.
 */
#include "game/panels/SocialLayer.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/host/AndroidEventMgr.h"
#include "game/ui/SceneBinder.h"

using engine::ui::Widget;

namespace {

// Achievements and leaderboards need the player signed in; otherwise the host is asked to sign
// in first.
void sendSignedIn(ToAndroidEvent request) {
    AndroidEventMgr* host = AndroidEventMgr::GetInstance();
    // The original request is not kept when sign-in is asked for instead, so the player has to tap
    // again after signing in.
    host->SendMessageToJava(host->getIsSignIn() ? request : ToAndroidEvent_NeedSignIn, "");
}

}  // namespace

SocialLayer* SocialLayer::Create() { return engine::create<SocialLayer>(); }

SocialLayer::~SocialLayer() { NotifyUnRegediter(); }

void SocialLayer::setVisible(bool visible) { engine::LayerColor::setVisible(visible); }

bool SocialLayer::init() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), visible.width, visible.height)) return false;

    SceneBinder file(kSceneFile);
    m_RootNode = file.getRoot();
    m_Timeline = file.getTimeline();
    // Hide relies on this callback to finish closing, so it must be set before the animation is
    // played.
    m_Timeline->setFrameEventCallFunc([this](engine::EventFrame* frame) { onFrameEvent(frame); });
    m_RootNode->runAction(m_Timeline.get());
    addChild(m_RootNode);

    m_MoreGameBtn = file.Find<engine::ui::Button>(m_RootNode, "MoreGameBtn");
    m_ShareBtn = file.Find<engine::ui::Button>(m_RootNode, "ShareBtn");
    m_AchievementBtn = file.Find<engine::ui::Button>(m_RootNode, "AchievementBtn");
    m_RankingBtn = file.Find<engine::ui::Button>(m_RootNode, "RankingBtn");
    // The lookup string has to match the node's name in the scene file, unusual spelling included.
    m_CloseBtn = file.Find<engine::ui::Button>(m_RootNode, "ColseBtn");

    SceneBinder::OnTouch(m_MoreGameBtn, this, &SocialLayer::OnMoreGameBtnBtnClick);
    SceneBinder::OnTouch(m_ShareBtn, this, &SocialLayer::OnShareBtnClick);
    SceneBinder::OnTouch(m_AchievementBtn, this, &SocialLayer::OnAchievementBtnClick);
    SceneBinder::OnTouch(m_RankingBtn, this, &SocialLayer::OnRankingBtnClick);
    SceneBinder::OnTouch(m_CloseBtn, this, &SocialLayer::OnColseBtnClick);

    setVisible(false);
    return true;
}

void SocialLayer::Show() {
    setVisible(true);
    // Visibility comes first so the animation is seen from its first frame; false plays it once,
    // without looping.
    m_Timeline->play("Show", false);
}

void SocialLayer::Hide() {
    // Without a "Hide" animation no "HideFinish" would ever come: close at once.
    if (!m_Timeline->hasAnimation("Hide")) {
        engine::log("%s: no \"Hide\" animation, the panel closes at once", kSceneFile);
        setVisible(false);
        return;
    }
    m_Timeline->play("Hide", false);
}

void SocialLayer::onFrameEvent(engine::EventFrame* frame) {
    // Other frame events on the timeline are ignored, so renaming this one in the scene file would
    // leave the panel visible after Hide.
    if (frame->getEvent() == "HideFinish") setVisible(false);
}

void SocialLayer::OnMoreGameBtnBtnClick(engine::Ref*, Widget::TouchEventType) {}

void SocialLayer::OnShareBtnClick(engine::Ref*, Widget::TouchEventType type) {
    // A touch reports several phases; acting on ENDED alone sends one request per tap and none for
    // a cancelled touch.
    if (type != Widget::TouchEventType::ENDED) return;
    AndroidEventMgr::GetInstance()->SendMessageToJava(ToAndroidEvent_Share, "");
}

void SocialLayer::OnAchievementBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    sendSignedIn(ToAndroidEvent_ShowAchievements);
}

void SocialLayer::OnRankingBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    sendSignedIn(ToAndroidEvent_ShowLeaderboards);
}

void SocialLayer::OnColseBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    Hide();
}
