/*
 * Sells timed energy periods for coins and shows how much of the current one is left. A tap on an
 * option buys at once when no time remains and otherwise goes through the change dialog; both ways
 * meet in Buy and then UseEnergy. The period lives in UserDataMgr as a start time and a length, so
 * the countdown recomputes the remainder on each tick instead of keeping a counter. After an
 * absence, RestoreFieldClock decides whether the field's ordinary timer starts or missed changes
 * are replayed first.
 */
#include "game/scene/HudEnergy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/field/AlienMgr.h"
#include "game/scene/HudFoodList.h"
#include "game/scene/HudMessageBox.h"
#include "game/ui/UiHelpers.h"
#include "game/user/UserDataMgr.h"

namespace {

// Starting and stopping the countdown must use this same key, or a stop would leave the old timer
// running.
constexpr const char* kEnergyTimerKey = "EnergyTimer";

std::string TwoFields(int first, int second) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", first, second);
    return text;
}

// Elapsed times never count backwards: a clock that moved back gives 0.
int NotNegative(long long seconds) { return static_cast<int>(std::clamp<long long>(seconds, 0, INT32_MAX)); }

}  // namespace

// ListRoot and ChangeRoot are passed to BindClick by later initialisers. Members initialise in
// declaration order, so the header must keep both roots declared ahead of their buttons.
HudEnergy::HudEnergy(SceneBinder& listFile, SceneBinder& changeFile, engine::Node* owner, HudWidgets hud,
                     AlienMgr* field, HudMessageBox& messages, const HudFoodList& foods, std::function<void()> refresh)
    : Owner(owner),
      Hud(hud),
      Field(field),
      Messages(messages),
      Foods(foods),
      Refresh(std::move(refresh)),
      ListRoot(listFile.getRoot()),
      ListTimeline(listFile.getTimeline()),
      ListCloseBtn(listFile.BindClick(ListRoot, "CloseBtn", this, &HudEnergy::OnListCloseClick)),
      ChangeRoot(changeFile.getRoot()),
      ChangeTimeline(changeFile.getTimeline()),
      ChangeBuyBtn(changeFile.BindClick(ChangeRoot, "BuyBtn", this, &HudEnergy::OnChangeBuyBtnClick)),
      ChangeCancelBtn(changeFile.BindClick(ChangeRoot, "CancelBtn", this, &HudEnergy::OnChangeCancelBtnClick)),
      NowCoinLabel(changeFile.Find<engine::ui::TextBMFont>("NowCoinLabel")),
      AfterCoinLabel(changeFile.Find<engine::ui::TextBMFont>("AfterCoinLabel")),
      ChangeTimeLabel(changeFile.Find<engine::ui::TextBMFont>("EnergyTimeLabel")),
      ChangeTimeSprite(changeFile.Find<engine::Sprite>("Time")) {
    DataDefine* data = DataDefine::GetInstance();
    char name[32];
    // Options count from 1 but the arrays from 0: "Energy3Btn" lands at index 2. An option without
    // data keeps the label text it was loaded with.
    for (int i = 1; i <= 5; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        std::snprintf(name, sizeof name, "Energy%dLable", i);
        ItemLable[index] = listFile.Find<engine::ui::TextBMFont>(name);
        std::snprintf(name, sizeof name, "Energy%dBtn", i);
        ItemBtn[index] = listFile.BindClick(ListRoot, name, this, &HudEnergy::OnEnergyBtnClick);
        if (const EnergyData* energy = data->GetEnergyData(i))
            ItemLable[index]->setString(NumberToStdString(energy->Coin));
    }
    ListRoot->setVisible(false);
    ChangeRoot->setVisible(false);
}

// --- the period and its countdown ---------------------------------------------------------------

void HudEnergy::UseEnergy(EnergyData energy) {
    UserDataMgr* user = UserDataMgr::GetInstance();
    user->setEnergyStartTime(static_cast<std::uint32_t>(engine::Clock::now()));
    // The length is kept in seconds: 90 minutes and 0 seconds become 5400. It replaces the former
    // length, so time left from an earlier period is not added.
    user->setEnergyLengthOfTime(static_cast<std::uint32_t>(energy.Minute * 60 + energy.Second));
    Owner->unschedule(kEnergyTimerKey);
    Field->SetHaveNutrient(true);
    InitEnergyTime();
    // Posted last, so that a save made in response already holds the new start time and length.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::SaveData);
}

