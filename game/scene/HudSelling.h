// HudSelling: the main screen's sell mode ("studio/Sell.csb": the sell button and the tinted
// background shown while it is on) and the sale of one alien: the collection entry and the
// achievements it earns, then the sign, the alien's picture and the reward labels flying to the
// level bar and the coin count, whose end credits the coins and experience. Reward labels shown
// at the same time stand one under the other; a type's first sale also plays its new-type moment.
// Promises: every sale is credited exactly once, when its label ends or, earlier, when
// CreditPendingSales is called (before a pause or exit save).
#pragma once

#include <array>
#include <functional>
#include <map>

#include "engine/base/Vec2.h"
#include "game/data/DataTypes.h"
#include "game/ui/SceneBinder.h"

class AlienMgr;
namespace engine {
class Event;
class Sprite;
class Touch;
namespace ui {
class LoadingBar;
class TextBMFont;
}  // namespace ui
}  // namespace engine

class HudSelling {
public:
    // The HUD's widgets selling uses; they belong to the HUD.
    struct HudWidgets {
        engine::ui::Button* FoodBtn;        // disabled in sell mode
        engine::ui::Button* EnergyMainBtn;  // disabled in sell mode
        engine::Node* LevelBarBox;          // where the picture flies
        engine::ui::LoadingBar* LevelBar;
        engine::ui::TextBMFont* CoinLable;  // where the coin label shows
        engine::Sprite* AtlasNewIcon;       // shown on a type's first sale
    };

    // Binds the sell button and background in `file` (already added to the screen). The sale's
    // pictures are added to `owner`; sales come from `field`; `refresh` redraws the HUD's counts.
    HudSelling(SceneBinder& file, engine::Node* owner, HudWidgets hud, AlienMgr* field, std::function<void()> refresh);

    bool getSellState() const { return SellState; }
    // Switching on resets the sale count; switching off posts "SaveData".
    void setSellState(bool sellState);
    void OnSellBtnClick(engine::Ref* sender);
    // A touch on the field in sell mode: it goes no further, and sells the alien it hits.
    void SellTouch(engine::Touch* touch, engine::Event* event);
    void SellAlien(const AlienData* alienData, int alienLv, const engine::Vec2& position);
    void CreditPendingSales();
    // Coins of every sale made here, and of those not yet credited.
    long long getSoldCoins() const { return SoldCoins; }
    long long getPendingSaleCoins() const;

    engine::ui::Button* getSellBtn() const { return SellBtn; }
    void setSellBtn(engine::ui::Button* value) { SellBtn = value; }
    engine::ui::Button* getSellBackground() const { return SellBackground; }
    void setSellBackground(engine::ui::Button* value) { SellBackground = value; }
    int getSellCount() const { return SellCount; }

private:
    // The rewards of sales not yet credited, by sale number.
    struct PendingSale {
        int coins;
        int exp;
    };
    void CreditSale(unsigned saleNumber);
    // The place for a sale's reward labels (0 at the fill point and coin count, each further
    // one a step lower): the lowest one least in use, taken until the labels end.
    int TakeLabelSlot();
    static constexpr int kLabelSlots = 4;

    engine::Node* Owner;
    HudWidgets Hud;
    AlienMgr* Field;
    std::function<void()> Refresh;
    engine::ui::Button* SellBtn;
    engine::ui::Button* SellBackground;
    bool SellState = false;
    int SellCount = 0;
    std::map<unsigned, PendingSale> PendingSales;
    unsigned NextSaleNumber = 0;
    long long SoldCoins = 0;
    std::array<int, kLabelSlots> LabelSlotUse{};  // reward labels showing at each place
};
