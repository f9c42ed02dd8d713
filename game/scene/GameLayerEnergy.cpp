// GameLayer: energy — the energy list and its purchase, the change dialog, the one-second
// countdown, and the restore of the field's clock at start and on resume.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/field/AlienMgr.h"
#include "game/scene/GameLayer.h"
#include "game/ui/UiHelpers.h"
#include "game/user/UserDataMgr.h"

namespace {

// The same key starts and stops the countdown, so the unschedule calls depend on it matching.
constexpr const char* kEnergyTimerKey = "EnergyTimer";

std::string TwoFields(int first, int second) {
    // Two ints of up to 11 characters each, the colon and the end mark need 24 bytes, so any pair
    // fits. The values 5 and 7 give 05:07.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", first, second);
    return text;
}

// Elapsed times never count backwards: a clock that moved back gives 0.
int NotNegative(long long seconds) { return static_cast<int>(std::clamp<long long>(seconds, 0, INT32_MAX)); }

}  // namespace

// Starts the given energy from now and replaces whatever was left of the old one. Coins are
// neither checked nor taken here, so the caller does both first.
void GameLayer::UseEnergy(EnergyData energy) {
    UserDataMgr* user = UserDataMgr::GetInstance();
    user->setEnergyStartTime(static_cast<std::uint32_t>(engine::Clock::now()));
    user->setEnergyLengthOfTime(static_cast<std::uint32_t>(energy.Minute * 60 + energy.Second));
    // The old countdown is removed before InitEnergyTime starts another under the same key.
    unschedule(kEnergyTimerKey);
    alienMgr->SetHaveNutrient(true);
    InitEnergyTime();
    // Sent last, so that a save made in response holds the new start and length.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::SaveData);
}

void GameLayer::InitEnergyTime() {
    UserDataMgr* user = UserDataMgr::GetInstance();
    if (user->getEnergyLengthOfTime() != 0 && user->GetEnergyRemainingTime() > 0)
        StartEnergyTimer();
    else
        ShowEnergyTimeZero();
}

void GameLayer::StartEnergyTimer() {
    // Called once directly, because the schedule would leave the old text on screen for its first
    // second.
    EnergyTimer(0.0f);
    schedule([this](float dt) { EnergyTimer(dt); }, 1.0f, kEnergyTimerKey);
}

void GameLayer::ShowEnergyTimeZero() {
    EnergyTimeLable->setString(TwoFields(0, 0));
    EnergyBar->setPercent(0.0f);
}

void GameLayer::EnergyTimer(float) {
    UserDataMgr* user = UserDataMgr::GetInstance();
    // The clock is settled before length and remaining time are read, so both come from the same
    // settled state.
    user->SettleEnergyClock();
    const std::uint32_t length = user->getEnergyLengthOfTime();
    const int remaining = user->GetEnergyRemainingTime();
    // A length of 0 is caught here as well, which keeps it out of the division for the bar below.
    if (length == 0 || remaining <= 0) {
        ShowEnergyTimeZero();
        unschedule(kEnergyTimerKey);
        alienMgr->SetHaveNutrient(false);
        return;
    }
    const int minutes = remaining / 60;
    const int hours = minutes / 60;
    // From one hour up the label shows hours and minutes, below that minutes and seconds: 5400
    // seconds give 01:30 and 3599 give 59:59.
    EnergyTimeLable->setString(hours > 0 ? TwoFields(hours, minutes % 60) : TwoFields(minutes, remaining % 60));
    EnergyBar->setPercent(static_cast<float>(remaining) / static_cast<float>(length) * 100.0f);
}

void GameLayer::OnEnergyMainBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    // The two lists share one place, so the click does nothing beyond its sound while either is
    // showing.
    if (EnergyChooseNode->isVisible() || FoodChooseNode->isVisible()) return;
    EnergyChooseNode->setVisible(true);
    EnergyChooseTimeline->gotoFrameAndPlay(0, false);
}

void GameLayer::OnEnergyListCloseClick(engine::Ref*) {
    PlaySound(SoundId::Cancel);
    if (EnergyChooseNode->isVisible() && !FoodChooseNode->isVisible()) EnergyChooseNode->setVisible(false);
}

void GameLayer::OnEnergyBtnClick(engine::Ref* sender) {
    PlaySound(SoundId::Button);
    UserDataMgr* user = UserDataMgr::GetInstance();
    for (int i = 1; i <= 5; ++i) {
        // Items are numbered from 1 and the buttons from 0, so the third button stands for energy
        // 3.
        if (sender != EnergyItemBtn[static_cast<std::size_t>(i - 1)]) continue;
        const EnergyData* energy = DataDefine::GetInstance()->GetEnergyData(i);
        if (energy == nullptr) return;
        // Too few coins bring a message. With no energy running the purchase is made at once;
        // otherwise the player is asked first, as buying would replace the time that is left.
        if (user->getCoin() < energy->Coin) {
            ShowMsg(MsgType_NotEnoughCoin);
        } else if (user->GetEnergyRemainingTime() <= 0) {
            user->AddCoin(-energy->Coin);
            UseEnergy(*energy);
            RefreshUi();
        } else {
            ShowEnergyChangeDialog(energy);
        }
        return;
    }
}