void HudEnergy::InitEnergyTime() {
    UserDataMgr* user = UserDataMgr::GetInstance();
    if (user->getEnergyLengthOfTime() != 0 && user->GetEnergyRemainingTime() > 0) StartEnergyTimer();
    else ShowEnergyTimeZero();
}

void HudEnergy::StartEnergyTimer() {
    // The direct call draws the time immediately; the scheduled one first fires a second later.
    EnergyTimer(0.0f);
    Owner->schedule([this](float dt) { EnergyTimer(dt); }, 1.0f, kEnergyTimerKey);
}

// Touches the widgets only. Stopping the timer and telling the field are left to the caller.
void HudEnergy::ShowEnergyTimeZero() {
    Hud.EnergyTimeLable->setString(TwoFields(0, 0));
    Hud.EnergyBar->setPercent(0.0f);
}

void HudEnergy::EnergyTimer(float) {
    UserDataMgr* user = UserDataMgr::GetInstance();
    user->SettleEnergyClock();
    const std::uint32_t length = user->getEnergyLengthOfTime();
    const int remaining = user->GetEnergyRemainingTime();
    // The test for a zero length also protects the division for the bar below. Once the period is
    // over, the timer removes itself and the field loses its nutrient.
    if (length == 0 || remaining <= 0) {
        ShowEnergyTimeZero();
        Owner->unschedule(kEnergyTimerKey);
        Field->SetHaveNutrient(false);
        return;
    }
    // From one hour up the label shows hours and minutes, below that minutes and seconds: 5400
    // seconds give "01:30", 125 give "02:05".
    const int minutes = remaining / 60;
    const int hours = minutes / 60;
    Hud.EnergyTimeLable->setString(hours > 0 ? TwoFields(hours, minutes % 60) : TwoFields(minutes, remaining % 60));
    // Both values are cast to float because integer division would give 0 for any unfinished
    // fraction; 2700 of 5400 seconds fills the bar to 50.
    Hud.EnergyBar->setPercent(static_cast<float>(remaining) / static_cast<float>(length) * 100.0f);
}

// --- the list and the change dialog -------------------------------------------------------------

void HudEnergy::OpenList() {
    ListRoot->setVisible(true);
    ListTimeline->gotoFrameAndPlay(0, false);
}

void HudEnergy::CloseList() { ListRoot->setVisible(false); }

void HudEnergy::OnMainBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    if (ListRoot->isVisible() || Foods.isOpen()) return;
    OpenList();
}

void HudEnergy::OnListCloseClick(engine::Ref*) {
    PlaySound(SoundId::Cancel);
    if (ListRoot->isVisible() && !Foods.isOpen()) CloseList();
}

// Does not check the balance, so callers must. The coins go first because UseEnergy posts the save
// event, and the saved state should hold both payment and period.
void HudEnergy::Buy(const EnergyData& energy) {
    UserDataMgr::GetInstance()->AddCoin(-energy.Coin);
    UseEnergy(energy);
    Refresh();
}

void HudEnergy::OnEnergyBtnClick(engine::Ref* sender) {
    PlaySound(SoundId::Button);
    UserDataMgr* user = UserDataMgr::GetInstance();
    for (int i = 1; i <= 5; ++i) {
        if (sender != ItemBtn[static_cast<std::size_t>(i - 1)]) continue;
        const EnergyData* energy = DataDefine::GetInstance()->GetEnergyData(i);
        if (energy == nullptr) return;
        // The price is tested before the running period, so a player who cannot pay gets the
        // message and never reaches the dialog.
        if (user->getCoin() < energy->Coin) Messages.Show(MsgType_NotEnoughCoin);
        else if (user->GetEnergyRemainingTime() <= 0) Buy(*energy);
        else ShowEnergyChangeDialog(energy);
        return;
    }
}

