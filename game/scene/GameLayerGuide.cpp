// GameLayer: the new-player guides — the four-step first-run guide that darkens the screen except
// for a window over the widget it introduces, and the world-full screen that leads into sell mode.
#include <array>

#include "engine/events/EventDispatcher.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/field/AlienMgr.h"
#include "game/scene/GameLayer.h"
#include "game/user/UserDataMgr.h"

namespace {

// The timer is scheduled and unscheduled under this key, so both calls must use the same text.
constexpr const char* kCheckWorldFullKey = "CheckWorldFullTimer";
// The comparison is strict: 503999 is not yet full and 504000 is. GameScene.cpp holds the same
// limit for its contact reactions, so a change here belongs there too.
constexpr int kFullFieldArea = 503999;  // a total area above this is a full field

// One overlay of the guide: its scene file and the confirm button in it.
struct GuideStep {
    const char* file;
    const char* confirmButton;
};
// The order matters. BuildNewPlayerGuide pairs entries 0 to 3 by index with its buttons and
// handlers, and BuildWorldFullGuide takes entry 4.
constexpr std::array<GuideStep, 5> kGuideSteps = {{
    {"studio/NewHand1.csb", "NewhandEnergy"},
    {"studio/NewHand2.csb", "NewhandEnergyBar"},
    {"studio/NewHand3.csb", "NewhandSeed"},
    {"studio/NewHand4.csb", "CloseBtn_7_9_9"},
    {"studio/NewHand5.csb", "NewhandFullSuck"},  // the world-full screen
}};

void PostSaveData() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::SaveData);
}

}  // namespace

// Loads all four steps hidden under one clipping node, then shows the first. Each confirm handler
// afterwards hides its own step and shows the next.
void GameLayer::BuildNewPlayerGuide() {
    GuideClipper = engine::ClippingNode::create();
    // Inverted clipping draws the overlays everywhere except inside the stencil, which is what
    // leaves the window open.
    GuideClipper->setInverted(true);
    GuideClipper->setAlphaThreshold(1.0f);
    addChild(GuideClipper);

    // The table holds the addresses of the button members, so the loop can fill each named member
    // that later steps pass to SetGuideWindow.
    std::array<Button**, 4> confirm = {&TechRoot_1_ConfirmBtn, &TechRoot_2_ConfirmBtn, &TechRoot_3_ConfirmBtn,
                                       &TechRoot_4_ConfirmBtn};
    std::array<void (GameLayer::*)(engine::Ref*), 4> handlers = {
        &GameLayer::OnNewTech_1_Click, &GameLayer::OnNewTech_2_Click, &GameLayer::OnNewTech_3_Click,
        &GameLayer::OnNewTech_4_Click};
    for (std::size_t i = 0; i < 4; ++i) {
        const GuideStep& step = kGuideSteps[i];
        NewHandNode[i] = LoadScene(step.file, GuideClipper, &NewHandTimeline[i]);
        *confirm[i] = Bind<Button>(NewHandNode[i], step.confirmButton, step.file);
        // A copy is captured because the handler array is gone by the time a button is clicked.
        auto handler = handlers[i];
        (*confirm[i])->addClickEventListener([this, handler](engine::Ref* sender) { (this->*handler)(sender); });
        NewHandNode[i]->setVisible(false);
    }

    // This has to follow the loop, which binds the button whose shape and place are copied.
    SetGuideWindow(TechRoot_1_ConfirmBtn);
    NewHandNode[0]->setVisible(true);
    NewHandTimeline[0]->gotoFrameAndPlay(0, false);
}

// This screen hangs from the layer itself, not from the clipper, so no window is cut into it. It
// stays hidden until the five-second check finds a full field.
void GameLayer::BuildWorldFullGuide() {
    const GuideStep& step = kGuideSteps[4];
    NewHandNode[4] = LoadScene(step.file, this, &NewHandTimeline[4]);
    TechGetAlien_ConfirmBtn = Bind<Button>(NewHandNode[4], step.confirmButton, step.file);
    TechGetAlien_ConfirmBtn->addClickEventListener([this](engine::Ref* sender) { OnTechGetClick(sender); });
    NewHandNode[4]->setVisible(false);
    schedule([this](float dt) { CheckWorldFullTimer(dt); }, 5.0f, kCheckWorldFullKey);
}