void GameLayer::ShowEnergyChangeDialog(const EnergyData* energy) {
    const int coin = UserDataMgr::GetInstance()->getCoin();
    NowCoinLabel->setString(NumberToStdString(coin));
    AfterCoinLabel->setString(NumberToStdString(coin - energy->Coin));
    const int hours = energy->Minute / 60;
    // Lengths of an hour or more are shown in whole hours: 120 minutes appear as 2 with one word
    // picture, 45 minutes as 45 with the other.
    if (hours > 0) {
        EnergyChangeTimeLabel->setString(NumberToStdString(hours));
        EnergyChangeTimeSprite->setSpriteFrame("word_07.png");
    } else {
        EnergyChangeTimeLabel->setString(NumberToStdString(energy->Minute));
        EnergyChangeTimeSprite->setSpriteFrame("word_06.png");
    }
    // The pointer is kept for the buy button, so the data has to stay alive while the dialog is
    // open.
    PendingEnergy = energy;
    EnergyChangeNode->setVisible(true);
    EnergyChangeTimeline->gotoFrameAndPlay(0, false);
}

void GameLayer::OnEnergyChangeBuyBtnClick(engine::Ref*) {
    PlaySound(SoundId::Buy);
    UserDataMgr* user = UserDataMgr::GetInstance();
    // The coins are tested again, since they may have changed while the dialog was open. If they
    // no longer suffice, nothing is charged and the dialog stays up.
    if (PendingEnergy == nullptr || user->getCoin() < PendingEnergy->Coin) return;
    user->AddCoin(-PendingEnergy->Coin);
    UseEnergy(*PendingEnergy);
    RefreshUi();
    EnergyChangeNode->setVisible(false);
}

void GameLayer::OnEnergyChangeCancelBtnClick(engine::Ref*) {
    PlaySound(SoundId::Cancel);
    EnergyChangeNode->setVisible(false);
}

// --- the field's clock --------------------------------------------------------------------------

void GameLayer::RestoreFieldClock(bool running, int seconds) {
    // The flag running says whether energy still lasts, and seconds is the time handed to the
    // field's clock. Each branch sets the nutrient state before it starts a timer.
    DataDefine* data = DataDefine::GetInstance();
    const int away = NotNegative(UserDataMgr::GetInstance()->GetShutDownElapsedTime());
    const int replay = data->GetElapsedChgTimes(away);
    if (running) {
        // Without a change to replay, or without aliens to apply it to, the normal timer starts at
        // once from the given seconds.
        if (replay > 0 && !alienMgr->getAlienVec().empty()) {
            alienMgr->InitHaveNutrient(true, 0);
            alienMgr->StartElapsedTimer(replay, false);
        } else {
            alienMgr->InitHaveNutrient(true, seconds);
            alienMgr->StartTimer();
        }
        return;
    }
    // With a dead time of 100, 99 seconds without energy continue on the normal timer, while 100
    // lead to the replay.
    if (seconds < data->GetDeadTime()) {
        alienMgr->InitHaveNutrient(false, seconds);
        alienMgr->StartTimer();
    } else {
        alienMgr->InitHaveNutrient(false, 0);
        alienMgr->StartElapsedTimer(replay, true);
    }
}

void GameLayer::InitFieldClockOnStart() {
    bool running = false;
    int seconds = 0;
    UserDataMgr::GetInstance()->GetEnergyElapsedTime(running, seconds);
    RestoreFieldClock(running, NotNegative(seconds));
}

void GameLayer::OnAndroidResume(std::string) {
    UserDataMgr* user = UserDataMgr::GetInstance();
    user->SettleEnergyClock();
    const long long now = engine::Clock::now();
    // Widened to long long so that the sum cannot wrap and the result can go below zero. Start
    // 1000 and length 300 leave 50 at time 1250; at 1400 the result is -100, meaning the energy
    // ran out 100 seconds ago.
    const long long remaining =
        static_cast<long long>(user->getEnergyStartTime()) + user->getEnergyLengthOfTime() - now;
    // A start time of 0 means that no energy has been started, so the field begins without
    // nutrient at 0 seconds.
    if (user->getEnergyStartTime() == 0)
        RestoreFieldClock(false, 0);
    else if (remaining > 0)
        RestoreFieldClock(true, NotNegative(now - PauseTime));
    else
        RestoreFieldClock(false, NotNegative(-remaining));

    if (user->getEnergyLengthOfTime() != 0 && user->getEnergyStartTime() != 0 && remaining > 0)
        StartEnergyTimer();
    else
        ShowEnergyTimeZero();
}