void HudEnergy::ShowEnergyChangeDialog(const EnergyData* energy) {
    const int coin = UserDataMgr::GetInstance()->getCoin();
    NowCoinLabel->setString(NumberToStdString(coin));
    AfterCoinLabel->setString(NumberToStdString(coin - energy->Coin));
    // Periods of an hour or more show whole hours, shorter ones minutes, each with its own sprite:
    // 120 minutes show 2, 45 show 45.
    const int hours = energy->Minute / 60;
    if (hours > 0) {
        ChangeTimeLabel->setString(NumberToStdString(hours));
        ChangeTimeSprite->setSpriteFrame("word_07.png");
    } else {
        ChangeTimeLabel->setString(NumberToStdString(energy->Minute));
        ChangeTimeSprite->setSpriteFrame("word_06.png");
    }
    // Only the pointer is kept, so the entry must stay alive until the player confirms. Cancelling
    // leaves it set, and the next opening overwrites it.
    PendingEnergy = energy;
    ChangeRoot->setVisible(true);
    ChangeTimeline->gotoFrameAndPlay(0, false);
}

void HudEnergy::OnChangeBuyBtnClick(engine::Ref*) {
    PlaySound(SoundId::Buy);
    // The balance is read again because the one tested before the dialog opened may be outdated.
    // On refusal the dialog stays open.
    if (PendingEnergy == nullptr || UserDataMgr::GetInstance()->getCoin() < PendingEnergy->Coin) return;
    Buy(*PendingEnergy);
    ChangeRoot->setVisible(false);
}

void HudEnergy::OnChangeCancelBtnClick(engine::Ref*) {
    PlaySound(SoundId::Cancel);
    ChangeRoot->setVisible(false);
}

// --- the field's clock --------------------------------------------------------------------------

void HudEnergy::RestoreFieldClock(AlienMgr* field, bool running, int seconds) {
    // With a period running, missed changes are replayed only if the field has aliens; otherwise
    // the timer starts with the given seconds. Without one, seconds means time without nutrient:
    // below the dead time the ordinary timer carries on from there, and from exactly that value on
    // the replay runs with its flag set. InitHaveNutrient comes before either timer start.
    DataDefine* data = DataDefine::GetInstance();
    const int away = NotNegative(UserDataMgr::GetInstance()->GetShutDownElapsedTime());
    const int replay = data->GetElapsedChgTimes(away);
    if (running) {
        if (replay > 0 && !field->getAlienVec().empty()) {
            field->InitHaveNutrient(true, 0);
            field->StartElapsedTimer(replay, false);
        } else {
            field->InitHaveNutrient(true, seconds);
            field->StartTimer();
        }
        return;
    }
    if (seconds < data->GetDeadTime()) {
        field->InitHaveNutrient(false, seconds);
        field->StartTimer();
    } else {
        field->InitHaveNutrient(false, 0);
        field->StartElapsedTimer(replay, true);
    }
}

void HudEnergy::InitFieldClockOnStart(AlienMgr* field) {
    bool running = false;
    int seconds = 0;
    UserDataMgr::GetInstance()->GetEnergyElapsedTime(running, seconds);
    RestoreFieldClock(field, running, NotNegative(seconds));
}

void HudEnergy::OnPause() {
    PauseTime = static_cast<int>(engine::Clock::now());
    // No time is lost by stopping the countdown, since OnResume works from the stored start time.
    Owner->unschedule(kEnergyTimerKey);
}

void HudEnergy::OnResume() {
    UserDataMgr* user = UserDataMgr::GetInstance();
    user->SettleEnergyClock();
    const long long now = engine::Clock::now();
    // The cast makes the sum 64-bit, so it cannot wrap and the result can go negative. With start
    // 1000 and length 600, resuming at 1500 leaves 100 seconds; at 1700 it gives -100, meaning the
    // period ended 100 seconds ago.
    const long long remaining =
        static_cast<long long>(user->getEnergyStartTime()) + user->getEnergyLengthOfTime() - now;
    // A start time of 0 means no period is recorded, so the sum above would be meaningless and 0
    // seconds are passed.
    if (user->getEnergyStartTime() == 0) RestoreFieldClock(Field, false, 0);
    else if (remaining > 0) RestoreFieldClock(Field, true, NotNegative(now - PauseTime));
    else RestoreFieldClock(Field, false, NotNegative(-remaining));

    if (user->getEnergyLengthOfTime() != 0 && user->getEnergyStartTime() != 0 && remaining > 0) StartEnergyTimer();
    else ShowEnergyTimeZero();
}