// Makes a new stencil with the confirm button's frame, size, anchor and position, so the window
// matches that button. If the frame gives no sprite, an empty one of the same size and place takes
// over.
void GameLayer::SetGuideWindow(Button* button) {
    GuideStencil = engine::Scale9Sprite::createWithSpriteFrame(button->getNormalFrame());
    if (GuideStencil == nullptr) GuideStencil = engine::Scale9Sprite::create();
    GuideStencil->setContentSize(button->getContentSize());
    GuideStencil->setAnchorPoint(button->getAnchorPoint());
    GuideStencil->setPosition(button->getPosition());
    GuideClipper->setStencil(GuideStencil);
}

void GameLayer::OnNewTech_1_Click(engine::Ref*) {
    PlaySound(SoundId::Button);
    NewHandNode[0]->setVisible(false);
    NewHandNode[1]->setVisible(true);
    SetGuideWindow(TechRoot_2_ConfirmBtn);
    NewHandTimeline[1]->gotoFrameAndPlay(0, false);
    // The energy list opens along with step two, and the next handler closes it.
    EnergyChooseNode->setVisible(true);
    EnergyChooseTimeline->gotoFrameAndPlay(0, false);
}

void GameLayer::OnNewTech_2_Click(engine::Ref*) {
    PlaySound(SoundId::Button);
    NewHandNode[1]->setVisible(false);
    NewHandNode[2]->setVisible(true);
    SetGuideWindow(TechRoot_3_ConfirmBtn);
    NewHandTimeline[2]->gotoFrameAndPlay(0, false);
    // The guide uses energy 1 on the player's behalf. If it has no data, the use is skipped but
    // the guide still moves on.
    if (const EnergyData* energy = DataDefine::GetInstance()->GetEnergyData(1)) UseEnergy(*energy);
    RefreshUi();
    EnergyChooseNode->setVisible(false);
}

void GameLayer::OnNewTech_3_Click(engine::Ref*) {
    PlaySound(SoundId::Button);
    // Step four needs no window, so the stencil is pushed far to the right of the screen and the
    // overlay is left whole.
    GuideStencil->setPosition(10000.0f, 0.0f);
    NewHandNode[2]->setVisible(false);
    NewHandNode[3]->setVisible(true);
    NewHandTimeline[3]->gotoFrameAndPlay(0, false);
    // Runs the real seed action, which puts an alien on an empty field. The null sender is fine
    // because that handler ignores it.
    OnSeedBtnClick(nullptr);
}

void GameLayer::OnNewTech_4_Click(engine::Ref*) {
    PlaySound(SoundId::Button);
    NewHandNode[3]->setVisible(false);
    // The guide counts as done only at this last step, and the flag is set before the save so that
    // it is included.
    UserDataMgr::GetInstance()->setAlreadyNewPlayerTech(true);
    PostSaveData();
}

void GameLayer::CheckWorldFullTimer(float) {
    if (alienMgr->getAllAlienTotalArea() <= kFullFieldArea) return;
    // The check stops at the first full field, so the screen appears once per scheduling. The flag
    // is set when it appears, without waiting for the confirm button.
    unschedule(kCheckWorldFullKey);
    NewHandNode[4]->setVisible(true);
    NewHandTimeline[4]->gotoFrameAndPlay(0, false);
    UserDataMgr::GetInstance()->setAlreadyGetAlienTech(true);
    PostSaveData();
}

void GameLayer::OnTechGetClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    NewHandNode[4]->setVisible(false);
    // Switches the mode directly, so the advertisement check in OnSellBtnClick is not run.
    setSellState(!getSellState());
}
