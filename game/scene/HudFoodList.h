// HudFoodList: the main screen's food list ("studio/FoodChoose.csb"): five food buttons with the
// count the player owns under each, and a close button. Pressing an owned food takes one unit
// and drops the food onto the field at a random x just under the field's top; a food that cannot
// be made from its picture gives its unit back. It owns the list's nodes and handlers.
#pragma once

#include <array>
#include <functional>

#include "game/ui/SceneBinder.h"

class AlienMgr;
namespace engine::ui {
class TextBMFont;
}

class HudFoodList {
public:
    // Binds the list in `file` (already added to the screen, timeline running) and hides it. Food
    // falls into `field` from just under `topY`; `refresh` redraws the HUD's counts.
    HudFoodList(SceneBinder& file, AlienMgr* field, float topY, std::function<void()> refresh);

    // The counts under the buttons, from the player state.
    void RefreshCounts();
    bool isOpen() const { return Root->isVisible(); }

    void OnMainBtnClick(engine::Ref* sender);
    void OnCloseBtnClick(engine::Ref* sender);
    void OnFoodBtnClick(engine::Ref* sender);

    engine::Node* getRoot() const { return Root; }
    engine::ui::Button* getCloseBtn() const { return CloseBtn; }
    void setCloseBtn(engine::ui::Button* value) { CloseBtn = value; }
    // Foods are numbered 1 to 5.
    engine::ui::Button* getItemBtn(int food) const { return ItemBtn[static_cast<std::size_t>(food - 1)]; }
    engine::ui::TextBMFont* getItemLable(int food) const { return ItemLable[static_cast<std::size_t>(food - 1)]; }

private:
    AlienMgr* Field;
    float TopY;
    std::function<void()> Refresh;
    engine::Node* Root;
    engine::Timeline* Timeline;
    engine::ui::Button* CloseBtn;
    std::array<engine::ui::TextBMFont*, 5> ItemLable{};
    std::array<engine::ui::Button*, 5> ItemBtn{};
};
