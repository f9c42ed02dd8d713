/*
 * Two tutorial sequences run over overlays loaded from scene files. The first four overlays sit in
 * an inverted clipping node whose stencil copies the current confirm button, so that area stays
 * clear while a soft spot sprite fades in over it. Confirming one of the first three hides it,
 * shows the next and performs the action just taught; confirming the fourth stores the finished
 * flag. The fifth overlay waits, hidden, for a repeating check of the field's total area. LoadStep
 * must have filled an index before a handler or the check uses it, as the entries are dereferenced
 * without a test.
 */
#include "game/scene/HudGuide.h"

#include "engine/actions/FadeIn.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/field/AlienMgr.h"
#include "game/scene/HudEnergy.h"
#include "game/scene/HudSelling.h"
#include "game/user/UserDataMgr.h"

namespace {

constexpr const char* kCheckWorldFullKey = "CheckWorldFullTimer";
constexpr int kFullFieldArea = 503999;  // a total area above this is a full field
// The spotlight's picture: the overlay's darkening with a rounded hole that fades in over its
// edge; the corners hold the rounding and the fade, the middle stretches over the button.
constexpr const char* kSpotFrame = "guide_spot.png";
constexpr float kSpotCorner = 46.0f;
constexpr float kSpotFadeIn = 0.33f;  // as long as a step's darkening takes to fade in

// One overlay of the guide: its scene file and the confirm button in it.
struct GuideStep {
    const char* file;
    const char* confirmButton;
};
// The position here is also the index into the node, timeline and button arrays, and the handlers
// use it as a literal, so entries cannot be reordered alone. The public getters count from 1: step
// 4 is index 3.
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

// Nothing is loaded here; the overlays exist only after a Build method. The energy and selling
// objects are held by reference and must outlive the guide.
HudGuide::HudGuide(engine::Node* owner, AlienMgr* field, HudEnergy& energy, HudSelling& selling,
                   std::function<void()> seed, std::function<void()> refresh)
    : Owner(owner),
      Field(field),
      Energy(energy),
      Selling(selling),
      Seed(std::move(seed)),
      Refresh(std::move(refresh)) {}

void HudGuide::LoadStep(std::size_t index, engine::Node* parent, void (HudGuide::*handler)(engine::Ref*)) {
    const GuideStep& step = kGuideSteps[index];
    SceneBinder file(step.file);
    NewHandNode[index] = file.addTo(parent);
    NewHandTimeline[index] = file.getTimeline();
    file.runTimeline();
    ConfirmBtn[index] = file.BindClick(NewHandNode[index], step.confirmButton, this, handler);
    // Steps are loaded ahead, so each stays hidden until its turn, when its timeline is restarted
    // from frame 0.
    NewHandNode[index]->setVisible(false);
}

void HudGuide::BuildNewPlayerGuide() {
    GuideClipper = engine::ClippingNode::create();
    // Inverted, the clipper draws the overlays everywhere except under the stencil; otherwise they
    // would show only inside the button.
    GuideClipper->setInverted(true);
    GuideClipper->setAlphaThreshold(1.0f);
    Owner->addChild(GuideClipper);
    // The stretchable centre starts 46 in from the corner and is 4 by 4, so only the strip from 46
    // to 50 grows with the button.
    GuideSpot =
        engine::Scale9Sprite::createWithSpriteFrameName(kSpotFrame, engine::Rect(kSpotCorner, kSpotCorner, 4, 4));
    if (GuideSpot == nullptr) GuideSpot = engine::Scale9Sprite::create();
    // The spot is a sibling of the clipper, not a child, because the clipper would cut it away
    // exactly where it has to show.
    Owner->addChild(GuideSpot);

    LoadStep(0, GuideClipper, &HudGuide::OnNewTech_1_Click);
    LoadStep(1, GuideClipper, &HudGuide::OnNewTech_2_Click);
    LoadStep(2, GuideClipper, &HudGuide::OnNewTech_3_Click);
    LoadStep(3, GuideClipper, &HudGuide::OnNewTech_4_Click);

    SetGuideWindow(ConfirmBtn[0]);
    NewHandNode[0]->setVisible(true);
    NewHandTimeline[0]->gotoFrameAndPlay(0, false);
}

void HudGuide::BuildWorldFullGuide() {
    LoadStep(4, Owner, &HudGuide::OnTechGetClick);
    // The callback captures this object, so the guide must live as long as the schedule on the
    // owner.
    Owner->schedule([this](float dt) { CheckWorldFullTimer(dt); }, 5.0f, kCheckWorldFullKey);
}

// Size, anchor and position are copied unconverted, so the button's parent must share its origin
// with both the clipper and the owner.
void HudGuide::SetGuideWindow(engine::ui::Button* button) {
    GuideStencil = engine::Scale9Sprite::createWithSpriteFrame(button->getNormalFrame());
    if (GuideStencil == nullptr) GuideStencil = engine::Scale9Sprite::create();
    GuideStencil->setContentSize(button->getContentSize());
    GuideStencil->setAnchorPoint(button->getAnchorPoint());
    GuideStencil->setPosition(button->getPosition());
    GuideClipper->setStencil(GuideStencil);
    GuideSpot->setContentSize(button->getContentSize());
    GuideSpot->setAnchorPoint(button->getAnchorPoint());
    GuideSpot->setPosition(button->getPosition());
    GuideSpot->setVisible(true);
    GuideSpot->setOpacity(0);
    // A fade left over from the previous step is stopped, so only one drives the opacity.
    GuideSpot->stopAllActions();
    GuideSpot->runAction(engine::FadeIn::create(kSpotFadeIn));
}

void HudGuide::OnNewTech_1_Click(engine::Ref*) {
    PlaySound(SoundId::Button);
    NewHandNode[0]->setVisible(false);
    NewHandNode[1]->setVisible(true);
    SetGuideWindow(ConfirmBtn[1]);
    NewHandTimeline[1]->gotoFrameAndPlay(0, false);
    // The list has to be open now, because the step 2 window lies over a button in it.
    Energy.OpenList();
}

void HudGuide::OnNewTech_2_Click(engine::Ref*) {
    PlaySound(SoundId::Button);
    NewHandNode[1]->setVisible(false);
    NewHandNode[2]->setVisible(true);
    SetGuideWindow(ConfirmBtn[2]);
    NewHandTimeline[2]->gotoFrameAndPlay(0, false);
    if (const EnergyData* energy = DataDefine::GetInstance()->GetEnergyData(1)) Energy.UseEnergy(*energy);
    Refresh();
    Energy.CloseList();
}

void HudGuide::OnNewTech_3_Click(engine::Ref*) {
    PlaySound(SoundId::Button);
    // The fourth step has no window: moving the stencil far off the screen leaves the inverted
    // clipper nothing visible to cut, so the overlay darkens everything.
    GuideStencil->setPosition(10000.0f, 0.0f);
    GuideSpot->setVisible(false);
    NewHandNode[2]->setVisible(false);
    NewHandNode[3]->setVisible(true);
    NewHandTimeline[3]->gotoFrameAndPlay(0, false);
    Seed();
}

void HudGuide::OnNewTech_4_Click(engine::Ref*) {
    PlaySound(SoundId::Button);
    NewHandNode[3]->setVisible(false);
    // The flag is set before the save is posted, so that save can include it.
    UserDataMgr::GetInstance()->setAlreadyNewPlayerTech(true);
    PostSaveData();
}

void HudGuide::CheckWorldFullTimer(float) {
    if (Field->getAllAlienTotalArea() <= kFullFieldArea) return;
    // The first hit ends the check, so the screen opens once. An area of exactly 503999 still
    // returns above; 504000 gets here.
    Owner->unschedule(kCheckWorldFullKey);
    NewHandNode[4]->setVisible(true);
    NewHandTimeline[4]->gotoFrameAndPlay(0, false);
    UserDataMgr::GetInstance()->setAlreadyGetAlienTech(true);
    PostSaveData();
}

void HudGuide::OnTechGetClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    NewHandNode[4]->setVisible(false);
    Selling.setSellState(!Selling.getSellState());
}
