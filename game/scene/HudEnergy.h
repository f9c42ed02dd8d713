// HudEnergy: the main screen's energy: the energy list ("studio/EnergyChoose.csb", five options
// with their prices), the change dialog ("studio/EnergyChange.csb") that asks before a running
// period is replaced, the one-second countdown on the HUD's energy bar and time label, and the
// restore of the field's clock at start and on resume (how long the field was nourished or
// starved while the game was away). It owns the list's and the dialog's nodes and handlers.
// Promises: elapsed times never count backwards (a clock moved back gives 0).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "game/data/DataTypes.h"
#include "game/ui/SceneBinder.h"

class AlienMgr;
class HudFoodList;
class HudMessageBox;
namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
class TextBMFont;
}  // namespace ui
}  // namespace engine

class HudEnergy {
public:
    // The HUD's widgets the energy drives; they belong to the HUD.
    struct HudWidgets {
        engine::ui::LoadingBar* EnergyBar;
        engine::ui::TextBMFont* EnergyTimeLable;
    };

    // Binds the list in `listFile` and the dialog in `changeFile` (both already added to the
    // screen, timelines running) and hides them. The countdown is scheduled on `owner`; `field`
    // is fed while a period runs; refusals show in `messages`; the list stays shut while `foods`
    // is open; `refresh` redraws the HUD's counts.
    HudEnergy(SceneBinder& listFile, SceneBinder& changeFile, engine::Node* owner, HudWidgets hud, AlienMgr* field,
              HudMessageBox& messages, const HudFoodList& foods, std::function<void()> refresh);

    // Starts `energy`'s period now (no coins are taken) and posts "SaveData".
    void UseEnergy(EnergyData energy);
    // Shows the remaining time, counting down once a second while a period runs.
    void InitEnergyTime();
    void EnergyTimer(float dt);
    void ShowEnergyChangeDialog(const EnergyData* energy);
    // Shows the list and plays its timeline (the guide's step 1), and hides it again.
    void OpenList();
    void CloseList();

    // The field's clock: at start (before the energy's widgets exist), when the host pauses (the
    // countdown stops and the pause time is kept) and when it resumes (the time away is settled).
    static void InitFieldClockOnStart(AlienMgr* field);
    void OnPause();
    void OnResume();

    void OnMainBtnClick(engine::Ref* sender);
    void OnListCloseClick(engine::Ref* sender);
    void OnEnergyBtnClick(engine::Ref* sender);
    void OnChangeBuyBtnClick(engine::Ref* sender);
    void OnChangeCancelBtnClick(engine::Ref* sender);

    engine::Node* getListRoot() const { return ListRoot; }
    engine::Node* getChangeRoot() const { return ChangeRoot; }
    // Options are numbered 1 to 5.
    engine::ui::Button* getItemBtn(int option) const { return ItemBtn[static_cast<std::size_t>(option - 1)]; }
    engine::ui::TextBMFont* getItemLable(int option) const { return ItemLable[static_cast<std::size_t>(option - 1)]; }
    engine::ui::Button* getListCloseBtn() const { return ListCloseBtn; }
    void setListCloseBtn(engine::ui::Button* value) { ListCloseBtn = value; }
    engine::ui::Button* getChangeBuyBtn() const { return ChangeBuyBtn; }
    void setChangeBuyBtn(engine::ui::Button* value) { ChangeBuyBtn = value; }
    engine::ui::Button* getChangeCancelBtn() const { return ChangeCancelBtn; }
    void setChangeCancelBtn(engine::ui::Button* value) { ChangeCancelBtn = value; }
    engine::ui::TextBMFont* getNowCoinLabel() const { return NowCoinLabel; }
    void setNowCoinLabel(engine::ui::TextBMFont* value) { NowCoinLabel = value; }
    engine::ui::TextBMFont* getAfterCoinLabel() const { return AfterCoinLabel; }
    void setAfterCoinLabel(engine::ui::TextBMFont* value) { AfterCoinLabel = value; }
    engine::ui::TextBMFont* getChangeTimeLabel() const { return ChangeTimeLabel; }
    void setChangeTimeLabel(engine::ui::TextBMFont* value) { ChangeTimeLabel = value; }
    engine::Sprite* getChangeTimeSprite() const { return ChangeTimeSprite; }
    void setChangeTimeSprite(engine::Sprite* value) { ChangeTimeSprite = value; }
    const EnergyData* getPendingEnergy() const { return PendingEnergy; }
    int getPauseTime() const { return PauseTime; }

private:
    void StartEnergyTimer();
    void ShowEnergyTimeZero();
    static void RestoreFieldClock(AlienMgr* field, bool running, int seconds);
    void Buy(const EnergyData& energy);

    engine::Node* Owner;
    HudWidgets Hud;
    AlienMgr* Field;
    HudMessageBox& Messages;
    const HudFoodList& Foods;
    std::function<void()> Refresh;

    engine::Node* ListRoot;
    engine::Timeline* ListTimeline;
    engine::ui::Button* ListCloseBtn;
    std::array<engine::ui::TextBMFont*, 5> ItemLable{};
    std::array<engine::ui::Button*, 5> ItemBtn{};

    engine::Node* ChangeRoot;
    engine::Timeline* ChangeTimeline;
    engine::ui::Button* ChangeBuyBtn;
    engine::ui::Button* ChangeCancelBtn;
    engine::ui::TextBMFont* NowCoinLabel;
    engine::ui::TextBMFont* AfterCoinLabel;
    engine::ui::TextBMFont* ChangeTimeLabel;
    engine::Sprite* ChangeTimeSprite;

    const EnergyData* PendingEnergy = nullptr;
    int PauseTime = 0;
};
